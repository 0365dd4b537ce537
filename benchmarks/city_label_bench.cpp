// How long one city label text takes with the full city files that
// scripts/fetch-data makes (build/data/program): two scans of the city files
// and one of the country file, as every label of every render does. A city
// near the end of the scrambled file is the slowest case. Native only.
#include <benchmark/benchmark.h>

#include <vector>

#include "cities/city_database.h"
#include "core/data_folder.h"

namespace {

void labelOfLastCity(benchmark::State& state)
{
    if (!setProgramFolder("build/data/program")) {
        state.SkipWithError("cannot set the program folder");
        return;
    }
    prepareCityFiles();
    std::vector<CityListEntry> countries, cities;
    fillCountryList(countries);
    if (countries.empty()) {
        state.SkipWithError("no city files in build/data/program (run scripts/fetch-data)");
        return;
    }
    const CityListEntry& last = countries.back();
    fillCityList(cities, static_cast<uint16_t>(last.itemData & 0xFFFF), static_cast<uint16_t>(last.itemData >> 16));
    uint16_t id = static_cast<uint16_t>(cities.back().itemData);
    char text[cityLineSize];
    for (auto _ : state) {
        double longitude, latitude;
        benchmark::DoNotOptimize(cityLonLat(id, &longitude, &latitude));
        benchmark::DoNotOptimize(cityLabelText(id, text, cityLabelName | cityLabelTime, 1767268800));
    }
}

}  // namespace

BENCHMARK(labelOfLastCity)->Unit(benchmark::kMillisecond);
