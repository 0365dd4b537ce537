// How long one city label text takes with the full city files that
// scripts/fetch-data makes (build/data/program): two scans of the city files
// and one of the country file, as every label of every render does. A city
// near the end of the scrambled file is the slowest case. And the whole
// overlay: ten labels drawn into a 1920 x 1080 picture. Native only.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "base/data_folder.h"
#include "cities/city_database.h"
#include "cities/city_labels.h"
#include "mapdata/bitmap_file.h"

namespace {

// The cities of the country last in the fetched city files; false (and the
// benchmark skipped) when there are none.
bool citiesOfLastCountry(benchmark::State& state, std::vector<CityListEntry>& cities)
{
    if (!setProgramFolder("build/data/program")) {
        state.SkipWithError("cannot set the program folder");
        return false;
    }
    prepareCityFiles();
    std::vector<CityListEntry> countries;
    fillCountryList(countries);
    if (countries.empty()) {
        state.SkipWithError("no city files in build/data/program (run scripts/fetch-data)");
        return false;
    }
    const CityListEntry& last = countries.back();
    fillCityList(cities, static_cast<uint16_t>(last.itemData & 0xFFFF), static_cast<uint16_t>(last.itemData >> 16));
    return true;
}

void labelOfLastCity(benchmark::State& state)
{
    std::vector<CityListEntry> cities;
    if (!citiesOfLastCountry(state, cities))
        return;
    uint16_t id = static_cast<uint16_t>(cities.back().itemData);
    char text[cityLineSize];
    for (auto _ : state) {
        double longitude, latitude;
        benchmark::DoNotOptimize(cityLonLat(id, &longitude, &latitude));
        benchmark::DoNotOptimize(cityLabelText(id, text, cityLabelName | cityLabelTime, 1767268800));
    }
}

}  // namespace

// Ten cities of the country last in the files, on the whole map.
void tenLabelsOnAPicture(benchmark::State& state)
{
    std::vector<CityListEntry> cities;
    if (!citiesOfLastCountry(state, cities))
        return;
    const char* path = "build/native/city_label_bench.bmp";
    if (writePlaceholderImage(path, 1920, 1080) != 0) {
        state.SkipWithError("cannot write the picture");
        return;
    }
    ViewSettings s = wallpaperDefaults();
    s.projection = projectionMap;
    s.mapWidth = 4320;
    s.mapHeight = 2160;
    s.sourceRect = Rect32{0, 0, 4319, 2159};
    s.earthRect = s.areaRect = Rect32{0, 0, 1919, 1079};
    s.outputWidth = 1920;
    s.outputHeight = 1080;
    s.renderTime = utcBreakdown(1767268800);
    for (size_t i = 0; i < cities.size() && s.cityCount < 10; i++) {
        uint16_t id = static_cast<uint16_t>(cities[cities.size() - 1 - i].itemData);
        s.cityEntries[s.cityCount++] = makeCityEntry(id, cityLabelRightBottom, true, true);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(drawCityLabels(path, s, 1920, 1080, 0));
    std::remove(path);
}

BENCHMARK(labelOfLastCity)->Unit(benchmark::kMillisecond);
BENCHMARK(tenLabelsOnAPicture)->Unit(benchmark::kMillisecond);
