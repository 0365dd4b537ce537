// "lumaterra cities": countries, the cities of one country, and a folder
// without city files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "linux/cli/arguments.h"
#include "tests/cities/city_test_support.h"
#include "tests/linux/cli/command_run.h"

namespace {

// Runs the cities command against small city files and compares its output and exit status.
// Arguments go through runCities to runCommand, and each test works on its own folder, one filled
// by CityFiles and one left empty.
CommandRun runCities(std::vector<std::string> args)
{
    return runCommand(runCitiesCommand, std::move(args));
}

TEST(CitiesCommand, ListsCountriesAndTheCitiesOfOne)
{
    // France has two country records, 7 and 8, and Paris and Noumea belong to one each, so the
    // name must be listed once yet give both cities. Montreal is stored with the single byte e9
    // and must come out as the two bytes c3 a9.
    CityFiles files("12;Paris;7;2.35;48.85\n13;Montr\xe9"
                    "al;9;-73.6;45.5\n",
                    "14;Noumea;8;166.4;-22.3\n",
                    "7;France;1;1;L00003;L00010\n9;Canada;-5;1;200103;100111\n8;France;11;0\n");
    std::string folder = programFolder;
    CommandRun countries = runCities({"--program-folder", folder});
    EXPECT_EQ(countries.status, exitSuccess);
    EXPECT_EQ(countries.out, "France\nCanada\n");

    CommandRun france = runCities({"--country", "FRANCE", "--program-folder", folder});
    EXPECT_EQ(france.status, exitSuccess);
    EXPECT_EQ(france.out, "12 Paris\n14 Noumea\n");

    CommandRun canada = runCities({"--program-folder", folder, "--country", "Canada"});
    EXPECT_EQ(canada.out, "13 Montr\xc3\xa9"
                          "al\n");  // printed as UTF-8

    CommandRun unknown = runCities({"--program-folder", folder, "--country", "Atlantis"});
    EXPECT_EQ(unknown.status, exitFailure);
    EXPECT_NE(unknown.err.find("Atlantis"), std::string::npos);
}

TEST(CitiesCommand, FolderWithoutCityFilesAndBadArguments)
{
    TestFolder empty;
    CommandRun run = runCities({"--program-folder", empty.root()});
    EXPECT_EQ(run.status, exitFailure);
    EXPECT_NE(run.err.find("no city files"), std::string::npos);
    // A missing value and an unknown option are refused even though no folder is named.
    EXPECT_EQ(runCities({"--country"}).status, exitBadArguments);
    EXPECT_EQ(runCities({"--colour", "red"}).status, exitBadArguments);
}

}  // namespace
