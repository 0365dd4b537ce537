// The cities a view labels, by name, for the list of the city labels.
// Linux only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "settings/view_settings.h"

struct DisplayCity {
    std::string name;  // "Zürich, Switzerland", UTF-8
    uint32_t entry;    // the view's whole entry
};

// The view's labelled cities in its order; one whose city or country is not
// found is left out.
std::vector<DisplayCity> displayCities(const ViewSettings& view);

// Points the city lookups at the program folder's city files.
void findCityFiles();
