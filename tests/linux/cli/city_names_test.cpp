// Cities named on the command line: "NAME, COUNTRY" looked up without
// regard to case, through country names that stand on several time-zone
// lines, and "lumaterra render --city" drawing the label or refusing an
// unknown city.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "linux/cli/arguments.h"
#include "linux/cli/city_names.h"
#include "mapdata/bitmap_file.h"
#include "settings/view_settings.h"
#include "tests/cities/city_test_support.h"
#include "tests/folders_fixture.h"
#include "tests/linux/cli/command_run.h"

namespace {

// Checks how a typed place becomes a city id, and what the render, settings and cities commands do
// with it. Each test hands small semicolon-separated tables to a CityFiles object before any
// lookup, and a city line's third field is the first field of its country's line, so 12;Paris;7
// belongs to 7;France. The first tests call the lookup directly, while the later ones run whole
// commands and judge them by exit status, text, saved record or drawn pixels. The command tests
// work on the shared folder and settings globals, so they rely on their fixture to put these back.
const char cities[] = "12;Paris;7;2.35;48.85\n13;Montr\xe9"
                      "al;20;-73.6;45.5\n15;Seoul;30;127.0;37.5\n";
const char citiesData[] = "14;Noumea;9;166.4;-22.3\n";
const char countries[] = "7;France;1;1;L00003;L00010\n20;Canada;-5;1;200103;100111\n9;France;11;0\n"
                         "30;Korea, South;9;0\n40;Switzerland;1;0\n50;United States of America;-5;0\n"
                         "60;United Kingdom;0;0\n";
// Accented letters are single bytes here, such as \xfc for ü, while typed names arrive in UTF-8.
// The literal is broken after \xf8 because a hex escape swallows each hex digit that follows it,
// and the b of "bing" is one.
const char peopleTypeCities[] = "41;Z\xfcrich;40;8.5;47.4\n42;Zurich;50;-90;40\n43;Sao Paulo;20;-46.6;-23.5\n"
                                "51;Boston;50;-71.1;42.4\n61;London;60;-0.1;51.5\n62;\xc6r\xf8sk\xf8"
                                "bing;60;0;0\n";

// This lookup wants both parts: "Paris" alone is not found here, though addCityLabel accepts a
// lone name. Spaces around either part do not count, and "Seoul, Korea, South" shows that the city
// ends at the first comma, with the rest being the country.
TEST(CityNames, FindsCityAndCountryWithoutRegardToCase)
{
    CityFiles files(cities, citiesData, countries);
    struct Case {
        const char* typed;
        int cityId;  // -1: not found
    };
    const Case cases[] = {
        {"Paris, France", 12},
        {"PARIS,france", 12},
        {"  paris ,  France ", 12},
        {"Noumea, France", 14},  // France's second time-zone line
        {"Montr\xc3\xa9"
         "al, Canada",
         13},                         // typed in UTF-8
        {"Seoul, Korea, South", 15},  // a comma inside the country's name
        {"Paris, Canada", -1},
        {"Paris", -1},
        {"Lyon, France", -1},
        {", France", -1},
    };
    for (const Case& c : cases) {
        uint16_t id = 0;
        bool found = findCityByName(c.typed, &id);
        EXPECT_EQ(found, c.cityId >= 0) << c.typed;
        // The id means something only after a hit that was expected; a wrong hit or miss has
        // already been reported by the check above.
        if (found && c.cityId >= 0) {
            EXPECT_EQ(id, c.cityId) << c.typed;
        }
    }
}

// Takes the arguments by value, so a caller's list stays whole and can be used for another run.
CommandRun runRender(std::vector<std::string> args)
{
    return runCommand(runRenderCommand, std::move(args));
}

// Pure red pixels: only a label's arrow has them on a grey map.
int arrowPixels(const std::string& path, int32_t width, int32_t height)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file leaves the vector empty and ends here as well. The -1 keeps "no full picture"
    // apart from 0, "a picture without arrows".
    if (bytes.size() < bitmapFileSize(width, height))
        return -1;
    int count = 0;
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++) {
            const uint8_t* p = bytes.data() + bitmapPixelOffset(width, height, x, y);
            // Bitmap pixels are stored blue, green, red, so pure red is 0, 0, 255. The comparison
            // adds 1 or 0 to the count.
            count += p[0] == 0 && p[1] == 0 && p[2] == 255;
        }
    return count;
}

