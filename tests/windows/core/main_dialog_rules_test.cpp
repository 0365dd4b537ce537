// The main dialog's computations without a window: the zoom slider both
// ways, the viewpoint text both ways, which copies changed, the preferences
// that change every picture, and the screen-area selector's box.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "settings/preferences.h"
#include "settings/view_settings.h"
#include "windows/core/main_dialog_rules.h"

namespace {

constexpr double pi = std::numbers::pi;

// Degrees north of the equator for a viewpoint's y, which runs downwards from the north pole: 0
// gives 90, 0.5 gives 0 and 1 gives -90, so the south is negative.
double latitudeOf(double viewpointY)
{
    return (pi / 2 - viewpointY * pi) * 180 / pi;
}
// Degrees east for a viewpoint's x, which runs from the western edge of the map to the eastern: 0
// gives -180, 0.5 gives 0 and 1 gives 180.
double longitudeOf(double viewpointX)
{
    return (viewpointX * 2 * pi - pi) * 180 / pi;
}

TEST(ZoomSlider, PositionsAndZoomsMeetAtTheEndsAndTheMiddle)
{
    struct Case {
        int32_t position;
        double zoom;
        int32_t percent;
    };
    // The scale is two straight pieces that meet at position 500. The lower one spreads 0.01 to 1
    // over 500 steps, so 250 is 0.01 + 0.99 / 2 = 0.505; the upper one spreads 1 to 5, so 625 is 1
    // + 4 * 125 / 500 = 2. The percentage drops the half of 50.5.
    const Case cases[] = {
        {0, 0.01, 1}, {250, 0.505, 50}, {500, 1.0, 100}, {625, 2.0, 200}, {750, 3.0, 300}, {1000, 5.0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_NEAR(sliderToZoom(c.position), c.zoom, 1e-12);
        EXPECT_EQ(zoomToSlider(c.zoom), c.position);
        EXPECT_EQ(zoomPercent(sliderToZoom(c.position)), c.percent);
    }
}

// A step is 0.00198 of zoom in the lower half and 0.008 in the upper, less than one percent in
// both. Neighbouring positions can therefore share a percentage, and the way back has to start
// from the unrounded zoom.
TEST(ZoomSlider, EveryPositionComesBackFromItsZoom)
{
    for (int32_t p = 0; p <= zoomSliderMaximum; p++)
        ASSERT_EQ(zoomToSlider(sliderToZoom(p)), p) << p;
}

// In binary 0.29 * 100 comes out just under 29 and 0.57 * 100 just under 57, so a bare cast would
// give 28 and 56. The correction must stay tiny, because 99.9 still has to become 99. Negative
// fractions go towards zero: -12.5 becomes -12.
TEST(ZoomSlider, PercentTruncatesWithoutLosingAStepToRounding)
{
    EXPECT_EQ(zoomPercent(0.29), 29);
    EXPECT_EQ(zoomPercent(0.999), 99);
    EXPECT_EQ(fractionPercent(-0.125), -12);
    EXPECT_EQ(fractionPercent(0.57), 57);
}

TEST(ViewpointText, WritesDegreesWithHemispheres)
{
    struct Case {
        double x, y;
        const char* text;
    };
    // The second x is longitudeOf turned round for 40 degrees west, 140 / 360 of the map's width.
    // Zero is written as N and E, and the two ends of the map keep different letters although both
    // are the 180th meridian.
    const Case cases[] = {
        {0.5, 0.5, "0.00\xB0 N   0.00\xB0 E"},
        {(pi - 40 * pi / 180) / (2 * pi), 0.5 + 12.5 / 180, "12.50\xB0 S   40.00\xB0 W"},
        {1.0, 0.0, "90.00\xB0 N   180.00\xB0 E"},
        {0.0, 1.0, "90.00\xB0 S   180.00\xB0 W"},
    };
    for (const Case& c : cases) {
        char text[32];
        formatViewpointText(c.x, c.y, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(ViewpointText, ReadsTheFormsAUserTypes)
{
    struct Case {
        const char* text;
        double latitude, longitude;
    };
    // Latitudes stop at 90 and longitudes at 180, a decimal comma reads like a point, and the
    // letter may stand before or after its number. A number left out counts as 0.
    const Case cases[] = {
        {"12.5 S 40 W", -12.5, -40},
        {"100 N 200 E", 90, 180},
        {"100 S 200 W", -90, -180},
        {"48,85 N   2,35 E", 48.85, 2.35},
        {"N 35.7 E 139.7", 35.7, 139.7},
        {"-33.9 S, 151.2 E", -33.9, 151.2},  // the sign is the letter's; the minus is skipped
        {"51.5", 51.5, 0},
        {"", 0, 0},
        {"12 s 40 w", 12, 40},  // only capitals name a hemisphere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting values off the map: an output that the parser left alone would read as latitude
        // 270 and fail.
        double x = -1, y = -1;
        parseViewpointText(c.text, &x, &y);
        EXPECT_NEAR(latitudeOf(y), c.latitude, 1e-9);
        EXPECT_NEAR(longitudeOf(x), c.longitude, 1e-9);
    }
}

TEST(ViewpointText, WrittenTextReadsBackToThePoint)
{
    // The text has two decimals, so up to 0.005 degrees are lost. The tolerance is 0.01 degrees,
    // divided by 360 for x and by 180 for y because those are the degrees the range 0 to 1 covers.
    for (double x : {0.0, 0.13, 0.5, 0.77, 1.0})
        for (double y : {0.0, 0.31, 0.5, 0.9, 1.0}) {
            char text[32];
            formatViewpointText(x, y, text, sizeof text);
            double rx = -1, ry = -1;
            parseViewpointText(text, &rx, &ry);
            EXPECT_NEAR(rx, x, 0.01 / 360) << text;
            EXPECT_NEAR(ry, y, 0.01 / 180) << text;
        }
}

TEST(CompareViewCopies, TellsWhichCopiesChangedIgnoringActiveAndRenderTime)
{
    ViewSettings snapshot[2] = {wallpaperDefaults(), screenSaverDefaults()};
    struct Case {
        const char* what;
        void (*change)(ViewSettings copies[2]);
        int32_t which;
    };
    // The result is -1 for no change, 0 for the wallpaper, 1 for the screen saver and 2 for both.
    // Flipping a bit makes a difference whatever the default holds; the last row touches just the
    // top byte of a colour, which a comparison that stops short would miss.
    const Case cases[] = {
        {"nothing", [](ViewSettings*) {}, -1},
        {"active and render times",
         [](ViewSettings* c) {
             c[0].active ^= 1;
             c[1].active ^= 1;
             c[0].lastRenderTime += 99;
             c[1].lastRenderTime += 7;
         },
         -1},
        {"wallpaper zoom", [](ViewSettings* c) { c[0].zoom *= 2; }, 0},
        {"screen-saver map", [](ViewSettings* c) { c[1].mapName[0] ^= 1; }, 1},
        {"both",
         [](ViewSettings* c) {
             c[0].viewMode = 3;
             c[1].cloudsEnabled ^= 1;
         },
         2},
        {"last byte", [](ViewSettings* c) { c[1].atmosphereInnerColor ^= 0x01000000; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewSettings current[2] = {snapshot[0], snapshot[1]};
        c.change(current);
        EXPECT_EQ(compareViewCopies(current, snapshot), c.which);
    }
}

TEST(PrefsAffectRendering, OnlyTheFourPictureFieldsCount)
{
    const Preferences base = preferenceDefaults();
    struct Case {
        const char* what;
        void (*change)(Preferences& p);
        bool affects;
    };
    // The cloud data mode steps round modulo 3, so it always changes and stays between 0 and 2.
    const Case cases[] = {
        {"nothing", [](Preferences&) {}, false},
        {"time bias", [](Preferences& p) { p.timeBiasMinutes += 5; }, true},
        {"terminator shift", [](Preferences& p) { p.terminatorShiftMinutes -= 3; }, true},
        {"cloud type", [](Preferences& p) { p.cloudType ^= 1; }, true},
        {"cloud data mode", [](Preferences& p) { p.cloudDataMode = (p.cloudDataMode + 1) % 3; }, true},
        {"tray icon", [](Preferences& p) { p.showTrayIcon ^= 1; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Preferences changed = base;
        c.change(changed);
        EXPECT_EQ(prefsAffectRendering(base, changed), c.affects);
    }
}

TEST(ScreenAreaBox, FitsTheScreenRatioCentredInTheFrame)
{
    struct Case {
        int32_t left, top, right, bottom, screenWidth, screenHeight;
        PixelBox box;
    };
    // The last row shows the margin: a frame of 107 x 57 leaves 100 x 50, starting 3 pixels in. In
    // the second row 300 x 200 are left; 300 * 1080 / 1920 is 168.75, cut to 168, and the top is
    // 20 + 3 + (200 - 168) / 2 = 39.
    const Case cases[] = {
        {10, 20, 317, 227, 1280, 1024, {38, 23, 250, 200}},  // taller screen: narrower, centred
        {10, 20, 317, 227, 1920, 1080, {13, 39, 300, 168}},  // wider screen: lower, centred
        {0, 0, 107, 57, 2, 1, {3, 3, 100, 50}},              // the frame's own ratio
    };
    for (const Case& c : cases) {
        PixelBox box = fitScreenAreaBox(c.left, c.top, c.right, c.bottom, c.screenWidth, c.screenHeight);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.width, c.box.width);
        EXPECT_EQ(box.height, c.box.height);
    }
}

}  // namespace
