// Makes the three city files from the source cities and the zones' rules:
// one country line per country and time zone (lines of one country get
// consecutive ids, so that the id range of a name holds exactly its lines),
// the cities of at least largePopulation inhabitants in "Cities.txt" and the
// others in "Cities.dat" (scrambled when written), each city line ending in
// its inhabitants. Native tool.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/city_builder/city_source.h"
#include "tools/city_builder/zone_rules.h"

using ZoneLookup = std::function<bool(const std::string& zone, ZoneRule* rule, std::string* error)>;

struct CityFileTexts {
    std::string citiesText;
    std::string citiesData;  // plain; scrambled by writeCityFiles
    std::string countriesText;
    int countryLines = 0;
    int largeCities = 0;
    int otherCities = 0;
    std::vector<std::string> warnings;
};

bool buildCityFiles(const std::vector<SourceCity>& cities, const ZoneLookup& lookup, double largePopulation,
                    CityFileTexts* out, std::string* error);

// Writes "Cities.txt", "Cities.dat" and "Countries.txt" into the folder.
bool writeCityFiles(const CityFileTexts& texts, const std::string& folder, std::string* error);
