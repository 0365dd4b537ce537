// Reading the package's city list and writing its names as Windows-1252.
#include <gtest/gtest.h>

#include "tools/city_builder/city_source.h"

namespace {

// Covers the two steps that bring city names in: parseSourceCities turns JSON text into SourceCity
// records, and utf8ToWindows1252 converts a single name. Both report success as a bool and deliver
// through pointers. Parsed names are still UTF-8; the conversion is a separate call.
TEST(CitySource, ReadsTheFieldsOfEachCity)
{
    const char json[] = R"([
      {"city": "Montr\u00e9al", "city_ascii": "Montreal", "lat": 45.5, "lng": -73.58, "pop": 3408000,
       "country": "Canada", "iso2": "CA", "province": "Qu\u00e9bec", "timezone": "America/Toronto"},
      {"city": "Artigas Base", "city_ascii": "Artigas Base", "lat": -62.17, "lng": -58.86, "pop": 34.5,
       "country": "Antarctica", "province": "", "timezone": null, "extra": true}
    ])";
    std::vector<SourceCity> cities;
    std::string error;
    ASSERT_TRUE(parseSourceCities(json, &cities, &error)) << error;
    ASSERT_EQ(cities.size(), 2u);
    // The literal is split because the letter a is a hex digit and would otherwise be taken into
    // the \xa9 escape.
    EXPECT_EQ(cities[0].name, "Montr\xc3\xa9"
                              "al");
    EXPECT_EQ(cities[0].asciiName, "Montreal");
    EXPECT_EQ(cities[0].province, "Qu\xc3\xa9"
                                  "bec");
    EXPECT_DOUBLE_EQ(cities[0].longitude, -73.58);
    EXPECT_DOUBLE_EQ(cities[0].population, 3408000);
    EXPECT_EQ(cities[0].zone, "America/Toronto");
    // A null timezone arrives as an empty string, not as an error.
    EXPECT_EQ(cities[1].zone, "");
    EXPECT_DOUBLE_EQ(cities[1].population, 34.5);
}

TEST(CitySource, RefusesBrokenText)
{
    // In turn: no text, an object instead of an array, text cut off inside a city, a string where
    // a number belongs, and an escape JSON does not know.
    for (const char* json : {"", "{}", "[{\"city\": \"x\"", "[{\"lat\": \"north\"}]", "[{\"city\": \"a\\q\"}]"}) {
        std::vector<SourceCity> cities;
        std::string error;
        EXPECT_FALSE(parseSourceCities(json, &cities, &error)) << json;
    }
}

TEST(CitySource, NamesBecomeWindows1252)
{
    struct {
        const char* utf8;
        const char* ansi;  // nullptr when it cannot be written
    } cases[] = {
        {"Paris", "Paris"},
        {"Montr\xc3\xa9"
         "al",
         "Montr\xe9"
         "al"},
        {"Panev\xc5\xbe"
         "ys",
         "Panev\x9e"
         "ys"},                                              // z with caron
        {"Amundsen\xe2\x80\x93Scott", "Amundsen\x96Scott"},  // en dash
        {"St. John\xe2\x80\x99s", "St. John\x92s"},          // right quote
        {"\xe5\x8c\x97\xe4\xba\xac", nullptr},               // Chinese
        {"bad \xc3", nullptr},                               // cut UTF-8
    };
    for (auto c : cases) {
        std::string ansi;
        EXPECT_EQ(utf8ToWindows1252(c.utf8, &ansi), c.ansi != nullptr) << c.utf8;
        // The output is compared only where a conversion is expected, as a null pointer cannot be
        // compared with a string.
        if (c.ansi) {
            EXPECT_EQ(ansi, c.ansi) << c.utf8;
        }
    }
}

}  // namespace
