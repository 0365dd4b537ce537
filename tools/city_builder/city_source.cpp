// Reading the city list of the npm package "city-timezones": a small JSON
// reader for its one array of flat objects, and the conversion of its UTF-8
// names into the Windows-1252 texts of the city files. Native tool.
#include "tools/city_builder/city_source.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Reads the JSON text in one forward pass and, separately, turns UTF-8 into Windows-1252.
// parseSourceCities creates one reader and hands it to readCity, which takes keys with readString
// and values with readScalar; they all move the shared position on. A failure returns false and is
// passed up at once, with the message left in the reader. The text is held by reference and must
// outlive the reader.
struct JsonReader {
    const std::string& text;
    size_t at = 0;
    std::string error;

    void skipSpace()
    {
        while (at < text.size() && std::strchr(" \t\r\n", text[at]))
            at++;
    }
    // Keeps only the first message, so a later failure on the way up can't replace the one nearest
    // the cause. Returning false lets callers write return r.fail(...).
    bool fail(const char* message)
    {
        if (error.empty())
            error = std::string(message) + " at byte " + std::to_string(at);
        return false;
    }
    bool expect(char c)
    {
        skipSpace();
        // The message is a temporary string, which lives until fail has copied it.
        if (at >= text.size() || text[at] != c)
            return fail((std::string("expected '") + c + "'").c_str());
        at++;
        return true;
    }
    // Doesn't consume the character, but does skip the blanks before it; at the end of the text it
    // is false for whatever character is asked.
    bool peek(char c)
    {
        skipSpace();
        return at < text.size() && text[at] == c;
    }
};

// Each byte after the first carries six bits under the mark 0x80, and the first byte tells the
// length. 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool readHex4(JsonReader& r, unsigned* code)
{
    // Checked before the loop, which indexes four characters without looking at the end again.
    if (r.at + 4 > r.text.size())
        return r.fail("short \\u escape");
    *code = 0;
    for (int i = 0; i < 4; i++) {
        char c = r.text[r.at++];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0)
            return r.fail("bad \\u escape");
        *code = *code * 16 + digit;
    }
    return true;
}

