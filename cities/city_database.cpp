// Reading the city and country files: loading a scan, finding a city and its
// country, the label text and the entries of the Cities dialog's lists.
// Platform-independent.
#include "cities/city_database.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/folders.h"
#include "base/path_format.h"
#include "cities/city_scramble.h"
#include "cities/dst_rules.h"
#include "mapdata/mapped_file.h"
#include "platform/clock.h"

// Answers questions about cities by scanning text lines for an id and picking fields out of the
// line found. openCityTable loads the files into one buffer and delivers the first line, nextLine
// delivers the rest, and a nonzero result ends a scan, whether from the end of the data or an
// error. findCity joins a city to its country through the country id, and the position, label and
// display-list functions build on it, while the other two lists walk a whole table themselves.
// prepareCityFiles must run first, as the paths are empty until then.
char citiesTextPath[cityLineSize];
char citiesDataPath[cityLineSize];
char countriesTextPath[cityLineSize];

void prepareCityFiles()
{
    // A path that does not fit stays empty: the file is then not found.
    formatPath(citiesTextPath, sizeof citiesTextPath, "%s\\%s", programFolder, "Cities.txt");
    formatPath(citiesDataPath, sizeof citiesDataPath, "%s\\%s", programFolder, "Cities.dat");
    formatPath(countriesTextPath, sizeof countriesTextPath, "%s\\%s", programFolder, "Countries.txt");
    setFebruaryLength(utcBreakdown(utcNowSeconds()).yearsSince1900 + 1900);
}

namespace {

// Opens a file for reading; an empty file is a file of no bytes.
bool openForScan(MappedFile& file, const char* path)
{
    // Result 2 is the empty file; its size is set to 0 here so that readAll skips the read.
    int32_t result = openMapped(file, path, mapForReading, 0);
    if (result == 2) {
        file.size = 0;
        return true;
    }
    return result == 0;
}

// A file that another program changed while it was copied is not read.
bool readAll(MappedFile& file, char* destination)
{
    return file.size == 0 || (readMapped(file, destination, file.size) == 0 && !mappedFileChanged(file));
}

}  // namespace

int32_t openCityTable(CityTable& table, const char* firstPath, const char* secondPath, char* line)
{
    MappedFile first, second;
    bool withSecond = secondPath != nullptr;
    if (!openForScan(first, firstPath) || (withSecond && !openForScan(second, secondPath)))
        return 1;
    CityTableRoom room = makeCityTableRoom(table, first.size, second.size, withSecond);
    if (!room.first)
        return 1;
    if (!readAll(first, room.first))
        return 2;
    if (withSecond && !readAll(second, room.second))
        return 3;
    return startCityTable(table, second.size, withSecond, line);
}

namespace {

// Scans until field 0 of the line, as an id, equals the one looked for.
int32_t scanForId(CityTable& table, int32_t result, uint16_t id, char* line)
{
    // The caller passes the result of opening the table, so a failed open falls straight through.
    // The first matching line wins, which puts Cities.txt ahead of Cities.dat for a duplicate id.
    for (; result == 0; result = nextLine(table, line)) {
        uint16_t lineId;
        if (fieldId(line, 0, &lineId) && lineId == id)
            return 0;
    }
    return result;
}

}  // namespace

int32_t findCity(uint16_t cityId, char* cityLine, char* countryLine)
{
    {
        CityTable cities;
        int32_t result =
            scanForId(cities, openCityTable(cities, citiesTextPath, citiesDataPath, cityLine), cityId, cityLine);
        if (result != 0)
            return result;
    }
    if (!countryLine)
        return 0;
    uint16_t countryId;
    if (!fieldId(cityLine, 2, &countryId))
        return -1;
    CityTable countries;
    return scanForId(countries, openCityTable(countries, countriesTextPath, nullptr, countryLine), countryId,
                     countryLine);
}

int32_t cityLonLat(uint16_t cityId, double* longitude, double* latitude)
{
    char line[cityLineSize];
    int32_t result = findCity(cityId, line, nullptr);
    if (result != 0)
        return result;
    // The range test below asks for "not inside" rather than "outside", so that NaN is rejected
    // too.
    double east = fieldReal(line, 3), north = fieldReal(line, 4);
    // A position off the Earth (or no number) is a damaged line: the city
    // counts as not in the files, so that no label is placed from it.
    if (!(east >= -180.0 && east <= 180.0 && north >= -90.0 && north <= 90.0))
        return -1;
    *longitude = east;
    *latitude = north;
    return 0;
}

