// The labelled cities by name (linux/settings-app/display_cities.h).
#include "linux/settings-app/display_cities.h"

#include "cities/city_database.h"
#include "linux/cli/city_names.h"

// Entries keep the order the list was filled in; each name is converted from ANSI text to UTF-8,
// and itemData goes through unchanged as the entry.
std::vector<DisplayCity> displayCities(const ViewSettings& view)
{
    std::vector<CityListEntry> list;
    fillDisplayCityList(list, view.cityEntries, view.cityCount);
    std::vector<DisplayCity> cities;
    for (const CityListEntry& city : list)
        cities.push_back({ansiToUtf8(city.text), city.itemData});
    return cities;
}

void findCityFiles()
{
    prepareCityFiles();
}
