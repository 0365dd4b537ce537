// Tests of view setup and the two projections.
#include "render/view_setup.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/solar_position.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// Returns a changed copy, because prepareView writes its results into the record it is given and
// the tests must not share one.
ViewSettings outputOf(const ViewSettings& defaults, int width, int height)
{
    ViewSettings s = defaults;
    s.outputWidth = width;
    s.outputHeight = height;
    return s;
}

// Right and bottom are inclusive, so an output 1920 pixels wide ends at 1919. EXPECT rather than
// ASSERT reports every side that differs, but at the lines of this helper and not at the caller's.
void expectRect(const Rect32& r, int left, int top, int right, int bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST(PrepareView, DefaultWallpaperMapIsCentredVerticallyOnAWideScreen)
{
    ViewSettings s = outputOf(wallpaperDefaults(), 1920, 1080);
    prepareView(s);
    // The zoom of the defaults is replaced by the one at which the map's 4320 columns fill the
    // 1920 of the screen.
    EXPECT_NEAR(s.zoom, 1920.0 / 4320.0, 1e-12);
    expectRect(s.sourceRect, 0, 0, 4319, 2159);
    // At that zoom the 2160 map rows take 960 screen rows, and half of the remaining 1080 - 960 =
    // 120 gives the top of 60.
    expectRect(s.earthRect, 0, 60, 1919, 1020);
    expectRect(s.areaRect, 0, 0, 1919, 1079);
}

TEST(PrepareView, GlobeIsRaisedToTheSmallerSideLeavingRoomForTheHalo)
{
    ViewSettings s = outputOf(wallpaperDefaults(), 1920, 1080);
    s.projection = projectionGlobe;
    s.atmosphereEnabled = 1;
    s.atmosphereThickness = 40;
    prepareView(s);
    // The disc measures 1477 - 441 = 1057 - 21 = 1036 in both directions. Its left margin exceeds
    // the top one by 420, half of 1920 - 1080, which centres it on the wide screen.
    expectRect(s.earthRect, 441, 21, 1477, 1057);
    EXPECT_DOUBLE_EQ(s.zoom, 0.01);  // the globe keeps its zoom; the disc is raised instead
}

TEST(PrepareView, GlobeFromTheSunLooksAtTheSubsolarPointPlusOffsets)
{
    ViewSettings s = outputOf(screenSaverDefaults(), 800, 600);
    fillRenderTimeFrom(s, preferenceDefaults(), 1718916660);  // 2024-06-20 20:51 UTC
    prepareView(s);
    SubsolarPoint sun = solarPosition(s.renderTime);
    // The test sets no offset itself, yet expects a quarter turn in longitude and none in
    // latitude. At 20:51 UTC the Sun stands near 133 W, so the sum of about 43 W needs no wrapping
    // at the date line.
    EXPECT_DOUBLE_EQ(s.viewLongitude, sun.longitude + pi / 2);
    EXPECT_DOUBLE_EQ(s.viewLatitude, sun.latitude);
}

// The fractions select column 0.75 * 4320 = 3240 and row 0.25 * 2160 = 540. Both are whole
// numbers, so cutting to a whole pixel loses nothing and the narrow tolerance holds: -pi + 0.75 *
// 2 pi = pi / 2, and pi / 2 - 0.25 * pi = pi / 4.
TEST(PrepareView, GlobeViewpointUsesTheWholeMapPixel)
{
    ViewSettings s = outputOf(wallpaperDefaults(), 800, 600);
    s.projection = projectionGlobe;
    s.viewpointX = 0.75;
    s.viewpointY = 0.25;
    prepareView(s);
    EXPECT_NEAR(s.viewLongitude, pi / 2, 1e-12);
    EXPECT_NEAR(s.viewLatitude, pi / 4, 1e-12);
}

TEST(PrepareView, MapWindowStaysInsideTheMapVertically)
{
    ViewSettings s = outputOf(wallpaperDefaults(), 1000, 1000);
    s.zoom = 1;            // 1000 x 1000 map pixels of a 4320 x 2160 map
    s.viewpointY = 0.025;  // centre on map row 54
    prepareView(s);
    // Centred on row 54, a window of 1000 rows would begin near -446. It is moved down as a whole,
    // not cut, so its height stays the same.
    EXPECT_EQ(s.sourceRect.top, 0);
    EXPECT_EQ(s.sourceRect.bottom - s.sourceRect.top, 999);
    s.viewpointY = 0.975;
    // Runs on the record of the first call, so the window has to be derived anew from the
    // viewpoint. Row 2106 would put the bottom near 2605, past the last row 2159.
    prepareView(s);
    EXPECT_EQ(s.sourceRect.bottom, 2159);
    EXPECT_EQ(s.sourceRect.bottom - s.sourceRect.top, 999);
}

TEST(PrepareView, KeepViewpointOnScreenPullsTheSunViewWindowOverTheViewpoint)
{
    ViewSettings s = outputOf(wallpaperDefaults(), 1000, 500);
    s.zoom = 1;
    s.viewMode = viewFromSun;
    s.keepViewpointOnScreen = 1;
    s.viewpointX = 0.5;  // Greenwich
    s.viewpointY = 0.5;
    // 00:00 UTC: the Sun stands near 180 degrees, far from the viewpoint.
    fillRenderTimeFrom(s, preferenceDefaults(), 1718841600);  // 2024-06-20 00:00 UTC
    prepareView(s);
    double vx = 4320 * 0.5, vy = 2160 * 0.5;
    // The viewpoint must lie at least a tenth of the window inside each edge: 100 of 1000 columns
    // and 50 of 500 rows. A window centred on the Sun would reach only about 500 columns from the
    // map's edge, far short of column 2160.
    EXPECT_LE(s.sourceRect.left + 100, vx);
    EXPECT_GE(s.sourceRect.right - 100, vx);
    EXPECT_LE(s.sourceRect.top + 50, vy);
    EXPECT_GE(s.sourceRect.bottom - 50, vy);
    // The window keeps its width (within the truncation of a fractional centre).
    EXPECT_NEAR(s.sourceRect.right - s.sourceRect.left, 999, 1);
}

TEST(PrepareView, PartialScreenAreaAndOrigin)
{
    ViewSettings s = outputOf(wallpaperDefaults(), 1000, 1000);
    s.screenArea[0] = 0.5;
    s.screenArea[2] = 1.0;
    s.originX = 0.1;
    prepareView(s);
    expectRect(s.areaRect, 500, 0, 999, 999);
    // The shift is a share of the whole output: 500 + 0.1 * 1000 = 600. A tenth of the area's own
    // 500 columns would give 550.
    EXPECT_EQ(s.earthRect.left, 600);  // origin shifts the Earth inside the area
}

// The map is twice as wide as high. 1920 x 1080 and 500 x 400 are too high and lose rows, while
// 300 x 100 is too wide and loses columns, so both branches are covered.
TEST(FitOutputToMap, ShrinksTheLongerSideToTheMapsAspect)
{
    ViewSettings s = outputOf(wallpaperDefaults(), 1920, 1080);
    fitOutputToMap(s);
    EXPECT_EQ(s.outputWidth, 1920);
    EXPECT_EQ(s.outputHeight, 960);
    s = outputOf(wallpaperDefaults(), 500, 400);
    fitOutputToMap(s);
    EXPECT_EQ(s.outputWidth, 500);
    EXPECT_EQ(s.outputHeight, 250);
    s = outputOf(wallpaperDefaults(), 300, 100);
    fitOutputToMap(s);
    EXPECT_EQ(s.outputWidth, 200);
    EXPECT_EQ(s.outputHeight, 100);
}

// A path at 06:00 UTC with two legs of an hour each: P1 -> P2 -> P3, then P1 again.
ViewSettings threePointPath(int hour, int minute)
{
    ViewSettings s = wallpaperDefaults();
    s.cameraPointCount = 3;
    // The minutes of the first point are the start of the path as a time of day, 360 = 06:00.
    // Those of the later points are the length of the leg that leads to them.
    s.cameraPoints[0] = CameraPoint{0.0, 0.0, 1.0, 360, 0};
    s.cameraPoints[1] = CameraPoint{0.4, 1.0, 2.0, 60, 0};
    s.cameraPoints[2] = CameraPoint{-0.4, 2.0, 3.0, 60, 0};
    // Clears the seconds too, so that the expected positions fall on the exact minute.
    s.renderTime = UtcTime{};
    s.renderTime.hour = hour;
    s.renderTime.minute = minute;
    return s;
}

// One expected camera position for a time of day, with angles in radians.
struct PathCase {
    int hour, minute;
    double latitude, longitude, zoom;
};

TEST(CameraPath, PositionFollowsTheTimeOfDay)
{
    // Position is the time since 06:00 modulo the cycle of 7200 s, interpolated within its leg. At
    // 07:45 three quarters of the second leg are done: latitude 0.4 + 0.75 * (0 - 0.8) = -0.2. No
    // leg leads back from P3, so at 08:00 the camera jumps to P1. Midnight lies 21600 s before the
    // start, exactly three cycles, and gives P1 as well.
    const PathCase cases[] = {
        {6, 0, 0.0, 0.0, 1.0},                             // at P1
        {6, 30, 0.2, 0.5, 1.5},                            // halfway to P2
        {7, 0, 0.4, 1.0, 2.0},                             // at P2
        {7, 45, -0.2, 1.75, 2.75}, {8, 0, 0.0, 0.0, 1.0},  // the cycle of 120 minutes starts again
        {5, 0, 0.4, 1.0, 2.0},                             // before the start time: wraps to 3600 s, at P2
        {0, 0, 0.0, 0.0, 1.0},
    };
    for (const PathCase& c : cases) {
        // Names the time of the failing case, which the shared expectations below would not show.
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        CameraPosition p = cameraPathPosition(threePointPath(c.hour, c.minute));
        EXPECT_NEAR(p.latitude, c.latitude, 1e-12);
        EXPECT_NEAR(p.longitude, c.longitude, 1e-12);
        EXPECT_NEAR(p.zoom, c.zoom, 1e-12);
    }
}

TEST(CameraPath, FewPointsAndZeroLengthLegs)
{
    ViewSettings s = threePointPath(6, 30);
    // An empty path still has to give a usable view: the zoom is 1 and not 0.
    s.cameraPointCount = 0;
    CameraPosition p = cameraPathPosition(s);
    EXPECT_EQ(p.latitude, 0);
    EXPECT_EQ(p.longitude, 0);
    EXPECT_EQ(p.zoom, 1);
    s.cameraPointCount = 1;
    EXPECT_EQ(cameraPathPosition(s).zoom, 1.0);
    // All legs of zero minutes: no cycle; the camera runs to the last point.
    s = threePointPath(6, 30);
    // The start time of P1 stays at 360. Only the legs count towards the cycle, whose length is
    // now zero and cannot serve as a divisor.
    s.cameraPoints[1].minutes = 0;
    s.cameraPoints[2].minutes = 0;
    EXPECT_EQ(cameraPathPosition(s).zoom, 3.0);
    // A count beyond the record's 20 points reads no further than the 20th.
    s = threePointPath(6, 30);
    s.cameraPointCount = 200;
    CameraPosition far = cameraPathPosition(s);
    // Only finiteness is checked, because the test sets no more than the first three points and
    // the position depends on what the others hold.
    EXPECT_TRUE(std::isfinite(far.zoom));
}

TEST(CameraPath, MapViewTakesZoomAndCentreFromThePath)
{
    ViewSettings s = threePointPath(7, 0);
    s.viewMode = viewCameraPath;
    s.outputWidth = 1000;
    s.outputHeight = 500;
    prepareView(s);
    EXPECT_DOUBLE_EQ(s.zoom, 2.0);
    // At 07:00 the camera is at P2, longitude 1.0 and latitude 0.4. lonLatToMap takes the
    // longitude first, unlike the order in CameraPoint, and gives column 2160 + 4320 / (2 pi),
    // about 2847.5.
    MapXY centre = lonLatToMap(s, 1.0, 0.4);
    // The 1 is added because the right edge is inclusive. The tolerance of one map pixel leaves
    // room for cutting the centre to whole pixels.
    EXPECT_NEAR((s.sourceRect.left + s.sourceRect.right + 1) / 2.0, centre.x, 1.0);
}

// The position must depend on the moment alone, so exact equality is right here. The loop then
// samples 72 moments, 7 seconds apart, against the limits of longitude and latitude.
TEST(RandomCameraPosition, SameMomentSamePointAndAlwaysOnTheSphere)
{
    LonLat a = randomCameraPositionAt(1700000000);
    LonLat b = randomCameraPositionAt(1700000000);
    EXPECT_EQ(a.longitude, b.longitude);
    EXPECT_EQ(a.latitude, b.latitude);
    for (int64_t t = 1700000000; t < 1700000000 + 500; t += 7) {
        LonLat p = randomCameraPositionAt(t);
        EXPECT_GE(p.longitude, -pi);
        EXPECT_LE(p.longitude, pi);
        EXPECT_GE(p.latitude, -pi / 2);
        EXPECT_LE(p.latitude, pi / 2);
    }
}

TEST(MapCoordinates, LonLatAndMapPixelsAreInverse)
{
    ViewSettings s = wallpaperDefaults();
    // Map pixel (0, 0) is the corner at 180 W and the North Pole. Rows count southwards, so
    // latitude falls as y grows.
    EXPECT_NEAR(mapToLonLat(s, 0, 0).longitude, -pi, 1e-12);
    EXPECT_NEAR(mapToLonLat(s, 0, 0).latitude, pi / 2, 1e-12);
    // The right edge, one past the last column, gives +pi and is not wrapped round to -pi.
    EXPECT_NEAR(mapToLonLat(s, 4320, 2160).longitude, pi, 1e-12);
    EXPECT_NEAR(mapToLonLat(s, 2160, 1080).latitude, 0, 1e-12);
    for (double x : {0.0, 123.4, 2160.0, 4319.5})
        for (double y : {0.0, 77.7, 1080.0, 2159.9}) {
            LonLat ll = mapToLonLat(s, x, y);
            MapXY back = lonLatToMap(s, ll.longitude, ll.latitude);
            EXPECT_NEAR(back.x, x, 1e-9);
            EXPECT_NEAR(back.y, y, 1e-9);
        }
}

TEST(ScreenToMap, OutsideTheScreenAreaNothingIsComputed)
{
    ViewSettings s = outputOf(wallpaperDefaults(), 100, 100);
    s.screenArea[0] = 0.5;
    prepareView(s);
    ScreenMapping m = makeScreenMapping(s);
    // The area starts at column 50, half of 100, so column 10 lies outside it. A distance of -1
    // marks a point that was not computed, since a real distance from the disc's centre cannot be
    // negative.
    ScreenPoint p = screenToMap(m, 10, 50);
    EXPECT_FALSE(p.onEarth);
    EXPECT_EQ(p.discDistance, -1);
    EXPECT_TRUE(screenToMap(m, 75, 50).onEarth);
}

TEST(ScreenToMap, MapWindowWestOfTheDateLineContinuesTheMap)
{
    ViewSettings s = outputOf(wallpaperDefaults(), 400, 200);
    s.zoom = 1;        // 400 x 200 map pixels
    s.viewpointX = 0;  // centred on 180 W
    prepareView(s);
    // The window keeps its negative left edge: centre column 0 less half of 400. Wrapping is left
    // to screenToMap, which turns -200 into 4120 for the first pixel, while the last one, at -200
    // + 399 = 199, needs none.
    EXPECT_EQ(s.sourceRect.left, -200);
    ScreenMapping m = makeScreenMapping(s);
    ScreenPoint west = screenToMap(m, 0, 100);
    ScreenPoint east = screenToMap(m, 399, 100);
    EXPECT_TRUE(west.onEarth);
    EXPECT_DOUBLE_EQ(west.mapX, 4320 - 200);
    EXPECT_DOUBLE_EQ(east.mapX, 199);
    EXPECT_NEAR(west.longitude, pi - 200 * 2 * pi / 4320, 1e-9);
    EXPECT_NEAR(east.longitude, -pi + 199 * 2 * pi / 4320, 1e-9);
}

// A window far outside the map (a damaged file's viewpoint) wraps each
// pixel in one step, not in one loop turn per map width.
TEST(ScreenToMap, WindowFarOutsideTheMapWrapsAtOnce)
{
    struct Case {
        int32_t left;
        double expectedMapX;
    };
    // 2000000000 % 4320 is 4160, so the first case expects 4320 - 4160 = 160. Exact multiples of
    // the width must give 0 and not 4320, which would be one past the last column.
    const Case cases[] = {
        {-2000000000, 4320 - 2000000000 % 4320},
        {2000000000, 2000000000 % 4320},
        {-4320, 0},
        {4320 * 2, 0},
    };
    for (const Case& c : cases) {
        ViewSettings s = outputOf(wallpaperDefaults(), 400, 200);
        s.mapWidth = 4320;
        s.mapHeight = 2160;
        // The rectangles are set by hand, without prepareView, to place the window freely. Source
        // and Earth have the same size, so screen pixel 0 falls exactly on c.left. The right edge,
        // c.left + 399, still fits into 32 bits in every case.
        s.areaRect = Rect32{0, 0, 399, 199};
        s.earthRect = Rect32{0, 0, 399, 199};
        s.sourceRect = Rect32{c.left, 0, c.left + 399, 199};
        ScreenMapping m = makeScreenMapping(s);
        ScreenPoint p = screenToMap(m, 0, 0);
        EXPECT_DOUBLE_EQ(p.mapX, c.expectedMapX) << c.left;
        EXPECT_GE(p.mapX, 0);
        EXPECT_LT(p.mapX, 4320);
    }
}

TEST(ScreenToMap, GlobeCentreRimAndOutside)
{
    ViewSettings s = outputOf(wallpaperDefaults(), 201, 201);
    s.projection = projectionGlobe;
    s.atmosphereEnabled = 0;
    s.viewpointX = 0.75;  // 90 E
    s.viewpointY = 0.5;
    prepareView(s);
    ScreenMapping m = makeScreenMapping(s);
    int cx = (s.earthRect.left + s.earthRect.right) / 2;
    int cy = (s.earthRect.top + s.earthRect.bottom) / 2;
    ScreenPoint centre = screenToMap(m, cx, cy);
    EXPECT_TRUE(centre.onEarth);
    // With a radius of about 100 pixels, one pixel at the centre is about 0.01 of the radius and
    // 0.01 radians. The tolerances allow about two pixels, or 0.02 * 4320 / (2 pi), about 14 map
    // columns.
    EXPECT_LT(centre.discDistance, 0.02);
    EXPECT_NEAR(centre.longitude, pi / 2, 0.02);
    EXPECT_NEAR(centre.latitude, 0, 0.02);
    EXPECT_NEAR(centre.mapX, 4320 * 0.75, 15);

    ScreenPoint top = screenToMap(m, cx, s.earthRect.top + 1);
    EXPECT_TRUE(top.onEarth);
    // Angles change fast at the rim: one row inside it the latitude is already well below pi / 2,
    // so the bound is loose.
    EXPECT_GT(top.latitude, 1.3);  // near the North Pole, up is north
    ScreenPoint east = screenToMap(m, s.earthRect.right - 2, cy);
    EXPECT_GT(east.longitude, pi / 2 + 1.2);  // right of the centre lies east

    ScreenPoint corner = screenToMap(m, s.earthRect.left, s.earthRect.top);
    EXPECT_FALSE(corner.onEarth);
    // A corner of the square around the disc lies about 1.41 radii from the centre. There 1 - d *
    // d is negative, and its plain square root would make the angles NaN.
    EXPECT_GT(corner.discDistance, 1.0);
    EXPECT_TRUE(std::isfinite(corner.longitude));  // mirrored point for the halo
}

// Every pixel of globes looking from the poles, the equator and the date
// line: the point in space is screenToMap's, and the polynomial angles give
// the same map pixels wherever a position is clear of a pixel's edge.
TEST(GlobeVector, GivesScreenToMapsPixelsWithoutItsAngles)
{
    // Pairs of latitude and longitude. The last two lie on either side of the date line, where
    // neighbouring pixels change from one end of the map to the other.
    const double views[][2] = {{0, 0}, {pi / 2, 1.0}, {-pi / 2, -2.0}, {0.7, pi}, {-0.3, -pi + 1e-9}};
    for (const auto& view : views) {
        ViewSettings s = outputOf(wallpaperDefaults(), 181, 121);
        s.projection = projectionGlobe;
        s.viewMode = -1;  // the centre below stays
        s.viewLatitude = view[0];
        s.viewLongitude = view[1];
        prepareView(s);
        ScreenMapping m = makeScreenMapping(s);
        int certain = 0, onEarth = 0;
        for (int row = 0; row < s.outputHeight; row++)
            for (int column = 0; column < s.outputWidth; column++) {
                ScreenPoint p = screenToMap(m, column, row);
                GlobeVector v = globeVectorAt(m, column, row);
                // Exact equality: both functions must decide in the same way which pixels belong
                // to the disc. ASSERT ends the test at the first difference instead of reporting
                // thousands of pixels.
                ASSERT_EQ(v.onEarth, p.onEarth);
                ASSERT_EQ(v.discDistance, p.discDistance);
                double length = std::sqrt(v.unitX * v.unitX + v.unitY * v.unitY + v.unitZ * v.unitZ);
                // Also checked for pixels outside the disc, whose mirrored points must lie on the
                // unit sphere too. The z axis points to the North Pole, so unitZ is the sine of
                // the latitude.
                EXPECT_NEAR(length, 1, 1e-15);
                EXPECT_NEAR(v.unitZ, std::sin(p.latitude), 1e-15);
                if (!v.onEarth)
                    continue;
                onEarth++;
                double mapX, mapY;
                // A refused position is skipped here but already counted in onEarth, so too many
                // refusals fail the check of the share below.
                if (!globeMapPosition(m, v, mapX, mapY))
                    continue;
                EXPECT_NEAR(mapX, p.mapX, 1e-9) << column << ", " << row;
                EXPECT_NEAR(mapY, p.mapY, 1e-9) << column << ", " << row;
                // Two positions that differ by 1e-9 may still fall on both sides of a whole
                // number, say 16.9999999995 and 17.0000000005, and be cut to 16 and 17. Only clear
                // positions must agree as integers.
                if (clearOfPixelEdges(mapX) && clearOfPixelEdges(mapY)) {
                    certain++;
                    ASSERT_EQ(static_cast<int>(mapX), static_cast<int>(p.mapX)) << column << ", " << row;
                    ASSERT_EQ(static_cast<int>(mapY), static_cast<int>(p.mapY)) << column << ", " << row;
                }
            }
        // Round centres put whole rows and columns on pixel edges: those take the angles.
        EXPECT_GT(certain, onEarth * 95 / 100);
    }
}

// The margin lies between the tested distances: 1e-9 from a whole number is too close, 0.001 is
// enough. NaN and 1e12 must be refused because casting them to int is undefined.
TEST(GlobeVector, PositionsAtPixelEdgesOrBeyondNumbersAreNotClear)
{
    for (double position : {0.0, 17.0, 17.0 + 1e-9, 18.0 - 1e-9, -3.0, 1e12, std::nan("")})
        EXPECT_FALSE(clearOfPixelEdges(position)) << position;
    for (double position : {0.5, 17.001, -2.5, 4319.999})
        EXPECT_TRUE(clearOfPixelEdges(position)) << position;
}

TEST(FillRenderTime, ClockPlusTimeBiasAndTerminatorShift)
{
    ViewSettings s = wallpaperDefaults();
    Preferences p = preferenceDefaults();
    p.timeBiasMinutes = 90;
    p.terminatorShiftMinutes = -30;
    // The two settings add up: 90 - 30 = 60 minutes after midnight gives 01:00.
    fillRenderTimeFrom(s, p, 1718841600);  // 2024-06-20 00:00 UTC
    EXPECT_EQ(s.renderTime.hour, 1);
    EXPECT_EQ(s.renderTime.minute, 0);
    EXPECT_EQ(s.renderTime.day, 20);
    // Months count from 0, so 5 is June. The weekday counts from Sunday as 0, and the day of the
    // year from 0 as well: 152 days up to the end of May plus 19 gives 171.
    EXPECT_EQ(s.renderTime.month, 5);
    EXPECT_EQ(s.renderTime.yearsSince1900, 124);
    EXPECT_EQ(s.renderTime.weekday, 4);
    EXPECT_EQ(s.renderTime.dayOfYear, 171);
    // A whole day back. The same record is filled again, so the date must be written anew and not
    // adjusted.
    p.timeBiasMinutes = -1440;
    p.terminatorShiftMinutes = 0;
    fillRenderTimeFrom(s, p, 1718841600);
    EXPECT_EQ(s.renderTime.day, 19);
}

TEST(FillRenderTime, MomentsBeyond2038)
{
    ViewSettings s = wallpaperDefaults();
    // The value exceeds 2147483647, the largest signed 32-bit number, so the seconds must stay 64
    // bits wide on the whole way to the calendar fields.
    fillRenderTimeFrom(s, preferenceDefaults(), 4102444800);  // 2100-01-01 00:00 UTC
    EXPECT_EQ(s.renderTime.yearsSince1900, 200);
    EXPECT_EQ(s.renderTime.month, 0);
    EXPECT_EQ(s.renderTime.day, 1);
}

}  // namespace
