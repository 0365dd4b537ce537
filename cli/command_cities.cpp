// "lumaterra cities": the countries of the city files, or the cities of one
// country with their numbers (the ids the display list of a view keeps).
#include <cstring>
#include <string>
#include <vector>

#include "cities/city_database.h"
#include "cli/arguments.h"
#include "core/data_folder.h"
#include "core/folders.h"
#include "platform/file_ops.h"

namespace {

// Prints either the country names or one country's cities, converting the Windows-1252 texts of
// the city files to UTF-8 on the way out. The arguments are read first, then the program folder is
// set, and after that the city files are prepared and looked for. The country list is loaded in
// both cases, because each entry's itemData holds the two numbers needed to load its cities. The
// typed country is compared with the converted name, so both sides are UTF-8.
const char citiesUsage[] =
    "usage: lumaterra cities [--country NAME] [--program-folder DIR]\n"
    "Lists the country names of the city files in DIR (build/data/program by\n"
    "default, made by scripts/fetch-data), or with --country the cities of that\n"
    "country, one a line as <number> <name>.\n";

// The characters of Windows-1252 at 0x80..0x9F (0 where it has none).
const unsigned windows1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// The city files hold Windows-1252 texts; the terminal takes UTF-8.
std::string toUtf8(const std::string& ansi)
{
    // Takes the same steps as ansiToUtf8 in cli/city_names.cpp with a table of its own; a change
    // to one needs the same change in the other, or names listed here may no longer match there.
    std::string out;
    for (unsigned char c : ansi) {
        unsigned code = c >= 0x80 && c < 0xA0 ? windows1252High[c - 0x80] : c;
        // A zero in the table marks a byte without a character, such as 0x81, which is printed as
        // a question mark.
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

bool sameName(const std::string& a, const char* b)
{
    // Equal byte lengths are needed before the loop, which indexes both texts by the length of the
    // first.
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        char x = a[i], y = b[i];
        if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y))
            return false;
    }
    return true;
}

}  // namespace

int runCitiesCommand(int argc, char** argv, FILE* out, FILE* err)
{
    const char* country = nullptr;
    // A program folder that is already set wins over the default, which is relative to the current
    // directory; --program-folder replaces either.
    const char* folder = programFolder[0] ? programFolder : "build/data/program";
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(citiesUsage, out);
            return exitSuccess;
        }
        // The increment steps over the option's value, so that the loop does not take it for
        // another argument.
        if (optionWithValue(argc, argv, i, "--country"))
            country = argv[++i];
        else if (optionWithValue(argc, argv, i, "--program-folder"))
            folder = argv[++i];
        else
            return badArguments(err, "cities", "unknown or incomplete argument \"%s\" (see --help)", argv[i]);
    }
    std::string chosen = folder;  // programFolder itself may be the text
    if (!setProgramFolder(chosen.c_str()))
        return badArguments(err, "cities", "the program folder path is too long");
    prepareCityFiles();
    // Both files are required, so a missing one ends in an error instead of an empty list.
    if (!fileExists(countriesTextPath) || !fileExists(citiesTextPath)) {
        std::fprintf(err, "lumaterra cities: no city files in %s (scripts/fetch-data makes them)\n", programFolder);
        return exitFailure;
    }

    std::vector<CityListEntry> countries;
    fillCountryList(countries);
    if (!country) {
        for (const CityListEntry& c : countries)
            std::fprintf(out, "%s\n", toUtf8(c.text).c_str());
        return exitSuccess;
    }
    // The first country that matches ends the command with success, even when its city list is
    // empty. Only a name that matches no entry reaches the message below.
    for (const CityListEntry& c : countries) {
        if (!sameName(toUtf8(c.text), country))
            continue;
        std::vector<CityListEntry> cities;
        fillCityList(cities, static_cast<uint16_t>(c.itemData & 0xFFFF), static_cast<uint16_t>(c.itemData >> 16));
        for (const CityListEntry& city : cities)
            std::fprintf(out, "%u %s\n", city.itemData, toUtf8(city.text).c_str());
        return exitSuccess;
    }
    std::fprintf(err, "lumaterra cities: there is no country \"%s\" (lumaterra cities lists them)\n", country);
    return exitFailure;
}