// Accents may be missing or added on either side, and some countries also answer to codes or other
// names. Free shortening is not accepted: "Swiss" fails although "CH" finds Switzerland. The
// country still decides between cities spelt alike, as Zurich gives 41 or 42.
TEST(CityNames, FindNamesAsPeopleTypeThem)
{
    CityFiles files(peopleTypeCities, "", countries);
    struct Case {
        const char* typed;
        int cityId;  // -1: not found
    };
    const Case cases[] = {
        {"Zurich, Switzerland", 41},               // without the accent
        {"ZÜRICH, switzerland", 41},               // with it, in capitals
        {"Zürich, United States of America", 42},  // an exact spelling elsewhere does not stand in the way
        {"São Paulo, Canada", 43},                 // accents typed where the file has none
        {"Boston, USA", 51},
        {"Boston, us", 51},
        {"Boston, United States", 51},
        {"London, UK", 61},
        {"London, Great Britain", 61},
        {"Aeroskobing, UK", 62},  // "Æ" and "ø"
        {"London, USA", -1},
        {"Zurich, CH", 41},
        {"Zurich, Swiss", -1},
    };
    for (const Case& c : cases) {
        uint16_t id = 0;
        bool found = findCityByName(c.typed, &id);
        EXPECT_EQ(found, c.cityId >= 0) << c.typed;
        if (found && c.cityId >= 0) {
            EXPECT_EQ(id, c.cityId) << c.typed;
        }
    }
}

