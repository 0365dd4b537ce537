// City and country names on the command line: the city files hold
// Windows-1252 texts, the terminal speaks UTF-8; names compare without
// regard to case, and without accents when no name matches exactly
// ("Zurich" finds "Zürich"); common country names and codes ("USA", "UK")
// stand for the country files' names. The lookups go through the list fillers of
// cities/city_database.h, as the Cities dialog does.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "settings/view_settings.h"

// A Windows-1252 text as UTF-8 ('?' for the few bytes with no character).
std::string ansiToUtf8(const std::string& ansi);

// A file's name (Windows-1252) and a typed one (UTF-8), ignoring ASCII case.
bool sameCityName(const std::string& ansi, const char* typed);

// The cityId of "NAME, COUNTRY" (a country name may stand on several
// country lines, one per time zone); false when there is no such city.
bool findCityByName(const char* cityAndCountry, uint16_t* cityId);

// A country line's name (Windows-1252) that a typed country name or code
// ("USA", "CH", "switzerland") stands for.
bool countryMatches(const std::string& ansiCountry, const char* typed);

// The cities of every country whose name is the typed one, as "NAME,
// COUNTRY" in UTF-8: the exact spellings (ignoring case), else those that
// differ only in accents.
struct CityMatch {
    uint16_t cityId;
    std::string fullName;
};
std::vector<CityMatch> findCitiesNamed(const char* typed);

// "--city NAME": a label for the city ("Zurich, CH", or "Paris" alone where
// only one city has that name) added to the display list, labels turned on;
// a city already listed stays once. False with a message that lists the
// candidates of a name that several cities have.
bool addCityLabel(ViewSettings* settings, const char* name, const char* command, FILE* err);

// "--no-city NAME" takes the city off the display list; with no name, the
// list is emptied and the labels are turned off.
bool removeCityLabel(ViewSettings* settings, const char* name, const char* command, FILE* err);
