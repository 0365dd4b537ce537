// "lumaterra settings": a preset is found by its name (letter case aside,
// where that is unique) and an unknown one changes nothing; a change saves
// the one view it changed and leaves every other record as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "linux/cli/arguments.h"
#include "platform/file_ops.h"
#include "settings/view_settings.h"
#include "tests/file_bytes.h"
#include "tests/folders_fixture.h"
#include "tests/linux/cli/command_run.h"

namespace {

class SettingsCommand : public FoldersTest {
protected:
    void TearDown() override
    {
        resetViewCopies();
        FoldersTest::TearDown();
    }
    CommandRun run(CommandEntry command, std::vector<std::string> args)
    {
        // Added at the end, so that a view name such as "screensaver" stays the first argument.
        args.insert(args.end(), {"--program-folder", program.root(), "--data-folder", data.root()});
        return runCommand(command, std::move(args));
    }
    // The saved wallpaper view as the file holds it.
    ViewSettings savedWallpaper()
    {
        ViewSettings record{};
        std::vector<uint8_t> bytes = readBytes(dataFile("Options0.dcf"));
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. On a
        // wrong size the test is marked as failed and the caller gets a zeroed record, never a
        // partly filled one.
        EXPECT_EQ(bytes.size(), sizeof record);
        if (bytes.size() == sizeof record)
            std::memcpy(&record, bytes.data(), sizeof record);
        return record;
    }
};

TEST_F(SettingsCommand, UnknownPresetIsRefusedAndTheSavedViewStays)
{
    // Saves a view first, so there is a file with a value of its own to compare against after each
    // refusal.
    ASSERT_EQ(run(runSettingsCommand, {"--set", "zoom=2.5"}).status, exitSuccess);
    std::vector<uint8_t> before = readBytes(dataFile("Options0.dcf"));
    struct Case {
        CommandEntry command;
        const char* name;
    };
    const Case cases[] = {
        {runSettingsCommand, "Nope"},
        {runSettingsCommand, "Around the Equator"},  // a camera path, not a preset
        {runSettingsCommand, "Default"},             // a beginning is not a name
        {runRenderCommand, "Nope"},
    };
    // The render command is held to the same rule and the same message as settings, and prints
    // nothing to standard output.
    for (const Case& c : cases) {
        CommandRun r = run(c.command, {"--preset", c.name});
        EXPECT_EQ(r.status, exitBadArguments) << c.name;
        EXPECT_NE(r.err.find(std::string("no preset named \"") + c.name +
                             "\" (the presets: Default Globe View, Default Map View, Map Only)"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(readBytes(dataFile("Options0.dcf")), before) << c.name;
    }
}

TEST_F(SettingsCommand, PresetNameMatchesWithoutRegardToCaseWhereUnique)
{
    CommandRun r = run(runSettingsCommand, {"--preset", "default globe view"});
    ASSERT_EQ(r.status, exitSuccess) << r.err;
    // The preset is recognised by its projection, which must be that of the screen saver's
    // defaults.
    ViewSettings globe = screenSaverDefaults();
    EXPECT_EQ(savedWallpaper().projection, globe.projection);
    EXPECT_EQ(savedWallpaper().formatVersion, 3);

    // Two presets that differ only in case: the typed name must be exact.
    ViewSettings mine = wallpaperDefaults();
    // A zoom of 3 marks the view, so the last check can tell that a preset was really loaded.
    mine.zoom = 3;
    writeBytes(dataFile("Mine.lmp"), &mine, sizeof mine);
    writeBytes(dataFile("MINE.lmp"), &mine, sizeof mine);
    // "mine" matches both files when case is ignored and neither one exactly, so there is no way
    // to choose and it is refused. "MINE" equals one name exactly, and that settles it.
    EXPECT_EQ(run(runSettingsCommand, {"--preset", "mine"}).status, exitBadArguments);
    EXPECT_EQ(run(runSettingsCommand, {"--preset", "MINE"}).status, exitSuccess);
    EXPECT_EQ(savedWallpaper().zoom, 3);
}

TEST_F(SettingsCommand, AChangeSavesItsOwnViewAndNoOtherRecord)
{
    // Records as another command (the daemon's download, prefs) left them.
    std::vector<uint8_t> preferences(568, 7), state(2632, 9);
    // Each record is filled with one repeated byte, so a command that loaded and rewrote it with
    // values of its own would be noticed.
    writeBytes(dataFile("Preferences.dcf"), preferences.data(), preferences.size());
    writeBytes(dataFile("DynPrefs.dcf"), state.data(), state.size());
    ASSERT_EQ(run(runSettingsCommand, {"screensaver", "--set", "zoom=1.5"}).status, exitSuccess);
    EXPECT_EQ(readBytes(dataFile("Preferences.dcf")), preferences);
    EXPECT_EQ(readBytes(dataFile("DynPrefs.dcf")), state);
    // No wallpaper file may appear when the screen saver's view is the one changed.
    EXPECT_FALSE(fileExists(dataFile("Options0.dcf").c_str()));
    EXPECT_EQ(readBytes(dataFile("Options1.dcf")).size(), sizeof(ViewSettings));
}

TEST_F(SettingsCommand, NumbersShowAsTypedAndNonsenseIsRefusedWithTheChoices)
{
    CommandRun r = run(runSettingsCommand, {"--set", "zoom=0.4", "--set", "screenArea=0.1,0.2,0.9,0.75"});
    ASSERT_EQ(r.status, exitSuccess) << r.err;
    // 0.4 and 0.1 have no exact binary form, so printing all their digits would show something
    // like 0.40000000000000002. The output must give back the short text that was typed.
    EXPECT_NE(r.out.find("\nzoom=0.4\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nscreenArea=0.1,0.2,0.9,0.75\n"), std::string::npos) << r.out;

    std::vector<uint8_t> grey(36 * 18 * 3 + 12, 128);
    const int32_t trailer[3] = {1, 36, 18};
    // A raw map is its pixels followed by three 32-bit numbers, the last two being width and
    // height. Here 36 x 18 x 3 gives 1944 bytes of pixels, so the numbers start at offset 1944 and
    // the file has 1956 bytes.
    std::memcpy(&grey[36 * 18 * 3], trailer, sizeof trailer);
    writeBytes(programFile("Grey.map"), grey.data(), grey.size());
    writeBytes(programFile("Blue Marble.map"), grey.data(), grey.size());
    // Taken after the accepted change above, so each refusal is compared with a view that is
    // already saved.
    std::vector<uint8_t> before = readBytes(dataFile("Options0.dcf"));
    struct Case {
        const char* assignment;
        const char* message;
    };
    // The first area has left 0.9 beyond right 0.1. The second is in order from left to right, but
    // top and bottom are both 0.5, which shows that equal edges are refused too.
    const Case cases[] = {
        {"screenArea=0.9,0,0.1,1", "screenArea takes LEFT,TOP,RIGHT,BOTTOM with left < right and top < bottom"},
        {"screenArea=0,0.5,1,0.5", "screenArea takes LEFT,TOP,RIGHT,BOTTOM with left < right and top < bottom"},
        {"mapName=Atlas", "there is no map \"Atlas\" (the installed maps: Blue Marble, Grey)"},
        {"backgroundImagePath=/tmp/sky.png", "backgroundImagePath takes a BMP, JPEG (.jpg) or GIF picture, not "
                                             "\"/tmp/sky.png\" (convert \"/tmp/sky.png\" \"/tmp/sky.jpg\" makes one)"},
        {"backgroundImagePath=/no/such/sky.jpg", "there is no picture \"/no/such/sky.jpg\" for backgroundImagePath"},
    };
    for (const Case& c : cases) {
        CommandRun refused = run(runSettingsCommand, {"--set", c.assignment});
        EXPECT_EQ(refused.status, exitBadArguments) << c.assignment;
        EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
        EXPECT_EQ(readBytes(dataFile("Options0.dcf")), before) << c.assignment;
    }
    // A map from the list in the message is accepted, even with a space in its name.
    EXPECT_EQ(run(runSettingsCommand, {"--set", "mapName=Blue Marble"}).status, exitSuccess);
}

TEST_F(SettingsCommand, SavePresetKeepsTheViewUnderItsNameButNotUnderABuiltInOne)
{
    CommandRun r = run(runSettingsCommand, {"--set", "zoom=2.5", "--save-preset", "My View"});
    ASSERT_EQ(r.status, exitSuccess) << r.err;
    // Puts the saved view back to defaults, so the 2.5 found below can come from the preset alone.
    ASSERT_EQ(run(runSettingsCommand, {"--defaults"}).status, exitSuccess);
    ASSERT_EQ(run(runSettingsCommand, {"--preset", "my view"}).status, exitSuccess);
    EXPECT_EQ(savedWallpaper().zoom, 2.5);

    std::vector<uint8_t> before = readBytes(dataFile("Options0.dcf"));
    // In turn: a built-in name in other letter case, a name that leads out of the data folder, and
    // an empty one. The zoom in the same command must not be saved either, so the name has to be
    // checked before the view is written.
    for (const char* name : {"default map view", "../Elsewhere", ""}) {
        CommandRun refused = run(runSettingsCommand, {"--set", "zoom=4", "--save-preset", name});
        EXPECT_EQ(refused.status, exitBadArguments) << name;
        EXPECT_EQ(readBytes(dataFile("Options0.dcf")), before) << name;
    }
    EXPECT_FALSE(fileExists(data.path("../Elsewhere.lmp").c_str()));
}

TEST_F(SettingsCommand, RestoreSaysWhenThereIsNothingToGiveBack)
{
    const std::pair<const char*, const char*> cases[] = {
        {"gnome", "nothing to restore: Lumaterra has not replaced a wallpaper of yours from this data folder\n"},
        {"sway", "nothing to restore: sway keeps no wallpaper setting that Lumaterra can read back, so set your own "
                 "picture again in the desktop's settings\n"},
    };
    // Having nothing to restore is no failure: the status is success and the explanation goes to
    // standard output. Naming the desktop keeps the result independent of the session the tests
    // run in.
    for (const auto& [desktop, message] : cases) {
        CommandRun r = run(runWallpaperCommand, {"--restore", "--desktop", desktop});
        EXPECT_EQ(r.status, exitSuccess) << desktop;
        EXPECT_EQ(r.out, message);
    }
}

// A plain TEST without the fixture, since the list of fields needs no folders. Two of the expected
// texts span two lines and include the spacing, so they fix the column layout too.
TEST(FieldsCommand, SaysWhatTheChoicesMeanAndWhatLinuxDoesNotUse)
{
    CommandRun r = runCommand(runFieldsCommand, {});
    ASSERT_EQ(r.status, exitSuccess);
    for (const char* line :
         {"  projection                     whole number                 0..1\n"
          "                                   0 = globe, 1 = map\n",
          "left, top, right, bottom as fractions of the picture",
          "0 = no internet connection, 1 = download every downloadIntervalHours, 2 = manual",
          "  startWithWindows               whole number                 0..1\n"
          "                                   (used by the Windows program only; nothing on Linux)\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
}

// A value the next load would throw away is refused when it is typed, with
// its range, and nothing is saved.
TEST_F(SettingsCommand, AValueOutsideItsRangeIsRefusedWithTheRange)
{
    CommandRun r = runCommand(runSettingsCommand, {"--program-folder", program.root(), "--data-folder", data.root(),
                                                   "--set", "cameraPoints=0.5,1,1e300,10"});
    EXPECT_EQ(r.status, exitBadArguments);
    // The third of the four numbers, 1e300, is the one out of range. The message names that part
    // of the field but repeats the whole list as typed.
    EXPECT_NE(r.err.find("cameraPoints.zoom takes -21474836.48..21474836.48, not 0.5,1,1e300,10"), std::string::npos)
        << r.err;
    EXPECT_TRUE(readBytes(data.path("Options0.dcf")).empty());  // nothing saved
    r = runCommand(runSettingsCommand, {"--program-folder", program.root(), "--data-folder", data.root(), "--set",
                                        "activateAfterMinutes=5000"});
    // Zero is valid although it lies outside 1..1000, so the message has to mention it separately.
    EXPECT_NE(r.err.find("activateAfterMinutes takes 1..1000 or 0, not 5000"), std::string::npos) << r.err;
}

}  // namespace
