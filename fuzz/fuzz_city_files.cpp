// Fuzz harness of the city files: the input's pieces are "Cities.txt",
// "Cities.dat" (stored scrambled, as installed) and "Countries.txt"; the
// lists of the Cities dialog are filled from them and a small map and globe
// are rendered with labels of the first cities.
#include <cstdint>
#include <cstring>
#include <vector>

#include "cities/city_database.h"
#include "cities/city_labels.h"
#include "cities/city_scramble.h"
#include "fuzz/fuzz_support.h"
#include "render/image_render.h"
#include "render/render_job.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"

namespace {

constexpr int64_t fixedMoment = 1781784000;  // 2026-06-18 12:00 UTC

void renderWithLabels(uint8_t projection)
{
    ViewSettings record = wallpaperDefaults();
    std::strcpy(record.mapName, "Fuzz");
    record.projection = projection;
    record.cloudsEnabled = 0;
    record.citiesEnabled = 1;
    record.cityCount = 4;
    for (uint16_t i = 0; i < 4; ++i)
        record.cityEntries[i] = makeCityEntry(static_cast<uint16_t>(i + 1), i, true, true);
    if (prepareImageRender(record, 96, 48, preferences, fixedMoment) == 0)
        renderView(fuzz::dataPath("picture.bmp").c_str(), record, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool prepared = [] {
        fuzz::folders();
        fuzz::writeWorkingMap("Fuzz", 432, 216);
        prepareCityFiles();
        return true;
    }();
    (void)prepared;
    std::vector<std::string> pieces = fuzz::splitPieces(data, size, 3);
    pieces.resize(3);
    scrambleCityBytes(reinterpret_cast<uint8_t*>(pieces[1].data()), pieces[1].size());
    fuzz::writeWhole(fuzz::programPath("Cities.txt"), pieces[0]);
    fuzz::writeWhole(fuzz::programPath("Cities.dat"), pieces[1]);
    fuzz::writeWhole(fuzz::programPath("Countries.txt"), pieces[2]);

    preferences = preferenceDefaults();
    std::vector<CityListEntry> countries, cities;
    fillCountryList(countries);
    if (!countries.empty())
        fillCityList(cities, 0, 0xffff);
    double longitude, latitude;
    cityLonLat(1, &longitude, &latitude);
    char text[cityLineSize];
    cityLabelText(1, text, cityLabelName | cityLabelTime, fixedMoment);
    renderWithLabels(size % 2);
    return 0;
}
