// What the program reads from the files the builder writes: the cities of
// both files in the lists, and for cities of many real zones the label time
// at moments all through the year against the system's time-zone database.
// The rule format switches at midnight of the computer's local date (here
// UTC), not at the zone's hour, so moments within 36 hours of a change are
// left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/folders.h"
#include "cities/city_database.h"
#include "settings/preferences.h"
#include "tests/test_folder.h"
#include "tools/city_builder/city_writer.h"

namespace {

void setZone(const char* zone)
{
    setenv("TZ", zone, 1);
    tzset();
}

int64_t utcOffsetAt(int64_t moment)
{
    std::time_t t = static_cast<std::time_t>(moment);
    std::tm local;
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

// The zone's "HH:MM" at the moment, or "" when a change lies within 36 hours.
std::string zoneTime(const std::string& zone, int64_t moment)
{
    setZone(zone.c_str());
    std::string text;
    if (utcOffsetAt(moment - 36 * 3600) == utcOffsetAt(moment + 36 * 3600) &&
        utcOffsetAt(moment) == utcOffsetAt(moment + 36 * 3600)) {
        std::time_t t = static_cast<std::time_t>(moment);
        std::tm local;
        localtime_r(&t, &local);
        char hhmm[8];
        std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", local.tm_hour, local.tm_min);
        text = hhmm;
    }
    setZone("UTC");
    return text;
}

// The program folder, the time bias and the computer's zone of a check, put back afterwards.
class WrittenCityFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(savedFolder_, programFolder, sizeof savedFolder_);
        savedBias_ = preferences.timeBiasMinutes;
        preferences.timeBiasMinutes = 0;
        const char* tz = std::getenv("TZ");
        hadZone_ = tz != nullptr;
        savedZone_ = tz ? tz : "";
        setZone("UTC");
    }
    void TearDown() override
    {
        std::memcpy(programFolder, savedFolder_, sizeof savedFolder_);
        preferences.timeBiasMinutes = savedBias_;
        if (hadZone_)
            setenv("TZ", savedZone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        prepareCityFiles();
    }
    void useProgramFolder(const std::string& folder)
    {
        std::snprintf(programFolder, sizeof programFolder, "%s", folder.c_str());
        prepareCityFiles();
    }
    // Checks the city's label time at moments every `step` days of 2026; returns the count compared.
    int checkCity(uint16_t cityId, const std::string& zone, int step)
    {
        int compared = 0;
        const int64_t start = 1767268800;  // 2026-01-01 12:00 UTC
        for (int day = 0; day < 365; day += step) {
            int64_t moment = start + day * 86400LL + (day % 24) * 3600LL;
            std::string expected = zoneTime(zone, moment);
            if (expected.empty())
                continue;
            char text[cityLineSize];
            EXPECT_EQ(cityLabelText(cityId, text, cityLabelTime, moment), 0) << zone;
            EXPECT_EQ(text, expected) << zone << " city " << cityId << " at " << moment;
            compared++;
        }
        return compared;
    }

private:
    char savedFolder_[maxPathLength];
    int32_t savedBias_ = 0;
    bool hadZone_ = false;
    std::string savedZone_;
};

bool systemLookup(const std::string& zone, ZoneRule* rule, std::string* error)
{
    return loadZoneRule("/usr/share/zoneinfo", zone, rule, error);
}

// Two zones with offsets of their own; only the first has daylight saving time.
bool fakeLookup(const std::string& zone, ZoneRule* rule, std::string* error)
{
    if (zone != "A/One" && zone != "A/Two") {
        *error = "no such zone";
        return false;
    }
    *rule = ZoneRule{};
    rule->standardOffsetSeconds = zone == "A/One" ? 3600 : 7200;
    rule->observesDst = zone == "A/One";
    rule->dstStart = "L00003";
    rule->dstEnd = "L00010";
    return true;
}

SourceCity city(const char* name, const char* country, const char* zone, double population)
{
    SourceCity c;
    c.name = c.asciiName = name;
    c.country = country;
    c.zone = zone;
    c.population = population;
    c.longitude = 1.25;
    c.latitude = -2.5;
    return c;
}

TEST_F(WrittenCityFiles, CitiesOfManyZonesTellTheirZonesTime)
{
    const char* zones[] = {"Europe/Paris",      "Europe/London",     "Europe/Dublin",    "Atlantic/Azores",
                           "America/New_York",  "America/St_Johns",  "America/Havana",   "America/Santiago",
                           "America/Nuuk",      "America/Sao_Paulo", "Australia/Sydney", "Australia/Adelaide",
                           "Pacific/Auckland",  "Pacific/Chatham",   "Asia/Kolkata",     "Asia/Kathmandu",
                           "Asia/Tokyo",        "Asia/Jerusalem",    "Asia/Gaza",        "Africa/Cairo",
                           "America/Anchorage", "Pacific/Honolulu",  "Asia/Tehran",      "Pacific/Kiritimati"};
    std::vector<SourceCity> source;
    for (const char* zone : zones) {
        SourceCity c;
        c.name = c.asciiName = std::string("City of ") + zone;
        c.country = zone;
        c.zone = zone;
        c.population = source.size() % 2 ? 1e6 : 10;  // both files
        source.push_back(c);
    }
    CityFileTexts texts;
    std::string error;
    ASSERT_TRUE(buildCityFiles(source, systemLookup, 1e5, &texts, &error)) << error;
    TestFolder folder;
    ASSERT_TRUE(writeCityFiles(texts, folder.root(), &error)) << error;
    useProgramFolder(folder.root());

    // Cities are numbered in the order of their country names, which here are the zone names.
    std::vector<std::string> sorted(std::begin(zones), std::end(zones));
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); i++)
        EXPECT_GT(checkCity(static_cast<uint16_t>(i + 1), sorted[i], 3), 100) << sorted[i];
}

