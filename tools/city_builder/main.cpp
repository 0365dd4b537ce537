// city_builder: makes the city files "Cities.txt", "Cities.dat" (scrambled)
// and "Countries.txt" from the city list of the npm package "city-timezones"
// and the system's time-zone database. Native tool.
//
//   city_builder --cities cityMap.json --out FOLDER [--zoneinfo /usr/share/zoneinfo]
//                [--large-population 500000]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tools/city_builder/city_source.h"
#include "tools/city_builder/city_writer.h"

namespace {

// Runs the builder from the command line: it reads the options, loads and parses the city list,
// builds the three texts in memory and writes them. Each step starts only if the one before
// succeeded, and the steps after the options report through one shared error text. The exit status
// is 0 for success or help, 1 for a failure in reading, building or writing, and 2 for a wrong
// command line.
const char usage[] = "usage: city_builder --cities cityMap.json --out FOLDER [--zoneinfo DIR] [--large-population N]\n"
                     "Writes Cities.txt (cities of at least N inhabitants, 500000 by default), Cities.dat (the\n"
                     "others, scrambled) and Countries.txt (one line per country and time zone, the rules read\n"
                     "from the TZif files of DIR, /usr/share/zoneinfo by default) into FOLDER.\n";

}  // namespace

int main(int argc, char** argv)
{
    std::string citiesPath, outFolder, zoneinfo = "/usr/share/zoneinfo";
    double largePopulation = 500000;
    for (int i = 1; i < argc; i++) {
        // An option given last without its value matches none of the branches below and ends in
        // the usage text.
        bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--cities") == 0 && hasValue)
            citiesPath = argv[++i];
        else if (std::strcmp(argv[i], "--out") == 0 && hasValue)
            outFolder = argv[++i];
        else if (std::strcmp(argv[i], "--zoneinfo") == 0 && hasValue)
            zoneinfo = argv[++i];
        else if (std::strcmp(argv[i], "--large-population") == 0 && hasValue)
            largePopulation = std::atof(argv[++i]);
        else {
            // Help that was asked for goes to standard output with status 0; an unknown argument
            // gets the same text on standard error.
            std::fputs(usage, std::strcmp(argv[i], "--help") == 0 ? stdout : stderr);
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }
    if (citiesPath.empty() || outFolder.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }

    // Read as binary so that the byte position in a parse error is the position in the file.
    std::ifstream in(citiesPath, std::ios::binary);
    std::stringstream json;
    json << in.rdbuf();
    // Tests the file and not the string stream: a file that can't be opened is caught here, while
    // an empty one goes on to the parser, which misses its opening bracket.
    if (!in) {
        std::fprintf(stderr, "city_builder: cannot read %s\n", citiesPath.c_str());
        return 1;
    }
    std::vector<SourceCity> cities;
    std::string error;
    if (!parseSourceCities(json.str(), &cities, &error)) {
        std::fprintf(stderr, "city_builder: %s: %s\n", citiesPath.c_str(), error.c_str());
        return 1;
    }
    // Binds the zone folder, so that buildCityFiles needs no knowledge of where rules come from.
    // The reference to zoneinfo is good as long as main runs.
    ZoneLookup lookup = [&](const std::string& zone, ZoneRule* rule, std::string* why) {
        return loadZoneRule(zoneinfo, zone, rule, why);
    };
    CityFileTexts texts;
    // Nothing is written when building fails, because the second call is then not made.
    if (!buildCityFiles(cities, lookup, largePopulation, &texts, &error) || !writeCityFiles(texts, outFolder, &error)) {
        std::fprintf(stderr, "city_builder: %s\n", error.c_str());
        return 1;
    }
    // Notes don't change the exit status; they name what was left out or simplified.
    for (const std::string& warning : texts.warnings)
        std::fprintf(stderr, "city_builder: note: %s\n", warning.c_str());
    std::printf("city_builder: %d country lines, %d cities in Cities.txt, %d in Cities.dat\n", texts.countryLines,
                texts.largeCities, texts.otherCities);
    return 0;
}
