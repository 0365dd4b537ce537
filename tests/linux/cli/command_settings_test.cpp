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
        args.insert(args.end(), {"--program-folder", program.root(), "--data-folder", data.root()});
        return runCommand(command, std::move(args));
    }
    // The saved wallpaper view as the file holds it.
    ViewSettings savedWallpaper()
    {
        ViewSettings record{};
        std::vector<uint8_t> bytes = readBytes(dataFile("Options0.dcf"));
        EXPECT_EQ(bytes.size(), sizeof record);
        if (bytes.size() == sizeof record)
            std::memcpy(&record, bytes.data(), sizeof record);
        return record;
    }
};

TEST_F(SettingsCommand, UnknownPresetIsRefusedAndTheSavedViewStays)
{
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
    ViewSettings globe = screenSaverDefaults();
    EXPECT_EQ(savedWallpaper().projection, globe.projection);
    EXPECT_EQ(savedWallpaper().formatVersion, 3);

    // Two presets that differ only in case: the typed name must be exact.
    ViewSettings mine = wallpaperDefaults();
    mine.zoom = 3;
    writeBytes(dataFile("Mine.lmp"), &mine, sizeof mine);
    writeBytes(dataFile("MINE.lmp"), &mine, sizeof mine);
    EXPECT_EQ(run(runSettingsCommand, {"--preset", "mine"}).status, exitBadArguments);
    EXPECT_EQ(run(runSettingsCommand, {"--preset", "MINE"}).status, exitSuccess);
    EXPECT_EQ(savedWallpaper().zoom, 3);
}

TEST_F(SettingsCommand, AChangeSavesItsOwnViewAndNoOtherRecord)
{
    // Records as another command (the daemon's download, prefs) left them.
    std::vector<uint8_t> preferences(568, 7), state(2632, 9);
    writeBytes(dataFile("Preferences.dcf"), preferences.data(), preferences.size());
    writeBytes(dataFile("DynPrefs.dcf"), state.data(), state.size());
    ASSERT_EQ(run(runSettingsCommand, {"screensaver", "--set", "zoom=1.5"}).status, exitSuccess);
    EXPECT_EQ(readBytes(dataFile("Preferences.dcf")), preferences);
    EXPECT_EQ(readBytes(dataFile("DynPrefs.dcf")), state);
    EXPECT_FALSE(fileExists(dataFile("Options0.dcf").c_str()));
    EXPECT_EQ(readBytes(dataFile("Options1.dcf")).size(), sizeof(ViewSettings));
}

}  // namespace