namespace {

// Whole minutes of a UTC offset in hours, truncated toward zero; an offset
// beyond a day either way (not a real one) counts as none.
int64_t offsetMinutes(double hours)
{
    double minutes = hours * 60;
    // Checked before the conversion, since casting NaN or a huge double to an integer is
    // undefined. 24 hours still passes; 25 hours gives 1500 minutes and so 0.
    if (!(std::fabs(minutes) <= 1440.0))
        return 0;
    return static_cast<int64_t>(minutes);
}

}  // namespace

int32_t cityLabelText(uint16_t cityId, char* text, int flags, int64_t userSeconds)
{
    char cityLine[cityLineSize], countryLine[cityLineSize];
    int32_t result = findCity(cityId, cityLine, countryLine);
    if (result != 0)
        return result;
    text[0] = '\0';
    const char* name = fieldText(cityLine, 1);
    if ((flags & cityLabelName) && name) {
        // The name is cut where the time would not fit behind it any more.
        int room = (flags & cityLabelTime) ? cityLineSize - 7 : cityLineSize - 1;
        std::snprintf(text, cityLineSize, "%.*s", room, name);
    }
    if (flags & cityLabelTime) {
        double offset = fieldReal(countryLine, 2);
        if (fieldInt(countryLine, 3) != 0 &&
            isDstActive(fieldText(countryLine, 4), fieldText(countryLine, 5), userSeconds))
            offset += 1;
        UtcTime local = utcBreakdown(userSeconds + offsetMinutes(offset) * 60);
        size_t used = std::strlen(text);
        std::snprintf(text + used, cityLineSize - used, "%s%02d:%02d", used > 0 ? "\n" : "", local.hour, local.minute);
    }
    return 0;
}

namespace {

bool sameTextIgnoringCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; i++) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    // Both texts must end together, otherwise "Peru" would equal the start of a longer name.
    return i == a.size() && b[i] == '\0';
}

// The pointer leads into the vector and is valid only until the next push_back.
CityListEntry* findEntry(std::vector<CityListEntry>& list, const char* text)
{
    for (CityListEntry& entry : list)
        if (sameTextIgnoringCase(entry.text, text))
            return &entry;
    return nullptr;
}

}  // namespace

void fillCountryList(std::vector<CityListEntry>& list)
{
    list.clear();
    char line[cityLineSize];
    CityTable table;
    for (int32_t r = openCityTable(table, countriesTextPath, nullptr, line); r == 0; r = nextLine(table, line)) {
        uint16_t id;
        const char* name = fieldText(line, 1);
        if (!fieldId(line, 0, &id) || !name)
            continue;
        CityListEntry* entry = findEntry(list, name);
        if (!entry) {
            // Starts with highest 0 and lowest 0xFFFF, so the first id replaces both. Ids 12 and
            // 40 under one name end as (40 << 16) | 12.
            list.push_back(CityListEntry{name, 0x0000FFFFu});
            entry = &list.back();
        }
        uint32_t lowest = entry->itemData & 0xFFFF, highest = entry->itemData >> 16;
        if (id < lowest)
            lowest = id;
        if (id > highest)
            highest = id;
        entry->itemData = (highest << 16) | lowest;
    }
}

void fillCityList(std::vector<CityListEntry>& list, uint16_t low, uint16_t high)
{
    list.clear();
    char line[cityLineSize];
    CityTable table;
    for (int32_t r = openCityTable(table, citiesTextPath, citiesDataPath, line); r == 0; r = nextLine(table, line)) {
        uint16_t id, countryId;
        const char* name = fieldText(line, 1);
        if (!fieldId(line, 0, &id) || !name || !fieldId(line, 2, &countryId) || countryId < low || countryId > high)
            continue;
        if (!findEntry(list, name))
            list.push_back(CityListEntry{name, id});
    }
}

void fillDisplayCityList(std::vector<CityListEntry>& list, const uint32_t* entries, int count)
{
    list.clear();
    for (int i = 0; i < count; i++) {
        char cityLine[cityLineSize], countryLine[cityLineSize];
        // The low 16 bits are the city id. Any failure, a file error included, skips just this
        // entry.
        if (findCity(static_cast<uint16_t>(entries[i] & 0xFFFF), cityLine, countryLine) != 0)
            continue;
        const char* city = fieldText(cityLine, 1);
        const char* country = fieldText(countryLine, 1);
        // A missing name becomes an empty text, because building a std::string from null is
        // undefined.
        std::string text = std::string(city ? city : "") + ", " + (country ? country : "");
        list.push_back(CityListEntry{text, entries[i]});
    }
}
