// The city database: the city files "Cities.txt" and "Cities.dat" (read as if
// appended to it, scrambled, see city_scramble.h) and the country file
// "Countries.txt" in the program folder. Nothing is cached: every query opens
// the files, scans them line by line (city_table.h) and frees them again.
// Platform-independent; the files are read through MappedFile.
//
// City line:    cityId;name;countryId;longitude;latitude[;population]   (degrees, east and north
//               positive; the inhabitants, when given, rank the labels)
// Country line: countryId;name;utcOffsetHours;dstFlag;dstStart;dstEnd   (rules: dst_rules.h)
//
// Results: 0; -1 the city (or its country) is not in the files; 1 a file
// cannot be opened or the buffer allocated; 2 the first file cannot be read
// or a line is too long; 3 the second file cannot be read.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cities/city_table.h"

extern char citiesTextPath[cityLineSize];
extern char citiesDataPath[cityLineSize];
extern char countriesTextPath[cityLineSize];

// Forms the three paths in programFolder and sets the length of February for
// the current UTC year. Once, at start-up.
void prepareCityFiles();

// Loads the first file and, when secondPath is not null, the second one into
// the table and reads the first line into line (cityLineSize bytes). Both
// files are closed again before it returns.
int32_t openCityTable(CityTable& table, const char* firstPath, const char* secondPath, char* line);

// Finds the city's line and, when countryLine is not null, its country's line.
int32_t findCity(uint16_t cityId, char* cityLine, char* countryLine);

// The city's longitude and latitude in degrees; -1 also when the line's
// position lies outside -180..180 east and -90..90 north.
int32_t cityLonLat(uint16_t cityId, double* longitude, double* latitude);

constexpr int cityLabelName = 1;
constexpr int cityLabelTime = 2;

// The label text, cityLineSize bytes at most: the name (cityLabelName), the
// local time "HH:MM" (cityLabelTime), both on two lines. The local time is
// that of the moment on the user's clock (the system clock plus the time
// bias), in the country's standard offset, one hour more while its daylight
// saving time holds.
int32_t cityLabelText(uint16_t cityId, char* text, int flags, int64_t userSeconds);

// One entry of a list of the Cities dialog: the text shown and its item data.
struct CityListEntry {
    std::string text;
    uint32_t itemData;
};

// One entry per country name, item data (highest id << 16) | lowest id of
// the lines with that name (compared without regard to ASCII case).
void fillCountryList(std::vector<CityListEntry>& list);

// The named cities whose countryId lies in low..high, item data = cityId; a
// text already in the list is not added twice.
void fillCityList(std::vector<CityListEntry>& list, uint16_t low, uint16_t high);

// The display cities as "city, country", item data = the whole entry; an
// entry whose city or country is not found is left out.
void fillDisplayCityList(std::vector<CityListEntry>& list, const uint32_t* entries, int count);
