// City and country names on the command line (linux/cli/city_names.h).
#include "linux/cli/city_names.h"

#include <cstring>
#include <vector>

#include "cities/city_database.h"
#include "cities/city_labels.h"
#include "linux/cli/arguments.h"

namespace {

// The characters of Windows-1252 at 0x80..0x9F (0 where it has none).
const unsigned windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char lowerAscii(char c)
{
    // Only ASCII letters change, whatever the locale; the bytes of a multi-byte UTF-8 character
    // pass through, so "Ü" and "ü" stay different here and meet only through searchKey.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

std::string trimmed(const std::string& text)
{
    // Only spaces are cut, not tabs. A text of nothing but spaces becomes empty, which
    // findCityByName relies on to skip a missing city or country.
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The base letters of U+00C0..U+00FF, lower case ('\0': no letter; the
// few that are two letters are handled apart).
const char latin1Base[65] = "aaaaaaaceeeeiiiidnooooo\0ouuuuyts"
                            "aaaaaaaceeeeiiiidnooooo\0ouuuuyty";

// The letters of Latin Extended-A (U+0100..U+017F) people meet in city
// names, with their base letters.
struct ExtendedLetter {
    unsigned code;
    char base;
};
// The entries are small letters except 0x0178, the capital of "ÿ", whose small form lies in
// Latin-1 and is covered by latin1Base.
const ExtendedLetter extendedLetters[] = {
    {0x0101, 'a'}, {0x0103, 'a'}, {0x0105, 'a'}, {0x0107, 'c'}, {0x010D, 'c'}, {0x010F, 'd'}, {0x0111, 'd'},
    {0x0113, 'e'}, {0x0117, 'e'}, {0x0119, 'e'}, {0x011B, 'e'}, {0x011F, 'g'}, {0x012B, 'i'}, {0x0131, 'i'},
    {0x0142, 'l'}, {0x0144, 'n'}, {0x0148, 'n'}, {0x014D, 'o'}, {0x0151, 'o'}, {0x0159, 'r'}, {0x015B, 's'},
    {0x015F, 's'}, {0x0161, 's'}, {0x0163, 't'}, {0x0165, 't'}, {0x016B, 'u'}, {0x016F, 'u'}, {0x0171, 'u'},
    {0x017A, 'z'}, {0x017C, 'z'}, {0x017E, 'z'}, {0x0178, 'y'},
};

// The base letter of a Latin Extended-A letter: the table holds the lower
// case, and each capital stands next to its small letter.
char extendedBase(unsigned code)
{
    // The order matters: the letter itself, then the next code, then the one before. For 0x010E
    // the next code 0x010F gives 'd', while the one before, 0x010D, would give 'c'.
    for (unsigned candidate : {code, code + 1, code - 1})
        for (const ExtendedLetter& e : extendedLetters)
            if (e.code == candidate)
                return e.base;
    return '?';
}

// The next code point of a UTF-8 text (a stray byte stands for itself).
unsigned nextCodePoint(const std::string& text, size_t& i)
{
    // i must be below text.size() on entry. At least one byte is consumed, so a loop over the text
    // ends even on malformed input.
    unsigned char c = static_cast<unsigned char>(text[i++]);
    // The lead byte tells how many continuation bytes follow. "ü" is C3 BC: one more byte, 3 from
    // the lead, then 3 * 64 + 0x3C = 0xFC. A sequence cut short ends at the first byte that is no
    // continuation.
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    unsigned code = more == 3 ? c & 0x07 : more == 2 ? c & 0x0F : more == 1 ? c & 0x1F : c;
    for (; more > 0 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; more--)
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    return code;
}

// A name as people type it without accents: lower case, accented letters as
// their base letters ("Zürich" and "ZURICH" are both "zurich"), "ß" as "ss",
// "æ" as "ae", "œ" as "oe".
std::string searchKey(const std::string& utf8)
{
    std::string key;
    for (size_t i = 0; i < utf8.size();) {
        unsigned code = nextCodePoint(utf8, i);
        if (code >= 'A' && code <= 'Z')
            code += 32;
        // The two-letter cases come before the tables, which hold a single letter for "ß" and "æ"
        // and would turn 0x152 into 'o' and 0x153 into '?'. The signs at 0xD7 and 0xF7 have '\0'
        // in latin1Base and fall through to '?'.
        if (code == 0xDF)
            key += "ss";
        else if (code == 0xC6 || code == 0xE6)
            key += "ae";
        else if (code == 0x152 || code == 0x153)
            key += "oe";
        else if (code >= 0xC0 && code <= 0xFF && latin1Base[code - 0xC0])
            key += latin1Base[code - 0xC0];
        else if (code >= 0x100 && code <= 0x17F)
            key += extendedBase(code);
        else if (code < 0x80)
            key += static_cast<char>(code);
        else
            key += '?';
    }
    return key;
}

bool similarCityName(const std::string& ansi, const std::string& typedKey)
{
    // Only the file's name is converted here; typedKey must already come from searchKey, or a
    // capital or accent in it would keep it from matching.
    return searchKey(ansiToUtf8(ansi)) == typedKey;
}

// Common names and codes of countries, and the name the country files give.
struct CountryAlias {
    // Compared directly with a search key, so an entry must be written in lower case and without
    // accents.
    const char* typed;
    // Goes through searchKey before use, so it can keep its normal spelling.
    const char* named;
};
// A typed name may stand in several rows, and each of them adds a key: "korea" yields "south
// korea" and "korea, south". A name that the country files lack simply matches nothing.
const CountryAlias countryAliases[] = {
    {"usa", "United States of America"},
    {"us", "United States of America"},
    {"u.s.a.", "United States of America"},
    {"u.s.", "United States of America"},
    {"united states", "United States of America"},
    {"america", "United States of America"},
    {"uk", "United Kingdom"},
    {"u.k.", "United Kingdom"},
    {"gb", "United Kingdom"},
    {"great britain", "United Kingdom"},
    {"britain", "United Kingdom"},
    {"england", "United Kingdom"},
    {"scotland", "United Kingdom"},
    {"wales", "United Kingdom"},
    {"northern ireland", "United Kingdom"},
    {"uae", "United Arab Emirates"},
    {"korea", "South Korea"},
    {"korea", "Korea, South"},
    {"republic of korea", "South Korea"},
    {"south korea", "Korea, South"},
    {"czechia", "Czech Republic"},
    {"holland", "Netherlands"},
    {"the netherlands", "Netherlands"},
    {"nz", "New Zealand"},
    {"russian federation", "Russia"},
    {"drc", "Congo (Kinshasa)"},
    {"de", "Germany"},
    {"fr", "France"},
    {"ch", "Switzerland"},
    {"jp", "Japan"},
    {"cn", "China"},
    {"prc", "China"},
    {"in", "India"},
    {"br", "Brazil"},
    {"ca", "Canada"},
    {"au", "Australia"},
    {"es", "Spain"},
    {"it", "Italy"},
};

// The country names to look for: the typed one first, then what its alias names.
std::vector<std::string> countryKeys(const std::string& typed)
{
    // "UK" gives the keys "uk" and "united kingdom", in that order, so a country really called
    // what was typed is tried before its alias.
    std::string key = searchKey(typed);
    std::vector<std::string> keys = {key};
    for (const CountryAlias& a : countryAliases)
        if (key == a.typed)
            keys.push_back(searchKey(a.named));
    return keys;
}

// The city of the countries whose name has the key; an exact spelling
// (ignoring case) before one that differs only in accents.
bool findInCountry(const std::string& city, const std::string& countryKey, uint16_t* cityId)
{
    std::vector<CityListEntry> countries;
    fillCountryList(countries);
    std::string cityKey = searchKey(city);
    // Set by the first match that differs in accents. The scan goes on after it, because an exact
    // spelling further down, or on another line of the same country, replaces that id.
    bool found = false;
    for (const CityListEntry& c : countries) {
        if (!similarCityName(c.text, countryKey))
            continue;
        std::vector<CityListEntry> cities;
        // itemData packs two 16-bit numbers that together select the country line: 0x00020005 is
        // passed on as 5 and 2.
        fillCityList(cities, static_cast<uint16_t>(c.itemData & 0xFFFF), static_cast<uint16_t>(c.itemData >> 16));
        for (const CityListEntry& entry : cities) {
            if (sameCityName(entry.text, city.c_str())) {
                *cityId = static_cast<uint16_t>(entry.itemData);
                return true;
            }
            if (!found && similarCityName(entry.text, cityKey)) {
                *cityId = static_cast<uint16_t>(entry.itemData);
                found = true;
            }
        }
    }
    return found;
}

}  // namespace

std::string ansiToUtf8(const std::string& ansi)
{
    std::string out;
    // The bytes are read as unsigned, since a negative char would miss the range test and spoil
    // the table index.
    for (unsigned char c : ansi) {
        // Outside 0x80..0x9F a Windows-1252 byte equals its code point. Inside, 0x80 becomes
        // 0x20AC and is written as E2 82 AC; the table has nothing above 0xFFFF, so three bytes
        // are enough.
        unsigned code = c >= 0x80 && c < 0xA0 ? windows1252High[c - 0x80] : c;
        if (code == 0)
            code = '?';
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

bool sameCityName(const std::string& ansi, const char* typed)
{
    std::string name = ansiToUtf8(ansi);
    // Lengths are compared in UTF-8 bytes, which also keeps typed[i] in bounds below. "Zurich" has
    // 6 bytes and "Zürich" 7, so they differ here.
    if (name.size() != std::strlen(typed))
        return false;
    for (size_t i = 0; i < name.size(); i++)
        if (lowerAscii(name[i]) != lowerAscii(typed[i]))
            return false;
    return true;
}

bool countryMatches(const std::string& ansiCountry, const char* typed)
{
    // Unlike city names, countries have no exact pass: accents are ignored from the start, for the
    // typed name as well as its aliases.
    for (const std::string& key : countryKeys(typed))
        if (similarCityName(ansiCountry, key))
            return true;
    return false;
}

std::vector<CityMatch> findCitiesNamed(const char* typed)
{
    std::vector<CityListEntry> countries;
    fillCountryList(countries);
    std::string key = searchKey(typed);
    // Both kinds are gathered in one pass, and similar is used only when exact stays empty, so an
    // accent variant is not offered beside a true spelling.
    std::vector<CityMatch> exact, similar;
    for (const CityListEntry& c : countries) {
        std::vector<CityListEntry> cities;
        fillCityList(cities, static_cast<uint16_t>(c.itemData & 0xFFFF), static_cast<uint16_t>(c.itemData >> 16));
        for (const CityListEntry& entry : cities) {
            CityMatch match{static_cast<uint16_t>(entry.itemData), ansiToUtf8(entry.text) + ", " + ansiToUtf8(c.text)};
            std::vector<CityMatch>& list = sameCityName(entry.text, typed) ? exact : similar;
            // A country can stand on several lines, so the same city may come up again. It is kept
            // once per list, with the country text of its first appearance.
            bool known = false;
            for (const CityMatch& m : list)
                known = known || m.cityId == match.cityId;
            if (!known && (&list == &exact || similarCityName(entry.text, key)))
                list.push_back(match);
        }
    }
    return exact.empty() ? similar : exact;
}

bool findCityByName(const char* cityAndCountry, uint16_t* cityId)
{
    // Names may hold commas themselves ("Korea, South"): every comma is tried
    // as the one between the city and its country.
    std::string text = cityAndCountry;
    // With "Washington, D.C., USA" the first comma gives the country "D.C., USA"; when that finds
    // nothing, the second gives "Washington, D.C." and "USA". A text without a comma never enters
    // the loop and returns false.
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', comma + 1)) {
        std::string city = trimmed(text.substr(0, comma)), country = trimmed(text.substr(comma + 1));
        if (city.empty() || country.empty())
            continue;
        for (const std::string& countryKey : countryKeys(country))
            if (findInCountry(city, countryKey, cityId))
                return true;
    }
    return false;
}

namespace {

// The cityId a typed name means, or a message: no such city, or the
// candidates of a name without its country.
bool cityIdOf(const char* name, uint16_t* cityId, const char* command, FILE* err)
{
    if (findCityByName(name, cityId))
        return true;
    // A name with a comma has already been tried as city and country, so it gets no search by name
    // alone and ends in the "no city" message.
    std::vector<CityMatch> matches = std::strchr(name, ',') ? std::vector<CityMatch>() : findCitiesNamed(name);
    if (matches.size() == 1) {
        *cityId = matches[0].cityId;
        return true;
    }
    if (matches.empty()) {
        badArguments(err, command, "there is no city \"%s\" (lumaterra cities lists them)", name);
        return false;
    }
    std::string candidates;
    // At most 12 candidates are written out, while the message gives the full count: 15 matches
    // show 12 names followed by "; ...".
    for (size_t k = 0; k < matches.size() && k < 12; k++)
        candidates += (k ? "; " : "") + matches[k].fullName;
    if (matches.size() > 12)
        candidates += "; ...";
    badArguments(err, command, "%zu cities are named \"%s\": say which, as \"NAME, COUNTRY\" (%s)", matches.size(),
                 name, candidates.c_str());
    return false;
}

}  // namespace

bool addCityLabel(ViewSettings* settings, const char* name, const char* command, FILE* err)
{
    prepareCityFiles();
    uint16_t cityId;
    if (!cityIdOf(name, &cityId, command, err))
        return false;
    // Set before the list is searched, so naming a city that is already listed still turns the
    // labels back on.
    settings->citiesEnabled = 1;
    // The low 16 bits of an entry are the cityId; the rest is ignored, so a city counts as listed
    // whatever its label options are.
    for (int32_t k = 0; k < settings->cityCount; k++)
        if ((settings->cityEntries[k] & 0xFFFF) == cityId)
            return true;
    // Tested after the search for duplicates, so a full list still accepts a city it holds. It
    // also guards the write at index cityCount.
    if (settings->cityCount >= maxDisplayCities) {
        badArguments(err, command, "at most %d cities can be labelled", maxDisplayCities);
        return false;
    }
    settings->cityEntries[settings->cityCount++] = makeCityEntry(cityId, cityLabelRightBottom, true, true);
    return true;
}

bool removeCityLabel(ViewSettings* settings, const char* name, const char* command, FILE* err)
{
    // Emptying the list needs no lookup, so this path works without the city files.
    if (!name) {
        settings->cityCount = 0;
        std::memset(settings->cityEntries, 0, sizeof settings->cityEntries);
        settings->citiesEnabled = 0;
        return true;
    }
    prepareCityFiles();
    uint16_t cityId;
    if (!cityIdOf(name, &cityId, command, err))
        return false;
    // The entries are packed in place; kept never passes k, so none is overwritten before it is
    // read. Removing 7 from 5, 7, 9 leaves 5, 9, 0 and a count of 2. A city that is not listed
    // changes nothing and still succeeds.
    int32_t kept = 0;
    for (int32_t k = 0; k < settings->cityCount; k++)
        if ((settings->cityEntries[k] & 0xFFFF) != cityId)
            settings->cityEntries[kept++] = settings->cityEntries[k];
    // Clears the freed tail while cityCount still holds the old length, so it has to come before
    // the new count is stored.
    for (int32_t k = kept; k < settings->cityCount; k++)
        settings->cityEntries[k] = 0;
    settings->cityCount = kept;
    return true;
}
