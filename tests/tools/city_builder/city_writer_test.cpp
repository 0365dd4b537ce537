// The city files the builder writes: country ids by name and zone, unique
// city names, the split between the two city files.
#include <gtest/gtest.h>

#include <map>

#include "tools/city_builder/city_writer.h"

namespace {

SourceCity city(const char* name, const char* country, const char* zone, double population, const char* province = "")
{
    SourceCity c;
    c.name = c.asciiName = name;
    c.country = country;
    c.zone = zone;
    c.population = population;
    c.province = province;
    c.longitude = 1.25;
    c.latitude = -2.5;
    return c;
}

// Every zone has its own offset in whole hours from a table; "Bad/Zone" cannot be read.
bool fakeLookup(const std::string& zone, ZoneRule* rule, std::string* error)
{
    static const std::map<std::string, int> offsets = {{"A/One", 1}, {"A/Two", 2}, {"B/One", -5}};
    auto found = offsets.find(zone);
    if (found == offsets.end()) {
        *error = "no such zone";
        return false;
    }
    *rule = ZoneRule{};
    // The table is in hours and the rule in seconds: -5 becomes -18000 and shows up as -5 again in
    // the country line.
    rule->standardOffsetSeconds = found->second * 3600;
    rule->observesDst = zone == "A/One";
    // The change dates are set for every zone, yet A/Two's line ends after its 0, so they are
    // written only when observesDst is set.
    rule->dstStart = "L00003";
    rule->dstEnd = "L00010";
    return true;
}

TEST(CityWriter, CountriesGetConsecutiveIdsPerName)
{
    // Deliberately unsorted: ids follow the country name, so Mali gets 1, Niger 2 and 3 for its
    // two zones, and Nigeria 4. Lost and Pole have no usable zone and take no id.
    std::vector<SourceCity> source = {city("Zed", "Nigeria", "A/One", 10),  city("Alpha", "Niger", "A/Two", 10),
                                      city("Beta", "Niger", "A/One", 10),   city("Gamma", "Mali", "B/One", 10),
                                      city("Lost", "Mali", "Bad/Zone", 10), city("Pole", "Antarctica", "", 10)};
    CityFileTexts texts;
    std::string error;
    ASSERT_TRUE(buildCityFiles(source, fakeLookup, 5, &texts, &error)) << error;
    // Skips whatever precedes the first zone line, so the heading can change without breaking this
    // test.
    EXPECT_EQ(texts.countriesText.substr(texts.countriesText.find("# zone")),
              "# zone B/One\n1;Mali;-5;0\n"
              "# zone A/One\n2;Niger;1;1;L00003;L00010\n"
              "# zone A/Two\n3;Niger;2;0\n"
              "# zone A/One\n4;Nigeria;1;1;L00003;L00010\n");
    EXPECT_EQ(texts.countryLines, 4);
    // All the cities have 10 inhabitants against a limit of 5, so the four with a usable zone are
    // all large.
    EXPECT_EQ(texts.largeCities, 4);
    EXPECT_EQ(texts.warnings.size(), 2u);  // the unreadable zone and the city without one
}

TEST(CityWriter, CitiesOfOneNameAreToldApart)
{
    std::vector<SourceCity> source = {
        city("Springfield", "USA", "B/One", 100, "Illinois"),
        city("Springfield", "USA", "B/One", 50, "Missouri"),
        city("Springfield", "USA", "B/One", 10, "Missouri"),  // the same place twice: kept once
        city("Portland", "USA", "B/One", 5),
        city("Portland", "USA", "B/One", 6),
        city("Semi;colon", "USA", "B/One", 1)};
    // The two Missouri Springfields differ in population and still merge, so it is the position
    // that keeps this Portland separate. With no province to add, it gets a number instead.
    source[4].longitude = 100;  // another place of the same name and province
    CityFileTexts texts;
    std::string error;
    ASSERT_TRUE(buildCityFiles(source, fakeLookup, 60, &texts, &error)) << error;
    std::string all = texts.citiesText + texts.citiesData;
    EXPECT_NE(all.find(";Springfield (Illinois);1;1.2500;-2.5000;100\n"), std::string::npos) << all;
    EXPECT_NE(all.find(";Springfield (Missouri);1;"), std::string::npos) << all;
    EXPECT_NE(all.find(";Portland;1;"), std::string::npos) << all;
    EXPECT_NE(all.find(";Portland (2);1;"), std::string::npos) << all;
    // The semicolon separates fields, so one inside a name has to become a comma or the line would
    // gain a field.
    EXPECT_NE(all.find(";Semi,colon;1;"), std::string::npos) << all;
    EXPECT_EQ(texts.largeCities, 1);  // only Springfield, Illinois has 60 inhabitants or more
    // Six cities less the repeated Springfield leave five, one large and four others.
    EXPECT_EQ(texts.otherCities, 4);
}

TEST(CityWriter, CityLinesEndInTheirWholeInhabitants)
{
    // One case for each adjustment: a half rounds up, zero stays, a negative count becomes 0, and
    // 1e12 is capped at 4000000000, below the 32-bit limit of 4294967295.
    std::vector<SourceCity> source = {city("Half", "Mali", "B/One", 4957588.5), city("None", "Mali", "B/One", 0),
                                      city("Below", "Mali", "B/One", -3), city("Huge", "Mali", "B/One", 1e12)};
    CityFileTexts texts;
    std::string error;
    ASSERT_TRUE(buildCityFiles(source, fakeLookup, 1000, &texts, &error)) << error;
    std::string all = texts.citiesText + texts.citiesData;
    // The newline in the searched text ties the number to the end of the line, so extra digits or
    // a fraction would not match.
    EXPECT_NE(all.find(";Half;1;1.2500;-2.5000;4957589\n"), std::string::npos) << all;
    EXPECT_NE(all.find(";None;1;1.2500;-2.5000;0\n"), std::string::npos) << all;
    EXPECT_NE(all.find(";Below;1;1.2500;-2.5000;0\n"), std::string::npos) << all;
    EXPECT_NE(all.find(";Huge;1;1.2500;-2.5000;4000000000\n"), std::string::npos) << all;  // within 32 bits
}

}  // namespace
