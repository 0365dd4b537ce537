// "lumaterra cities": the countries of the city files, or the cities of one
// country with their numbers (the ids the display list of a view keeps).
#include <cstring>
#include <string>
#include <vector>

#include "base/data_folder.h"
#include "base/folders.h"
#include "cities/city_database.h"
#include "linux/cli/arguments.h"
#include "linux/cli/city_names.h"
#include "platform/file_ops.h"

namespace {

const char citiesUsage[] = "usage: lumaterra cities [--country NAME] [--program-folder DIR]\n"
                           "Lists the country names of the city files in DIR (the installed program\n"
                           "folder by default; scripts/fetch-data makes one), or with --country the cities of that\n"
                           "country, one a line as <number> <name>. The country may be given as --city\n"
                           "takes it: its name, or a common name or code (USA, UK, CH, ...).\n";

}  // namespace

int runCitiesCommand(int argc, char** argv, FILE* out, FILE* err)
{
    const char* country = nullptr;
    SharedOptions shared;
    // Arguments are handled in order: --help wins over what follows it, but a bad argument before
    // it is reported first. A repeated --country replaces the earlier one.
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(citiesUsage, out);
            return exitSuccess;
        }
        // The takesFolders mask covers both folder options, so --data-folder is refused by name
        // before parseSharedOption could accept it. The folder options take any value, so only a
        // result of 0 has to be handled here.
        if (optionWithValue(argc, argv, i, "--country"))
            country = argv[++i];
        else if (std::strcmp(argv[i], "--data-folder") == 0 ||
                 parseSharedOption(argc, argv, i, takesFolders, shared, "cities", err) == 0)
            return unknownArgument(err, "cities", argv[i]);
    }
    // A null folder means that none was given, and only then is resolveDataFolder asked; a given
    // folder that is refused is an error and does not fall back to it.
    const char* folder = shared.programFolder;
    // Without a folder given, the install record tells where the program folder is.
    if (folder ? !setProgramFolder(folder) : !resolveDataFolder()) {
        std::fprintf(err, "lumaterra cities: no program folder (give --program-folder, or run scripts/fetch-data, "
                          "which writes the install record)\n");
        return exitFailure;
    }
    // Comes before the existence tests and the list fillers below, which work with the city files.
    prepareCityFiles();
    if (!fileExists(countriesTextPath) || !fileExists(citiesTextPath)) {
        std::fprintf(err, "lumaterra cities: no city files in %s (scripts/fetch-data makes them)\n", programFolder);
        return exitFailure;
    }

    std::vector<CityListEntry> countries;
    fillCountryList(countries);
    // Without --country the lines are printed as they stand, so a country with several time zones
    // can show up more than once.
    if (!country) {
        for (const CityListEntry& c : countries)
            std::fprintf(out, "%s\n", ansiToUtf8(c.text).c_str());
        return exitSuccess;
    }
    // A country may stand on several lines, one per time zone; codes as
    // --city takes them ("USA", "CH") name it too.
    bool found = false;
    // Holds the ids seen over all matching lines of the country, not just the current one, so a
    // city listed under two of its time zones is printed once.
    std::vector<uint32_t> printed;
    for (const CityListEntry& c : countries) {
        if (!countryMatches(c.text, country))
            continue;
        found = true;
        std::vector<CityListEntry> cities;
        // The low and high halves of itemData select this one line of the country, as in
        // findInCountry.
        fillCityList(cities, static_cast<uint16_t>(c.itemData & 0xFFFF), static_cast<uint16_t>(c.itemData >> 16));
        for (const CityListEntry& city : cities) {
            bool twice = false;
            for (uint32_t id : printed)
                twice = twice || id == city.itemData;
            if (!twice)
                std::fprintf(out, "%u %s\n", city.itemData, ansiToUtf8(city.text).c_str());
            printed.push_back(city.itemData);
        }
    }
    // A matching country is a success even if it has no cities; only a name that no line matches
    // ends in the message and exitFailure.
    if (found)
        return exitSuccess;
    std::fprintf(err, "lumaterra cities: there is no country \"%s\" (lumaterra cities lists them)\n", country);
    return exitFailure;
}
