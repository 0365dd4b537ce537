// Sway's wallpaper on a private headless sway with two outputs: the outputs
// are found as the monitors, each output shows its own piece of a picture
// that spans them (compared pixel for pixel with a screenshot by grim), and
// "lumaterra wallpaper" renders at the outputs' size and sets the picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "linux/cli/arguments.h"
#include "linux/desktop/desktop_session.h"
#include "linux/desktop/desktop_wallpaper.h"
#include "mapdata/image_encode.h"
#include "tests/clouds/cloud_test_support.h"
#include "tests/linux/cli/command_run.h"
#include "tests/linux/desktop/private_sway.h"

namespace {

// An asymmetric 320 x 100 picture: a red left half, a green bottom band,
// a blue gradient across.
std::vector<uint8_t> spanningRows(uint8_t shade)
{
    // Three bytes a pixel without row padding: 320 * 100 * 3 = 96000 bytes.
    std::vector<uint8_t> rows(320 * 100 * 3);
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 320; x++) {
            uint8_t* p = &rows[(y * 320 + x) * 3];  // blue, green, red
            // With shades 10 and 90 the sum peaks at 90 + 319 / 4 = 169, so the byte does not
            // wrap.
            p[0] = static_cast<uint8_t>(shade + x / 4);
            p[1] = y >= 80 ? 200 : 0;
            // The red ends at x = 160, exactly where the second output begins, so swapped or
            // repeated pieces would not match.
            p[2] = x < 160 ? 220 : 0;
        }
    return rows;
}

// Swaps blue and red to match the byte order of the screenshot: a pixel kept as 10, 0, 220 becomes
// 220, 0, 10.
std::string asRgb(const std::vector<uint8_t>& bgr)
{
    std::string rgb;
    for (size_t i = 0; i < bgr.size(); i += 3) {
        rgb += static_cast<char>(bgr[i + 2]);
        rgb += static_cast<char>(bgr[i + 1]);
        rgb += static_cast<char>(bgr[i]);
    }
    return rgb;
}

// The screen once it shows the expected pixels (swaybg paints a moment after
// sway is told), or what it showed last.
std::string screenShowing(const PrivateSway& sway, const std::string& expected)
{
    std::string shown;
    // At most 200 tries, 50 ms apart, so a wrong picture ends the wait after some ten seconds and
    // the caller's comparison fails. An empty expectation returns at once without a screenshot.
    for (int k = 0; k < 200 && shown != expected; k++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shown = sway.screenRgb();
    }
    return shown;
}

class SwayHeadless : public FoldersTest {
protected:
    void SetUp() override
    {
        FoldersTest::SetUp();
        ASSERT_FALSE(sway.socket().empty()) << "headless sway did not start:\n" << sway.log();
        // Programs started by the test, such as swaymsg, inherit this variable and so reach the
        // private sway.
        setenv("SWAYSOCK", sway.socket().c_str(), 1);
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so a later test would otherwise inherit
        // the socket of a sway that is gone.
        unsetenv("SWAYSOCK");
        FoldersTest::TearDown();
    }
    // gtest builds a new fixture for each test, so an output added in one test is not there in the
    // next.
    PrivateSway sway;
};

TEST_F(SwayHeadless, EachOutputShowsItsPieceOfAPictureThatSpansThem)
{
    std::vector<Monitor> monitors = listMonitors(desktopSway, readSessionEnvironment());
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[0].name, "HEADLESS-1");
    EXPECT_EQ(monitors[1].name, "HEADLESS-2");
    EXPECT_EQ(monitors[0].x, 0);
    EXPECT_EQ(monitors[1].x, 160);
    for (const Monitor& m : monitors) {
        EXPECT_EQ(m.y, 0);
        EXPECT_EQ(m.width, 160);
        EXPECT_EQ(m.height, 100);
    }
    // Blue runs from 10 to 89 in the first round and from 90 to 169 in the second, so a picture
    // left from the first cannot pass for the second.
    for (uint8_t shade : {10, 90}) {
        std::vector<uint8_t> rows = spanningRows(shade);
        WallpaperPicture picture;
        picture.path = dataFile("Lumaterra-" + std::to_string(shade) + ".png");
        picture.width = 320;
        picture.height = 100;
        // Points into the vector, which must stay alive and unresized while the picture is in use.
        picture.rows = rows.data();
        picture.spansMonitors = true;
        picture.monitors = monitors;
        std::string problem;
        ASSERT_EQ(setDesktopWallpaper(desktopSway, picture, &problem), wallpaperSet) << problem;
        EXPECT_TRUE(screenShowing(sway, asRgb(rows)) == asRgb(rows)) << "shade " << static_cast<int>(shade);
        EXPECT_TRUE(fileExists(dataFile("Lumaterra-" + std::to_string(shade) + "-1.png").c_str()));
    }
}

