// The city database over files in a temporary program folder: finding cities
// in both city files, label texts with local time, and the three lists of the
// Cities dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cities/city_database.h"
#include "tests/cities/city_test_support.h"

namespace {

// Fields are id, name, country id, longitude and latitude in degrees. The closing line feed
// matters, because several tests append further city lines to this text.
const char paris[] = "12;Paris;7;2.35;48.85\n";
const char france[] = "7;France;1;1;L00003;L00010\n";

// Folds result code and text into one string, so a failed lookup shows up in a comparison as
// "error -1". The buffer is read only when the result is 0.
std::string label(uint16_t id, int flags, int64_t moment)
{
    char text[cityLineSize];
    int32_t r = cityLabelText(id, text, flags, moment);
    return r == 0 ? std::string(text) : "error " + std::to_string(r);
}

TEST(CityDatabase, ParisHasItsPlaceAndFrenchTime)
{
    CityFiles files(paris, "", france);
    double longitude = 0, latitude = 0;
    ASSERT_EQ(cityLonLat(12, &longitude, &latitude), 0);
    EXPECT_DOUBLE_EQ(longitude, 2.35);
    EXPECT_DOUBLE_EQ(latitude, 48.85);

    // In 2026 the last Sundays of March and October fall on the 29th and the 25th. The dates lie
    // on both sides of each, so 12:00 UTC must turn from 13:00 to 14:00 between 27 and 30 March,
    // and back between 23 and 27 October.
    struct {
        int month, day;
        const char* text;
    } moments[] = {{1, 15, "Paris\n13:00"}, {3, 27, "Paris\n13:00"},  {3, 30, "Paris\n14:00"},
                   {7, 15, "Paris\n14:00"}, {10, 23, "Paris\n14:00"}, {10, 27, "Paris\n13:00"}};
    for (auto m : moments)
        EXPECT_EQ(label(12, cityLabelName | cityLabelTime, utcMoment(2026, m.month, m.day, 12)), m.text)
            << m.month << "/" << m.day;
    EXPECT_EQ(label(12, cityLabelName, utcMoment(2026, 7, 15, 12)), "Paris");
    EXPECT_EQ(label(12, cityLabelTime, utcMoment(2026, 7, 15, 12, 7)), "14:07");
    // With neither flag the call still succeeds and leaves an empty text.
    EXPECT_EQ(label(12, 0, utcMoment(2026, 7, 15, 12)), "");
}

// Offsets are decimal hours: 5.75 is 5 h 45 min, and -3.5 turns 12:00 into 08:30. The last case
// crosses midnight: 22:30 on 31 December plus 5:45 gives 04:15.
TEST(CityDatabase, FractionalOffsetsAndTimeBias)
{
    CityFiles files("1;Kathmandu;5;85.3;27.7\n2;St. John's;6;-52.7;47.6\n3;Nowhere;8;0;0\n", "",
                    "5;Nepal;5.75;0\n6;Canada;-3.5;0;;\n8;Broken;1e300;0\n");
    EXPECT_EQ(label(1, cityLabelTime, utcMoment(2026, 1, 1, 0, 0)), "05:45");
    EXPECT_EQ(label(2, cityLabelTime, utcMoment(2026, 1, 1, 12, 0)), "08:30");
    // The offset 1e300 counts as zero, so the city keeps its label and shows UTC.
    EXPECT_EQ(label(3, cityLabelTime, utcMoment(2026, 1, 1, 12, 0)), "12:00");  // not a real offset
    // A user's clock 90 minutes behind the system clock.
    EXPECT_EQ(label(1, cityLabelTime, utcMoment(2026, 1, 1, 0, 0) - 90 * 60), "04:15");
}

TEST(CityDatabase, CitiesOfTheScrambledFileAreFound)
{
    CityFiles files(paris, "13;Lyon;7;4.83;45.76\n14;Nice;7;7.27;43.70", france);
    double longitude = 0, latitude = 0;
    ASSERT_EQ(cityLonLat(13, &longitude, &latitude), 0);
    EXPECT_DOUBLE_EQ(longitude, 4.83);
    ASSERT_EQ(cityLonLat(14, &longitude, &latitude), 0);  // its last line has no line feed
    EXPECT_DOUBLE_EQ(latitude, 43.70);
    EXPECT_EQ(cityLonLat(15, &longitude, &latitude), -1);
}

TEST(CityDatabase, FirstFileWithoutFinalLineFeedOrEmpty)
{
    {
        // Were the two files simply joined, Lyon's line would run on from Paris's as
        // "48.8513;Lyon" and city 13 would be lost.
        CityFiles files("12;Paris;7;2.35;48.85", "13;Lyon;7;4.83;45.76\n", france);
        char line[cityLineSize];
        EXPECT_EQ(findCity(12, line, nullptr), 0);
        EXPECT_EQ(findCity(13, line, nullptr), 0);
    }
    {
        // An empty first file must not end the search before the second one is read.
        CityFiles files("", "13;Lyon;7;4.83;45.76\n", france);
        char line[cityLineSize];
        EXPECT_EQ(findCity(13, line, nullptr), 0);
    }
}

TEST(CityDatabase, ReadErrorsAndMissingEntries)
{
    // Three results are told apart here: 0 for found, -1 for a missing entry, 1 for a file that
    // cannot be read.
    CityFiles files(paris + std::string("13;Lyon;9;4.83;45.76\n14;Nowhere\n"), "", france);
    char city[cityLineSize], country[cityLineSize];
    EXPECT_EQ(findCity(12, city, country), 0);
    EXPECT_STREQ(fieldText(country, 1), "France");
    EXPECT_EQ(findCity(13, city, country), -1);  // country 9 is not there
    // A null country buffer skips the country lookup, so the same city is now found.
    EXPECT_EQ(findCity(13, city, nullptr), 0);
    EXPECT_EQ(findCity(14, city, country), -1);  // no country field
    // A label needs the country even when only the name is asked for.
    EXPECT_EQ(label(13, cityLabelName, 0), "error -1");

    files.remove("Countries.txt");
    EXPECT_EQ(findCity(12, city, country), 1);
    EXPECT_EQ(findCity(12, city, nullptr), 0);
    // City 12 stands in the first file, yet the lookup reports the missing second file.
    files.remove("Cities.dat");
    EXPECT_EQ(findCity(12, city, nullptr), 1);
}

// A damaged line's position is not used: the city is treated as absent, so
// that no label is placed from it.
TEST(CityDatabase, PositionsOffTheEarthCountAsAbsent)
{
    CityFiles files(paris + std::string("20;Far;7;1e48;10\n21;Deep;7;10;-91\n22;Odd;7;nan;0\n23;Edge;7;-180;90\n"
                                        "24;Nowher-7;;99e9.6;39.\n"),
                    "", france);
    // Starting values that no city here has, to show that a refused position does not write to the
    // caller's variables.
    double longitude = 5, latitude = 5;
    for (uint16_t id : {20, 21, 22, 24})  // 24 once failed under the city files' fuzz harness
        EXPECT_EQ(cityLonLat(id, &longitude, &latitude), -1) << id;
    EXPECT_EQ(longitude, 5);  // left alone
    // The limits themselves are valid: -180 and 90 are accepted, while -91 is not.
    ASSERT_EQ(cityLonLat(23, &longitude, &latitude), 0);
    EXPECT_EQ(longitude, -180);
    EXPECT_EQ(latitude, 90);
}

TEST(CityDatabase, OverlongLineHidesTheCitiesBehindIt)
{
    std::string overlong = "20;" + std::string(300, 'x') + "\n";
    CityFiles files(paris + overlong + "13;Lyon;7;4.83;45.76\n", "", france);
    char line[cityLineSize];
    EXPECT_EQ(findCity(12, line, nullptr), 0);
    // Result 2 keeps a damaged file apart from a city that is merely absent (-1).
    EXPECT_EQ(findCity(13, line, nullptr), 2);
}

TEST(CityDatabase, LongNameLeavesRoomForTheTime)
{
    std::string name(250, 'n');
    CityFiles files("1;" + name + ";7;0;0\n", "", france);
    std::string text = label(1, cityLabelName | cityLabelTime, utcMoment(2026, 1, 15, 12));
    EXPECT_EQ(text, name + "\n13:00");
    std::string longest(257, 'm');  // the longest name a line can hold
    // The rewritten file takes effect at the next call, so nothing may be kept from the earlier
    // lookup.
    files.write("Cities.txt", "1;" + longest + "\n");
    text = label(1, cityLabelName | cityLabelTime, utcMoment(2026, 1, 15, 12));
    EXPECT_EQ(text, "error -1");  // no country
    files.write("Cities.txt", "1;" + std::string(250, 'm') + ";7\n");
    files.write("Countries.txt", "7;" + std::string(240, 'c') + ";1;1;L00003;L00010\n");
    text = label(1, cityLabelName | cityLabelTime, utcMoment(2026, 1, 15, 12));
    EXPECT_LT(text.size(), static_cast<size_t>(cityLineSize));
}

TEST(CityLists, CountriesWithOneNameShareAnEntry)
{
    CityFiles files("1;Paris;7;2.35;48.85\n2;Monaco;8;7.42;43.73\n3;Noumea;9;166.4;-22.3\n4;Lyon;7;4.8;45.7\n"
                    "5;Niamey;10;2.1;13.5\n6;Lagos;11;3.4;6.5\n7;;7;0;0\n",
                    "",
                    "7;France;1;1;L00003;L00010\n8;Monaco;1;1;L00003;L00010\n9;France;11;0\n"
                    "# 12;France;0;0\n11;Nigeria;1;0\n10;Niger;1;0\n13;NIGER;1;0\n");
    std::vector<CityListEntry> countries;
    // Each entry packs two country ids, the lower in the low 16 bits and the higher in the high
    // 16. France with 7 and 9 gives 9 x 65536 + 7 = 589831. Names are compared without regard to
    // case, so NIGER (13) joins Niger (10), and the line starting with # is skipped.
    fillCountryList(countries);
    ASSERT_EQ(countries.size(), 4u);
    EXPECT_EQ(countries[0].text, "France");
    EXPECT_EQ(countries[0].itemData, (9u << 16) | 7u);
    EXPECT_EQ(countries[1].text, "Monaco");
    EXPECT_EQ(countries[1].itemData, (8u << 16) | 8u);
    EXPECT_EQ(countries[2].text, "Nigeria");
    EXPECT_EQ(countries[2].itemData, (11u << 16) | 11u);
    EXPECT_EQ(countries[3].text, "Niger");  // not taken for the start of "Nigeria"
    EXPECT_EQ(countries[3].itemData, (13u << 16) | 10u);

    std::vector<CityListEntry> cities;
    // The two ids bound a range, so Monaco's city is listed too: its country 8 lies between 7 and
    // 9.
    fillCityList(cities, 7, 9);
    std::vector<std::string> names;
    for (const CityListEntry& c : cities)
        names.push_back(c.text + "=" + std::to_string(c.itemData));
    // the unnamed city 7 is never listed
    EXPECT_EQ(names, (std::vector<std::string>{"Paris=1", "Monaco=2", "Noumea=3", "Lyon=4"}));
}

TEST(CityLists, CityTextsAreListedOnce)
{
    CityFiles files("1;Springfield;7;0;0\n2;springfield;7;1;1\n3;Springfield;8;0;0\n", "4;Salem;7;0;0\n",
                    "7;USA;-5;0\n8;Other;0;0\n");
    std::vector<CityListEntry> cities;
    fillCityList(cities, 7, 7);
    // "springfield" differs only in case and is dropped; the first city's id, 1, stays. City 3 is
    // outside the country range.
    ASSERT_EQ(cities.size(), 2u);
    EXPECT_EQ(cities[0].text, "Springfield");
    EXPECT_EQ(cities[0].itemData, 1u);
    EXPECT_EQ(cities[1].text, "Salem");
    // A range without cities must also clear what the previous call left in the list.
    fillCityList(cities, 100, 200);
    EXPECT_TRUE(cities.empty());
}

TEST(CityLists, DisplayCitiesWithTheirCountries)
{
    CityFiles files(paris, "13;Lyon;9;4.83;45.76\n", france);
    // The low 16 bits are the city id, and the bits above carry the label's settings. The first
    // entry is 0xF000C, city 12 with all four of bits 16 to 19 set.
    const uint32_t entries[] = {12u | (3u << 16) | (1u << 18) | (1u << 19), 13u, 99u, 12u};
    std::vector<CityListEntry> list;
    fillDisplayCityList(list, entries, 4);
    // City 13 drops out because country 9 is missing, and 99 because it is unknown. The second 12
    // stays: this list keeps repeats, and itemData returns each entry whole, upper bits included.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].text, "Paris, France");
    EXPECT_EQ(list[0].itemData, entries[0]);
    EXPECT_EQ(list[1].itemData, 12u);
}

TEST(CityLists, MissingFilesGiveEmptyLists)
{
    CityFiles files(paris, "", france);
    files.remove("Countries.txt");
    files.remove("Cities.dat");
    // Filled beforehand, so that an early return without clearing the list would be noticed.
    std::vector<CityListEntry> list{{"old", 1}};
    fillCountryList(list);
    EXPECT_TRUE(list.empty());
    // The range covers every 16-bit id and Paris is still in Cities.txt, but without Cities.dat
    // the list stays empty.
    fillCityList(list, 0, 0xFFFF);
    EXPECT_TRUE(list.empty());
}

}  // namespace