TEST_F(WrittenCityFiles, TheProgramReadsTheWrittenFiles)
{
    std::vector<SourceCity> source = {city("Big", "Niger", "A/Two", 1000), city("Small", "Niger", "A/One", 1),
                                      city("Far", "Nigeria", "A/One", 1)};
    CityFileTexts texts;
    std::string error;
    ASSERT_TRUE(buildCityFiles(source, fakeLookup, 100, &texts, &error)) << error;
    TestFolder folder;
    ASSERT_TRUE(writeCityFiles(texts, folder.root(), &error)) << error;

    useProgramFolder(folder.root());
    std::vector<CityListEntry> countries, cities;
    fillCountryList(countries);
    ASSERT_EQ(countries.size(), 2u);
    EXPECT_EQ(countries[0].text, "Niger");
    fillCityList(cities, countries[0].itemData & 0xFFFF, countries[0].itemData >> 16);
    ASSERT_EQ(cities.size(), 2u);  // one from each file
    EXPECT_EQ(cities[0].text, "Big");
    EXPECT_EQ(cities[1].text, "Small");
    double longitude = 0, latitude = 0;
    EXPECT_EQ(cityLonLat(static_cast<uint16_t>(cities[1].itemData), &longitude, &latitude), 0);
    EXPECT_DOUBLE_EQ(longitude, 1.25);
    EXPECT_DOUBLE_EQ(latitude, -2.5);
}

// The files that scripts/fetch-data made, when it has run: one city of every
// tenth country line.
TEST_F(WrittenCityFiles, FetchedCityFilesAgreeWithTheTimeZoneDatabase)
{
    std::string folder = std::string(CITY_DATA_FOLDER) + "/program";
    std::ifstream countries(folder + "/Countries.txt");
    if (!countries)
        GTEST_SKIP() << "no city files in " << folder << " (scripts/fetch-data makes them)";
    useProgramFolder(folder);
    std::string line, zone;
    int countryLine = 0, checked = 0;
    while (std::getline(countries, line)) {
        if (line.rfind("# zone ", 0) == 0) {
            zone = line.substr(7);
            continue;
        }
        if (line.empty() || line[0] == '#' || countryLine++ % 10 != 0)
            continue;
        uint16_t id = static_cast<uint16_t>(std::atoi(line.c_str()));
        std::vector<CityListEntry> cities;
        fillCityList(cities, id, id);
        ASSERT_FALSE(cities.empty()) << line;
        checkCity(static_cast<uint16_t>(cities.front().itemData), zone, 14);
        checked++;
    }
    EXPECT_GT(checked, 20);
}

}  // namespace
