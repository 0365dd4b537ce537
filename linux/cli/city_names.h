// City and country names on the command line: the city files hold
// Windows-1252 texts, the terminal speaks UTF-8; names compare without
// regard to case, and without accents when no name matches exactly
// ("Zurich" finds "Zürich"); common country names and codes ("USA", "UK")
// stand for the country files' names. The lookups go through the list fillers of
// cities/city_database.h, as the Cities dialog does.
#pragma once
#include <cstdint>
#include <string>

// A Windows-1252 text as UTF-8 ('?' for the few bytes with no character).
std::string ansiToUtf8(const std::string& ansi);

// A file's name (Windows-1252) and a typed one (UTF-8), ignoring ASCII case.
bool sameCityName(const std::string& ansi, const char* typed);

// The cityId of "NAME, COUNTRY" (a country name may stand on several
// country lines, one per time zone); false when there is no such city.
bool findCityByName(const char* cityAndCountry, uint16_t* cityId);
