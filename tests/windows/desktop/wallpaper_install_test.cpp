// Tests of the wallpaper installation under Wine: the user's wallpaper kept
// in "BackupWPPath" (its style and tiling in "BackupWPStyle") and given back, nothing done before a first install, long
// and short path forms compared alike, a foreign wallpaper noticed, and one
// tiled picture over a virtual screen that begins left of or above the primary.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/windows/desktop/desktop_settings_fixture.h"

namespace {

class WallpaperInstall : public DesktopSettingsTest {
protected:
    std::string backupPath() { return dataFileText(file("BackupWPPath.dcf")); }
};

TEST_F(WallpaperInstall, RestoreBeforeAnyInstallChangesNothing)
{
    putWallpaper("C:\\windows\\Users Own.bmp");
    writeDesktopValue("WallpaperOriginX", StoredString{REG_SZ, 0, "17"});
    const char otherBackup[] = "C:\\windows\\Older.bmp";
    writeBytes(file("BackupWPPath.dcf"), otherBackup, sizeof otherBackup);

    EXPECT_EQ(applyWallpaper(0), 0);
    EXPECT_EQ(installedWallpaper(), "C:\\windows\\Users Own.bmp");
    ASSERT_TRUE(readDesktopValue("WallpaperOriginX"));
    EXPECT_EQ(readDesktopValue("WallpaperOriginX")->text, "17");
    EXPECT_EQ(wallpaperInstalled, 0);
}

TEST_F(WallpaperInstall, InstallThenRestorePutsBackTheBackup)
{
    putWallpaper("C:\\windows\\Holiday Beach.bmp");
    viewCopies[wallpaperCopy].active = 1;
    // Not ours, but ours is wanted: the user's is kept and ours goes over it.
    EXPECT_TRUE(checkWallpaper());
    EXPECT_EQ(backupPath(), std::string("C:\\windows\\Holiday Beach.bmp") + '\0');

    EXPECT_EQ(applyWallpaper(1), 0);
    EXPECT_EQ(wallpaperInstalled, 1);
    EXPECT_EQ(installedWallpaper(), std::string(wallpaperImagePath));
    EXPECT_TRUE(checkWallpaper());

    EXPECT_EQ(applyWallpaper(0), 0);
    EXPECT_EQ(wallpaperInstalled, 0);
    EXPECT_EQ(installedWallpaper(), "C:\\windows\\Holiday Beach.bmp");
}

// A foreign wallpaper is always backed up; whether ours goes back over it
// depends on the user's two settings.
TEST_F(WallpaperInstall, ForeignWallpaperIsBackedUpAndAnsweredBySettings)
{
    struct Case {
        uint8_t disableIfChanged;
        uint8_t active;
        bool installAgain;
    };
    const Case cases[] = {{0, 1, true}, {0, 0, false}, {1, 1, false}, {1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "disable " << int(c.disableIfChanged) << " active " << int(c.active));
        std::remove(file("BackupWPPath.dcf").c_str());
        putWallpaper("C:\\Foreign.bmp");
        preferences.disableWallpaperIfChanged = c.disableIfChanged;
        viewCopies[wallpaperCopy].active = c.active;
        EXPECT_EQ(checkWallpaper(), c.installAgain);
        EXPECT_EQ(backupPath(), std::string("C:\\Foreign.bmp") + '\0');
    }
}

// Our path and the one in WIN.INI name the same file in long or short form,
// in any letter case: that is our wallpaper, and no backup is written.
TEST_F(WallpaperInstall, LongAndShortFormsCompareEqualInAnyCase)
{
    std::string longPath = existingFile("Lumaterra Earth Picture.bmp");
    char shortPath[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameA(longPath.c_str(), shortPath, MAX_PATH), 0u);
    ASSERT_STRCASENE(shortPath, longPath.c_str()) << "the file system gives no short form";
    auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    auto upper = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    struct Case {
        std::string ours;
        std::string found;
    };
    const Case cases[] = {{shortPath, longPath},
                          {longPath, shortPath},
                          {lower(shortPath), upper(longPath)},
                          {upper(longPath), lower(longPath)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ours + " / " + c.found);
        std::snprintf(wallpaperImagePath, maxPathLength, "%s", c.ours.c_str());
        putWallpaper(c.found);
        preferences.disableWallpaperIfChanged = 1;
        EXPECT_TRUE(checkWallpaper());
    }
    EXPECT_TRUE(readBytes(file("BackupWPPath.dcf")).empty());
}

struct VirtualScreenOrigin {
    int32_t left;
    int32_t top;
};
VirtualScreenOrigin testOrigin;

int32_t testSystemMetric(int32_t index)
{
    if (index == SM_XVIRTUALSCREEN)
        return testOrigin.left;
    if (index == SM_YVIRTUALSCREEN)
        return testOrigin.top;
    return GetSystemMetrics(index);
}

void expectDesktopValue(const char* name, const std::string& text)
{
    SCOPED_TRACE(name);
    std::optional<StoredString> value = readDesktopValue(name);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(value->text, text);
    EXPECT_EQ(value->byteCount, text.size() + 1);
}

// With several monitors one tile starts at the virtual screen's corner, which
// lies left of or above the primary monitor when one is there; restoring
// removes the origin and gives the user's style and tiling back, also when
// the user had none.
TEST_F(WallpaperInstall, MultiMonitorTilesFromVirtualScreenOrigin)
{
    struct Case {
        VirtualScreenOrigin origin;
        const char* style;  // the user's, nullptr for none
        const char* tile;
    };
    const Case cases[] = {
        {{-1280, 0}, "2", "0"}, {{0, -1024}, "10", "0"}, {{-1920, -120}, nullptr, nullptr}, {{0, 0}, "0", "1"}};
    preferences.multiMonitor = 1;
    desktopSystemMetric = testSystemMetric;
    auto stored = [](const char* text) {
        return text ? std::optional<StoredString>(StoredString{REG_SZ, 0, text}) : std::nullopt;
    };
    for (const Case& c : cases) {
        const VirtualScreenOrigin& origin = c.origin;
        SCOPED_TRACE(testing::Message() << origin.left << "," << origin.top);
        testOrigin = origin;
        putWallpaper("C:\\windows\\Mine.bmp");
        writeDesktopValue("WallpaperStyle", stored(c.style));
        writeDesktopValue("TileWallpaper", stored(c.tile));
        viewCopies[wallpaperCopy].active = 1;
        ASSERT_TRUE(checkWallpaper());

        EXPECT_EQ(applyWallpaper(1), 0);
        expectDesktopValue("Wallpaper", wallpaperImagePath);
        expectDesktopValue("WallpaperStyle", "0");
        expectDesktopValue("TileWallpaper", "1");
        expectDesktopValue("WallpaperOriginX", std::to_string(origin.left));
        expectDesktopValue("WallpaperOriginY", std::to_string(origin.top));
        // The system took the wallpaper from the values just written.
        EXPECT_EQ(installedWallpaper(), std::string(wallpaperImagePath));

        EXPECT_EQ(applyWallpaper(0), 0);
        EXPECT_FALSE(readDesktopValue("WallpaperOriginX").has_value());
        EXPECT_FALSE(readDesktopValue("WallpaperOriginY").has_value());
        if (c.style)
            expectDesktopValue("WallpaperStyle", c.style);
        else
            EXPECT_FALSE(readDesktopValue("WallpaperStyle").has_value());
        if (c.tile)
            expectDesktopValue("TileWallpaper", c.tile);
        else
            EXPECT_FALSE(readDesktopValue("TileWallpaper").has_value());
        EXPECT_EQ(installedWallpaper(), "C:\\windows\\Mine.bmp");
    }
}

// The real display: a single screen whose corner is the primary's.
TEST_F(WallpaperInstall, MultiMonitorOnThisDisplayStartsAtItsCorner)
{
    preferences.multiMonitor = 1;
    wallpaperInstalled = 0;
    EXPECT_EQ(applyWallpaper(1), 0);
    expectDesktopValue("WallpaperOriginX", std::to_string(GetSystemMetrics(SM_XVIRTUALSCREEN)));
    expectDesktopValue("WallpaperOriginY", std::to_string(GetSystemMetrics(SM_YVIRTUALSCREEN)));
}

}  // namespace