// Expects the opening quote, then copies plain bytes as they are, so UTF-8 in the file passes
// through unchanged; only escapes are translated.
bool readString(JsonReader& r, std::string* out)
{
    if (!r.expect('"'))
        return false;
    out->clear();
    while (r.at < r.text.size()) {
        char c = r.text[r.at++];
        if (c == '"')
            return true;
        if (c != '\\') {
            *out += c;
            continue;
        }
        // A backslash as the last byte leaves the loop, and the text is reported as unterminated.
        if (r.at >= r.text.size())
            break;
        char e = r.text[r.at++];
        switch (e) {
        case '"':
        case '\\':
        case '/':
            *out += e;
            break;
        case 'b':
            *out += '\b';
            break;
        case 'f':
            *out += '\f';
            break;
        case 'n':
            *out += '\n';
            break;
        case 'r':
            *out += '\r';
            break;
        case 't':
            *out += '\t';
            break;
        case 'u': {
            unsigned code;
            if (!readHex4(r, &code))
                return false;
            // Characters above 0xFFFF are written as two escapes in a row. Comparing at the very
            // end of the text is allowed and simply doesn't match, so no length check is needed
            // here.
            if (code >= 0xD800 && code < 0xDC00 && r.text.compare(r.at, 2, "\\u") == 0) {
                r.at += 2;
                unsigned low;
                if (!readHex4(r, &low))
                    return false;
                // Each half of a pair carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10)
                // + 0x200 = 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(*out, code);
            break;
        }
        default:
            return r.fail("bad escape");
        }
    }
    return r.fail("unterminated string");
}

// A scalar value: a string, a number (as its text), true, false or null.
bool readScalar(JsonReader& r, std::string* out, bool* isNull)
{
    *isNull = false;
    // A quoted "null" returns here with isNull still false, so it stays an ordinary text.
    if (r.peek('"'))
        return readString(r, out);
    // Relies on peek having skipped the blanks; otherwise the value would start with one and come
    // out empty.
    size_t start = r.at;
    while (r.at < r.text.size() &&
           (std::isalnum(static_cast<unsigned char>(r.text[r.at])) || std::strchr("+-.", r.text[r.at])))
        r.at++;
    out->assign(r.text, start, r.at - start);
    // A nested object or array ends up here, since its bracket isn't a scalar character; such a
    // value fails even under a key that readCity ignores.
    if (out->empty())
        return r.fail("expected a value");
    *isNull = *out == "null";
    return true;
}

// The whole text has to be used up by strtod, so "12x" and an empty text are refused.
bool toNumber(const std::string& text, double* value)
{
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

bool readCity(JsonReader& r, SourceCity* city)
{
    if (!r.expect('{'))
        return false;
    bool first = true;
    while (!r.peek('}')) {
        // The comma is required before each member but the first. After a comma a key must follow,
        // so a trailing comma fails in readString.
        if (!first && !r.expect(','))
            return false;
        first = false;
        std::string key, value;
        bool isNull;
        if (!readString(r, &key) || !r.expect(':') || !readScalar(r, &value, &isNull))
            return false;
        // A null leaves the member's default: an empty text or 0.
        if (isNull)
            continue;
        double number = 0;
        if (key == "city")
            city->name = value;
        else if (key == "city_ascii")
            city->asciiName = value;
        else if (key == "country")
            city->country = value;
        else if (key == "province")
            city->province = value;
        else if (key == "timezone")
            city->zone = value;
        else if (key == "lat" || key == "lng" || key == "pop") {
            // Members with other keys have been read and are dropped, but these three must be
            // numbers.
            if (!toNumber(value, &number))
                return r.fail("not a number");
            (key == "lat" ? city->latitude : key == "lng" ? city->longitude : city->population) = number;
        }
    }
    return r.expect('}');
}

}  // namespace

bool parseSourceCities(const std::string& json, std::vector<SourceCity>* cities, std::string* error)
{
    JsonReader r{json, 0, {}};
    cities->clear();
    bool ok = r.expect('[');
    bool first = true;
    // At the end of the text peek is false, so the loop goes on into expect or readCity, which
    // fails and ends it.
    while (ok && !r.peek(']')) {
        if (!first && !r.expect(',')) {
            ok = false;
            break;
        }
        first = false;
        // Made anew for each object, so a missing key gives the default and not the previous
        // city's value.
        SourceCity city;
        ok = readCity(r, &city);
        if (ok)
            cities->push_back(city);
    }
    ok = ok && r.expect(']');
    // The error is written only on failure; cities then still holds the records read before it.
    if (!ok)
        *error = r.error;
    return ok;
}

namespace {

// The characters of Windows-1252 at 0x80..0x9F (0 where it has none).
const unsigned windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Below 0x80 and from 0xA0 to 0xFF the byte equals the code point. The rest is searched in the
// table: 0x0160 stands at index 10 and gives 0x8A. The zeros in the table can't match, because
// code 0 has already returned.
bool windows1252Byte(unsigned code, char* byte)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        *byte = static_cast<char>(code);
        return true;
    }
    for (int i = 0; i < 32; i++)
        if (windows1252High[i] == code) {
            *byte = static_cast<char>(0x80 + i);
            return true;
        }
    return false;
}

}  // namespace

// Stops at the first malformed sequence or character without a byte, leaving the part converted so
// far in ansi; callers should use it only when the result is true.
bool utf8ToWindows1252(const std::string& utf8, std::string* ansi)
{
    ansi->clear();
    for (size_t i = 0; i < utf8.size();) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The leading one bits give the length: 110 is two bytes, 1110 three, 11110 four. A
        // continuation byte in this place gives 0 and is refused.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > utf8.size())
            return false;
        // The mask drops the length bits: for two bytes it is 0x1F, so C3 A9 gives 3, then 3 * 64
        // + 0x29 = 0xE9.
        unsigned code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; k++) {
            unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        char byte;
        if (!windows1252Byte(code, &byte))
            return false;
        *ansi += byte;
        i += length;
    }
    return true;
}
