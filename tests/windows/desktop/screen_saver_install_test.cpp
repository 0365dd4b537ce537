// Tests of the screen-saver installation under Wine: the user's screen saver
// and time-out kept in the backup files and given back, a foreign screen saver
// left in place, the time-out read back in whole minutes, and the module's
// "ScreenSaverActive" flag.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/windows/desktop/desktop_settings_fixture.h"

namespace {

class ScreenSaverInstall : public DesktopSettingsTest {
protected:
    int32_t backupTimeout()
    {
        std::vector<uint8_t> bytes = readBytes(file("BackupSSTimeout.dcf"));
        EXPECT_EQ(bytes.size(), 4u);
        int32_t seconds = -1;
        if (bytes.size() == 4)
            std::memcpy(&seconds, bytes.data(), 4);
        return seconds;
    }
    std::string backupPath() { return dataFileText(file("BackupSSPath.dcf")); }
};

TEST_F(ScreenSaverInstall, InstallKeepsTheUsersAndRestoreGivesItBack)
{
    putScreenSaver("C:\\windows\\system32\\Ribbons.scr", 420);
    EXPECT_FALSE(checkScreenSaver());
    // The text with its terminating zero, and the seconds.
    EXPECT_EQ(backupPath(), std::string("C:\\windows\\system32\\Ribbons.scr") + '\0');
    EXPECT_EQ(backupTimeout(), 420);

    viewCopies[screenSaverCopy].activateAfterMinutes = 3;
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, nullptr, SPIF_UPDATEINIFILE);
    applyScreenSaver(1);
    EXPECT_EQ(installedScreenSaver(), std::string(screenSaverModulePath));
    EXPECT_EQ(screenSaverTimeout(), 180u);
    EXPECT_TRUE(screenSaverIsActive());
    EXPECT_TRUE(checkScreenSaver());

    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, nullptr, SPIF_UPDATEINIFILE);
    applyScreenSaver(0);
    EXPECT_EQ(installedScreenSaver(), std::string("C:\\windows\\system32\\Ribbons.scr"));
    EXPECT_EQ(screenSaverTimeout(), 420u);
    EXPECT_TRUE(screenSaverIsActive());
}

// No entry at all: the backup is an empty text, and restoring writes an empty
// entry, sets the screen saver active and gives the time-out back.
TEST_F(ScreenSaverInstall, MissingEntryIsBackedUpAsEmptyText)
{
    putScreenSaver(std::nullopt, 240);
    ASSERT_FALSE(installedScreenSaver().has_value());
    EXPECT_FALSE(checkScreenSaver());
    EXPECT_EQ(backupPath(), std::string(1, '\0'));
    EXPECT_EQ(backupTimeout(), 240);

    viewCopies[screenSaverCopy].activateAfterMinutes = 10;
    applyScreenSaver(1);
    EXPECT_EQ(screenSaverTimeout(), 600u);
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, nullptr, SPIF_UPDATEINIFILE);
    applyScreenSaver(0);
    EXPECT_EQ(installedScreenSaver(), std::string());
    EXPECT_TRUE(screenSaverIsActive());
    EXPECT_EQ(screenSaverTimeout(), 240u);
}

// Another program put its screen saver in our place: restoring leaves it,
// and the backups now hold it and its time-out.
TEST_F(ScreenSaverInstall, RestoreOverForeignScreenSaverOnlyRefreshesBackups)
{
    putScreenSaver("C:\\Users.scr", 300);
    viewCopies[screenSaverCopy].activateAfterMinutes = 5;
    EXPECT_FALSE(checkScreenSaver());
    applyScreenSaver(1);
    putScreenSaver("D:\\Savers\\Aquarium.scr", 900);

    applyScreenSaver(0);
    EXPECT_EQ(installedScreenSaver(), std::string("D:\\Savers\\Aquarium.scr"));
    EXPECT_EQ(screenSaverTimeout(), 900u);
    EXPECT_EQ(backupPath(), std::string("D:\\Savers\\Aquarium.scr") + '\0');
    EXPECT_EQ(backupTimeout(), 900);
}

// Our module found installed (the letter case does not matter): the time-out
// becomes activateAfterMinutes in whole minutes, and no backup is written.
TEST_F(ScreenSaverInstall, InstalledModuleGivesTimeoutInWholeMinutes)
{
    struct Case {
        UINT seconds;
        int32_t minutes;
    };
    const Case cases[] = {{90, 1}, {59, 0}, {60, 1}, {119, 1}, {1200, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        putScreenSaver("c:\\windows\\lumate~1.scr", c.seconds);
        viewCopies[screenSaverCopy].activateAfterMinutes = -7;
        EXPECT_TRUE(checkScreenSaver());
        EXPECT_EQ(viewCopies[screenSaverCopy].activateAfterMinutes, c.minutes);
    }
    EXPECT_TRUE(readBytes(file("BackupSSPath.dcf")).empty());
    EXPECT_TRUE(readBytes(file("BackupSSTimeout.dcf")).empty());
}

// A 32-bit process on 64-bit Windows changes the setting for the session
// only; otherwise the user's profile is updated as well.
TEST_F(ScreenSaverInstall, ProfileIsUpdatedUnlessWow64)
{
    struct Case {
        int32_t wow64;
        int32_t minutes;
        bool profileUpdated;
    };
    const Case cases[] = {{0, 7, true}, {1, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wow64);
        putScreenSaver("C:\\Users.scr", 300);
        ASSERT_TRUE(readDesktopValue("ScreenSaveTimeOut"));
        ASSERT_EQ(readDesktopValue("ScreenSaveTimeOut")->text, "300");
        isWow64 = c.wow64;
        viewCopies[screenSaverCopy].activateAfterMinutes = c.minutes;
        applyScreenSaver(1);
        EXPECT_EQ(screenSaverTimeout(), static_cast<UINT>(c.minutes * 60));
        EXPECT_EQ(readDesktopValue("ScreenSaveTimeOut")->text,
                  c.profileUpdated ? std::to_string(c.minutes * 60) : "300");
    }
}

TEST_F(ScreenSaverInstall, ScreenSaverActiveFlagIsReadFromItsFile)
{
    EXPECT_EQ(readScreenSaverActive(), 0);
    const int32_t showing = 1;
    writeBytes(file("ScreenSaverActive.dcf"), &showing, 4);
    EXPECT_EQ(readScreenSaverActive(), 1);
    const uint8_t shortFile[2] = {0x02, 0x01};
    writeBytes(file("ScreenSaverActive.dcf"), shortFile, 2);
    EXPECT_EQ(readScreenSaverActive(), 0x0102);
    const int32_t ended = 0;
    writeBytes(file("ScreenSaverActive.dcf"), &ended, 4);
    EXPECT_EQ(readScreenSaverActive(), 0);
}

}  // namespace
