// Tests of the command-line program's sub-commands, run in-process with
// their output captured.
#include "linux/cli/arguments.h"
#include "tests/file_bytes.h"
#include "tests/folders_fixture.h"
#include "tests/linux/cli/command_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "settings/view_settings.h"
#include "tests/test_folder.h"

namespace {

// Hands command entry points an argument list through runCommand and compares the status, out and
// err of the CommandRun that comes back. Bad arguments are tried from tables that pair entries
// with argument lists, so that the commands are held to the same exit status and the same wording.
// The view tests compare printed geometry with numbers that can be worked out by hand, with the
// time given so that the clock has no part in it. The render and extract tests first write a
// damaged file into a test folder, then look for the message that reports it.
TEST(SunCommand, PrintsTheSubsolarPointInDegrees)
{
    CommandRun r = runCommand(runSunCommand, {"--time", "2024-06-20T20:51:00Z"});
    EXPECT_EQ(r.status, exitSuccess);
    // 20:51 UTC is 8.85 hours after noon, and 15 degrees an hour makes that 132.75 degrees west;
    // the equation of time shifts it by less than half a degree. A result of 0 from rfind at
    // position 0 means that the output starts with this text.
    EXPECT_EQ(r.out.rfind("longitude=-132.", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(" latitude=23.43"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.back(), '\n');
}

// args must hold at least one string, because the test prints args[0] when a status is wrong.
struct BadArgumentCase {
    CommandEntry command;
    std::vector<std::string> args;
};

TEST(Commands, BadArgumentsExitWithTwoAndOneLine)
{
    // The cases are wrong in different ways: dates that do not exist (month 13, 29 February of
    // 2023, which is no leap year), an option without its value, an unknown field, a number out of
    // range, and a word that belongs to no option.
    const BadArgumentCase cases[] = {
        {runSunCommand, {"--time", "2024-13-01T00:00:00Z"}},
        {runSunCommand, {"--time", "2023-02-29T00:00:00Z"}},
        {runSunCommand, {"--time", "yesterday"}},
        {runSunCommand, {"--time"}},
        {runSunCommand, {"--bogus"}},
        {runViewCommand, {"--defaults", "desk"}},
        {runViewCommand, {"--set", "zoom"}},
        {runViewCommand, {"--set", "nosuch=1"}},
        {runViewCommand, {"--set", "projection=9999"}},
        {runViewCommand, {"--size", "0x100"}},
        {runViewCommand, {"--map-size", "100"}},
        {runViewCommand, {"extra"}},
        {runRenderCommand, {"--size", "16385x100"}},
        {runRenderCommand, {"--size", "100x100000"}},
        {runRenderCommand, {"--threads", "0"}},
        {runRenderCommand, {"--threads", "many"}},
    };
    for (const BadArgumentCase& c : cases) {
        CommandRun r = runCommand(c.command, c.args);
        EXPECT_EQ(r.status, exitBadArguments) << c.args[0];
        EXPECT_EQ(r.out, "");
        // Counting the newlines holds the message to one line without fixing its words; the next
        // test compares those.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// Crosses the table of commands with the table of bad arguments and compares the whole of the
// error text, so a command that words a shared option differently fails under its own name.
TEST(Commands, SharedOptionsAreRefusedInTheSameWordsByEveryCommand)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;  // after "lumaterra <command>: "
    };
    const Case cases[] = {
        {{"--size", "0x100"}, "--size takes WxH, not \"0x100\"\n"},
        {{"--time", "noon"}, "--time takes YYYY-MM-DDTHH:MM:SSZ, not \"noon\"\n"},
        {{"--desktop", "windows"}, "--desktop takes gnome, kde, xfce, cinnamon, mate, sway, x11, not \"windows\"\n"},
        {{"--monitors", "both"}, "--monitors takes span or each, not \"both\"\n"},
        {{"--bogus"}, "unknown or incomplete argument \"--bogus\" (see --help)\n"},
        {{"--data-folder"}, "unknown or incomplete argument \"--data-folder\" (see --help)\n"},
    };
    struct Taker {
        const char* name;
        CommandEntry command;
        std::vector<std::string> takes;  // the shared options it takes
    };
    const Taker takers[] = {
        {"wallpaper", runWallpaperCommand, {"--size", "--time", "--desktop", "--monitors", "--data-folder"}},
        {"daemon", runDaemonCommand, {"--size", "--desktop", "--monitors", "--data-folder"}},
        {"render", runRenderCommand, {"--size", "--time", "--data-folder"}},
        {"view", runViewCommand, {"--size", "--time"}},
        {"sun", runSunCommand, {"--time"}},
        {"settings", runSettingsCommand, {"--data-folder"}},
        {"extract", runExtractCommand, {"--data-folder"}},
    };
    for (const Taker& t : takers)
        for (const Case& c : cases) {
            bool taken = std::find(t.takes.begin(), t.takes.end(), c.args[0]) != t.takes.end();
            // A bad value gets its own message only from a command that takes the option, so sun
            // skips "--size 0x100". A case of one argument runs for all commands: "--data-folder"
            // without a value is refused in the same words whether it is incomplete or unknown.
            if (!taken && c.args.size() > 1)
                continue;  // an option the command does not take: refused as unknown, tried below
            CommandRun r = runCommand(t.command, c.args);
            EXPECT_EQ(r.status, exitBadArguments) << t.name << " " << c.args[0];
            EXPECT_EQ(r.err, std::string("lumaterra ") + t.name + ": " + c.message) << t.name;
        }
    CommandRun r = runCommand(runSunCommand, {"--size", "10x10"});
    EXPECT_EQ(r.err, "lumaterra sun: unknown or incomplete argument \"--size\" (see --help)\n");
}

TEST(Commands, HelpGoesToStandardOutput)
{
    // The braced list deduces to function pointers, so the entries in it must have one signature.
    for (auto command : {runSunCommand, runViewCommand, runRenderCommand}) {
        CommandRun r = runCommand(command, {"--help"});
        EXPECT_EQ(r.status, exitSuccess);
        EXPECT_EQ(r.out.rfind("usage: lumaterra ", 0), 0u);
    }
    // The limit in the help text agrees with the refusal of 16385x100 above, which is one pixel
    // too wide.
    CommandRun r = runCommand(runRenderCommand, {"--help"});
    EXPECT_NE(r.out.find("at most 16384 pixels each way"), std::string::npos) << r.out;
}

// The numbers follow from an area of 1920x1080 and a map of 4320x2160: 1920 / 4320 is the zoom
// 0.444444, the earth is 2160 * 0.444444 = 960 pixels high, and half of the 120 left over puts its
// top at 60.
TEST(ViewCommand, DefaultWallpaperGeometry)
{
    CommandRun r = runCommand(runViewCommand, {"--time", "2024-06-20T20:51:00Z"});
    EXPECT_EQ(r.status, exitSuccess) << r.err;
    EXPECT_EQ(r.out, "zoom=0.444444\nviewLatitude=0.000000\nviewLongitude=0.000000\n"
                     "sourceRect=0,0,4319,2159\nearthRect=0,60,1919,1020\nareaRect=0,0,1919,1079\n");
}

TEST(ViewCommand, SetFieldsSizesAndDefaults)
{
    CommandRun r = runCommand(runViewCommand, {"--set", "projection=0", "--set", "screenArea=0,0,0.5,1", "--size",
                                               "1000x500", "--defaults", "preview"});
    EXPECT_EQ(r.status, exitSuccess) << r.err;
    // Half the width of 1000x500 leaves an area of 500x500, whose last column and row are 499.
    EXPECT_NE(r.out.find("areaRect=0,0,499,499\n"), std::string::npos) << r.out;
    // The preview template has no atmosphere: the disc fills the area's smaller side.
    EXPECT_NE(r.out.find("earthRect=0,0,500,500\n"), std::string::npos) << r.out;

    r = runCommand(runViewCommand,
                   {"--defaults", "screensaver", "--map-size", "2160x1080", "--time", "2024-06-20T20:51:00Z"});
    EXPECT_EQ(r.status, exitSuccess) << r.err;
    // The view command prints radians: 23.44 degrees, the sun's latitude at this moment, is 0.409.
    EXPECT_NE(r.out.find("viewLatitude=0.409"), std::string::npos) << r.out;
}

// A preset shared by someone else that holds values no dialog can set ends
// the command at once with a message, before any render.
TEST(RenderCommand, DamagedPresetIsRefusedWithAClearMessage)
{
    TestFolder folder;
    ViewSettings damaged = wallpaperDefaults();
    damaged.viewpointX = -1.9e6;
    damaged.sunViewLongitudeOffset = std::nan("");
    std::string preset = folder.path("Shared.lmp");
    // The preset is the bare bytes of the record, so its size is right and the two bad values are
    // what is left to refuse.
    writeBytes(preset, &damaged, sizeof damaged);
    CommandRun r = runCommand(runRenderCommand, {"--preset", preset, "--output", folder.path("out.bmp"),
                                                 "--program-folder", folder.root(), "--data-folder", folder.root()});
    EXPECT_EQ(r.status, exitBadArguments);
    EXPECT_NE(r.err.find("is damaged"), std::string::npos) << r.err;
}

using ExtractCommand = FoldersTest;

TEST_F(ExtractCommand, ADamagedContainerIsNamedInOneLineAndKept)
{
    // The container is 3000 equal bytes, kept in junk so that the file can be compared with them
    // after the failed run.
    std::vector<uint8_t> junk(3000, 0x5A);
    writeBytes(programFile("Bad map.lmd"), junk.data(), junk.size());
    CommandRun r = runCommand(runExtractCommand, {"--program-folder", program.root(), "--data-folder", data.root()});
    EXPECT_EQ(r.status, exitFailure);
    EXPECT_NE(r.err.find("the map container " + programFile("Bad map.lmd") + " cannot be unpacked (it is damaged"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(readBytes(programFile("Bad map.lmd")), junk);
    EXPECT_EQ(r.err.find("reinstall"), std::string::npos);
}

}  // namespace