// The number of cities with the name decides: one becomes a label, none is refused, and several
// are refused with a list of the full names to choose from. A country settles the last case, so
// "Paris, USA" gives 16.
TEST(CityNames, ANameAloneIsEnoughWhereOnlyOneCityHasIt)
{
    const char twoParis[] = "12;Paris;7;2.35;48.85\n16;Paris;50;-95.5;33.7\n51;Boston;50;-71.1;42.4\n";
    CityFiles files(twoParis, "", countries);
    struct Case {
        const char* typed;
        int cityId;           // -1: refused
        const char* message;  // a part of the refusal
    };
    const Case cases[] = {
        {"boston", 51, ""},
        {"Paris", -1,
         "2 cities are named \"Paris\": say which, as \"NAME, COUNTRY\" (Paris, France; Paris, United "
         "States of America)"},
        {"Paris, USA", 16, ""},
        {"Atlantis", -1, "there is no city \"Atlantis\""},
    };
    for (const Case& c : cases) {
        ViewSettings view = wallpaperDefaults();
        // Starts from an empty list, so that an added label is the first entry and the count is
        // exactly 1.
        view.cityCount = 0;
        FILE* err = std::tmpfile();
        bool added = addCityLabel(&view, c.typed, "settings", err);
        std::string message = readCaptured(err);
        EXPECT_EQ(added, c.cityId >= 0) << c.typed << ": " << message;
        if (added && c.cityId >= 0) {
            EXPECT_EQ(view.cityCount, 1) << c.typed;
            // The low 16 bits of an entry hold the city id; the higher bits hold how the label is
            // drawn.
            EXPECT_EQ(view.cityEntries[0] & 0xFFFF, static_cast<uint32_t>(c.cityId)) << c.typed;
        }
        // An empty expected text is found at position 0 of any string, so this line tests only the
        // refusals.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// Both cities of country 50 must be listed for each spelling, and London, of country 60, must not.
TEST(CityNames, CountryOfTheCitiesCommandTakesTheCodesOfCity)
{
    CityFiles files(peopleTypeCities, "", countries);
    for (const char* country : {"USA", "united states of america", "us"}) {
        CommandRun r = runCommand(runCitiesCommand, {"--country", country, "--program-folder", programFolder});
        EXPECT_EQ(r.status, exitSuccess) << country << r.err;
        EXPECT_EQ(r.out, "42 Zurich\n51 Boston\n") << country;
    }
    CommandRun swiss = runCommand(runCitiesCommand, {"--country", "CH", "--program-folder", programFolder});
    // The file's single byte \xfc comes out as the two UTF-8 bytes \xc3\xbc.
    EXPECT_EQ(swiss.out, "41 Z\xc3\xbcrich\n");
}

using SettingsCities = FoldersTest;

TEST_F(SettingsCities, CityAndNoCityChangeTheSavedLabels)
{
    CityFiles files(cities, citiesData, countries);
    // Adds the test's own folders to each run, so that the command reads and saves there.
    auto settings = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--program-folder", programFolder, "--data-folder", data.root()});
        return runCommand(runSettingsCommand, args);
    };
    // Reads the saved file straight into the record. The record starts as zeros, so a missing file
    // shows up as no labels.
    auto saved = [&]() {
        ViewSettings record{};
        std::ifstream in(dataFile("Options0.dcf"), std::ios::binary);
        in.read(reinterpret_cast<char*>(&record), sizeof record);
        return record;
    };
    // The options act together in one run: --no-city empties the list first, then the cities are
    // added in the order given. The second Paris, in small letters, resolves to the same id 12 and
    // adds nothing.
    CommandRun r = settings({"--no-city", "--city", "Paris, France", "--city", "Noumea", "--city", "paris"});
    ASSERT_EQ(r.status, exitSuccess) << r.err;
    ViewSettings record = saved();
    EXPECT_EQ(record.citiesEnabled, 1);
    ASSERT_EQ(record.cityCount, 2);  // Paris once
    EXPECT_EQ(record.cityEntries[0] & 0xFFFF, 12u);
    EXPECT_EQ(record.cityEntries[1] & 0xFFFF, 14u);

    // With a name, --no-city takes out that label only, and Noumea moves up from entry 1 to entry
    // 0.
    ASSERT_EQ(settings({"--no-city", "Paris"}).status, exitSuccess);
    record = saved();
    ASSERT_EQ(record.cityCount, 1);
    EXPECT_EQ(record.cityEntries[0] & 0xFFFF, 14u);

    // Keeps the file's bytes from before the refused command, to show that an unknown city leaves
    // the saved settings untouched to the last byte.
    std::ifstream before(dataFile("Options0.dcf"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    r = settings({"--city", "Atlantis, France"});
    EXPECT_EQ(r.status, exitBadArguments);
    std::ifstream after(dataFile("Options0.dcf"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes);

    // Without a name, --no-city removes the remaining labels and switches the drawing of cities
    // off as well.
    ASSERT_EQ(settings({"--no-city"}).status, exitSuccess);
    record = saved();
    EXPECT_EQ(record.cityCount, 0);
    EXPECT_EQ(record.citiesEnabled, 0);
    resetViewCopies();
}

using RenderCities = FoldersTest;  // the command sets both folders; they are put back

TEST_F(RenderCities, LabelsTheNamedCitiesOrRefusesAnUnknownOne)
{
    CityFiles files(cities, citiesData, countries);
    // A grey 36 x 18 working map.
    std::string map(36 * 18 * 3, static_cast<char>(128));
    // The map ends in a 12-byte trailer of kind, width and height. Kind 1 goes with 3 bytes a
    // pixel, so 36 x 18 makes 1944 bytes of pixels and 1956 in all.
    const int32_t trailer[3] = {1, 36, 18};
    map.append(reinterpret_cast<const char*>(trailer), sizeof trailer);
    files.write("Grey.map", map);
    std::string output = dataFile("out.bmp");
    std::vector<std::string> common = {"--program-folder",
                                       programFolder,
                                       "--data-folder",
                                       data.root(),
                                       "--set",
                                       "mapName=Grey",
                                       "--set",
                                       "projection=1",
                                       "--size",
                                       "360x180",
                                       "--time",
                                       "2026-06-21T12:00:00Z",
                                       "--output",
                                       output};

    // Each run extends its own copy of the common arguments, so the three runs differ only in
    // their cities.
    std::vector<std::string> labelled = common;
    labelled.insert(labelled.end(), {"--city", "paris, FRANCE", "--city", "Noumea, France"});
    CommandRun run = runRender(labelled);
    ASSERT_EQ(run.status, exitSuccess) << run.err;
    int withLabels = arrowPixels(output, 360, 180);
    EXPECT_GT(withLabels, 20);  // two arrows

    std::vector<std::string> plain = common;
    ASSERT_EQ(runRender(plain).status, exitSuccess);
    // The same picture without cities has no pure red pixel, which shows that the red counted
    // above comes from the labels. A missing picture would give -1 and fail too.
    EXPECT_EQ(arrowPixels(output, 360, 180), 0);

    std::vector<std::string> unknown = common;
    // The first city is known, so this also shows that one unknown name is enough to refuse the
    // whole command.
    unknown.insert(unknown.end(), {"--city", "Paris, France", "--city", "Atlantis, France"});
    CommandRun refused = runRender(unknown);
    EXPECT_EQ(refused.status, exitBadArguments);
    EXPECT_NE(refused.err.find("Atlantis, France"), std::string::npos);
    // The first line break must be the last character. Empty text would pass as well, since npos
    // equals 0 - 1 in size_t, but the check above has ruled that out.
    EXPECT_EQ(refused.err.find('\n'), refused.err.size() - 1);  // one line
}

// Labels kept in the record (from a preset or --set) are drawn as --city
// labels are: the city files are read for them too.
TEST_F(RenderCities, LabelsHeldInTheRecordAreDrawnWithoutCity)
{
    CityFiles files(cities, citiesData, countries);
    std::string map(36 * 18 * 3, static_cast<char>(128));
    const int32_t trailer[3] = {1, 36, 18};
    map.append(reinterpret_cast<const char*>(trailer), sizeof trailer);
    files.write("Grey.map", map);
    // Keeps the folder's name before the next step overwrites programFolder; the command is given
    // it back below.
    std::string cityFolder = programFolder;
    // Forget the city files read so far, as a fresh start of the program has them.
    std::snprintf(programFolder, sizeof programFolder, "%s", data.root().c_str());
    prepareCityFiles();

    std::string output = dataFile("out.bmp");
    // The id 12 sits in the low 16 bits, the position 3 in bits 16 and 17, and the two switches in
    // bits 18 and 19: 12 + 196608 + 262144 + 524288 = 983052, passed on as decimal text.
    const uint32_t paris = 12 | (3u << 16) | (1u << 18) | (1u << 19);  // right bottom, name and time
    CommandRun run = runRender({"--program-folder",
                                cityFolder,
                                "--data-folder",
                                data.root(),
                                "--set",
                                "mapName=Grey",
                                "--set",
                                "projection=1",
                                "--set",
                                "citiesEnabled=1",
                                "--set",
                                "cityCount=1",
                                "--set",
                                "cityEntries=" + std::to_string(paris),
                                "--size",
                                "360x180",
                                "--time",
                                "2026-06-21T12:00:00Z",
                                "--output",
                                output});
    ASSERT_EQ(run.status, exitSuccess) << run.err;
    // One label is drawn here, so the limit is half of that for the two arrows in the test above.
    EXPECT_GT(arrowPixels(output, 360, 180), 10);
}

}  // namespace