// The red pixels of a screen (rows of red, green, blue).
int redPixels(const std::string& rgb)
{
    int count = 0;
    // Only the red half above the green band counts: 220 passes the first limit, while the band's
    // green of 200 fails the second. The casts matter because a signed char would hold 220 as a
    // negative number. An empty screen gives 0.
    for (size_t k = 0; k + 2 < rgb.size(); k += 3)
        count += static_cast<uint8_t>(rgb[k]) > 200 && static_cast<uint8_t>(rgb[k + 1]) < 50;
    return count;
}

TEST_F(SwayHeadless, AnOutputConnectedLaterShowsThePictureToo)
{
    // Listed before the third output exists, so the picture is set for two monitors only.
    std::vector<Monitor> monitors = listMonitors(desktopSway, readSessionEnvironment());
    std::vector<uint8_t> rows = spanningRows(10);
    WallpaperPicture picture;
    picture.path = dataFile("Lumaterra-5.png");
    picture.width = 320;
    picture.height = 100;
    picture.rows = rows.data();
    picture.spansMonitors = true;
    picture.monitors = monitors;
    std::vector<uint8_t> png;
    ASSERT_EQ(encodePngColor(rows.data(), 320, 100, 320 * 3, png), 0);
    writeBytes(picture.path, png.data(), png.size());
    std::string problem;
    ASSERT_EQ(setDesktopWallpaper(desktopSway, picture, &problem), wallpaperSet) << problem;
    ASSERT_EQ(runProgram({"swaymsg", "create_output"}), 0);
    std::string shown;
    // Any red pixel ends the wait, as the test does not fix how the picture is laid on the new
    // output.
    for (int k = 0; k < 200 && redPixels(shown) == 0; k++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shown = sway.screenRgb("HEADLESS-3");
    }
    EXPECT_GT(redPixels(shown), 0) << "the new output shows no part of the picture";
}

TEST_F(SwayHeadless, WallpaperCommandRendersAtTheOutputsSizeAndSetsIt)
{
    std::vector<uint8_t> world = rawMap(1, 36, 18, std::vector<uint8_t>(36 * 18 * 3, 128));
    writeBytes(programFile("Grey.map"), world.data(), world.size());
    // Saves the map choice in the data folder; the wallpaper command below must be given the same
    // two folders to find it.
    CommandRun settings = runCommand(runSettingsCommand, {"--set", "mapName=Grey", "--program-folder", program.root(),
                                                          "--data-folder", data.root()});
    ASSERT_EQ(settings.status, exitSuccess) << settings.err;
    CommandRun r = runCommand(runWallpaperCommand, {"--desktop", "sway", "--time", "2026-06-21T12:00:00Z",
                                                    "--program-folder", program.root(), "--data-folder", data.root()});
    ASSERT_EQ(r.status, exitSuccess) << r.err;
    // The number is the --time value in Unix seconds: 2026-06-21T12:00:00Z is 1782043200.
    std::string picture = data.root() + "/Lumaterra-1782043200.png";
    EXPECT_EQ(r.out, picture + " (320x100, 2 monitors, sway)\n");
    std::string expected;
    runProgram({"convert", picture, "-depth", "8", "rgb:-"}, &expected);
    // The exit status of convert is not checked, so this size check is what stops an empty result,
    // which would equal the empty screen returned by screenShowing.
    ASSERT_EQ(expected.size(), 320u * 100 * 3);
    EXPECT_TRUE(screenShowing(sway, expected) == expected);
}

}  // namespace
