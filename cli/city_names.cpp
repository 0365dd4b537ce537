// City and country names on the command line (cli/city_names.h).
#include "cli/city_names.h"

#include <cstring>
#include <vector>

#include "cities/city_database.h"

namespace {

// The characters of Windows-1252 at 0x80..0x9F (0 where it has none).
const unsigned windows1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// Folds the ASCII letters alone; the bytes of a multi-byte UTF-8 character lie outside A to Z and
// pass unchanged.
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Strips spaces but not tabs. "  Rome " has first 2 and last 5, so 5 - 2 + 1 = 4 characters are
// kept; a text of spaces gives an empty string.
std::string trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Writes cityId only on a match. When the city is not in a matching country the search goes on, so
// a second country entry of the same name is tried too.
bool findInCountry(const std::string& city, const std::string& country, uint16_t* cityId)
{
    std::vector<CityListEntry> countries;
    fillCountryList(countries);
    for (const CityListEntry& c : countries) {
        if (!sameCityName(c.text, country.c_str()))
            continue;
        std::vector<CityListEntry> cities;
        // itemData packs two 16-bit numbers, low half first: 0x00050002 passes 2 and then 5.
        fillCityList(cities, static_cast<uint16_t>(c.itemData & 0xFFFF), static_cast<uint16_t>(c.itemData >> 16));
        for (const CityListEntry& entry : cities)
            if (sameCityName(entry.text, city.c_str())) {
                *cityId = static_cast<uint16_t>(entry.itemData);
                return true;
            }
    }
    return false;
}

}  // namespace

std::string ansiToUtf8(const std::string& ansi)
{
    std::string out;
    for (unsigned char c : ansi) {
        // Outside 0x80..0x9F the byte is already its own Unicode code; 0xE9 becomes the two bytes
        // C3 A9, while 0x80 maps to 0x20AC and becomes E2 82 AC.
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

// The lengths compared are in UTF-8 bytes, after conversion. Accented letters must be typed in the
// same case as the stored name, since the folding leaves them alone.
bool sameCityName(const std::string& ansi, const char* typed)
{
    std::string name = ansiToUtf8(ansi);
    if (name.size() != std::strlen(typed))
        return false;
    for (size_t i = 0; i < name.size(); i++)
        if (lowerAscii(name[i]) != lowerAscii(typed[i]))
            return false;
    return true;
}

bool findCityByName(const char* cityAndCountry, uint16_t* cityId)
{
    // Names may hold commas themselves ("Korea, South"): every comma is tried
    // as the one between the city and its country.
    std::string text = cityAndCountry;
    // For "Seoul, Korea, South" the first comma already gives "Seoul" and "Korea, South". A text
    // without a comma never enters the loop and is not found.
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', comma + 1)) {
        std::string city = trimmed(text.substr(0, comma)), country = trimmed(text.substr(comma + 1));
        if (!city.empty() && !country.empty() && findInCountry(city, country, cityId))
            return true;
    }
    return false;
}
