// Tests of the waypoint list's texts: the line of a waypoint, the column
// under the pointer, a cell's text, and what a typed cell text does to the
// waypoint (hemisphere letters, start times, leading numbers).
#include <gtest/gtest.h>

#include <string>

#include "settings/view_settings.h"
#include "windows/ui/waypoint_text.h"

namespace {

// Runs the waypoint text functions over tables of cases. The first tests go from a waypoint to its
// tab-separated line, from a pointer position to a column, and from a line and column to one
// cell's text; the last goes the other way and applies typed texts to a fresh waypoint. The cases
// are written in degrees: multiplying by this factor gives the radians put into a CameraPoint, and
// dividing by it brings an edited angle back for comparison.
constexpr double degree = 0.017453292519943295;

CameraPoint point(double latitude, double longitude, double zoom, int32_t minutes)
{
    return CameraPoint{latitude * degree, longitude * degree, zoom, minutes, 0};
}

// Returns a std::string so that EXPECT_EQ compares the characters; two char pointers would be
// compared as addresses.
std::string lineOf(const CameraPoint& p, int index)
{
    char line[128];
    formatWaypointLine(p, index, line, sizeof line);
    return line;
}

TEST(WaypointLine, ShowsWholeDegreesHemispheresStartTimeLegAndPercent)
{
    // Index 0 shows its minutes as a clock time, 525 = 8 * 60 + 45 giving 08:45, while later
    // indexes show the plain number. The hemisphere letter follows the sign of the angle and not
    // the rounded number, so -0.17 gives 0 with W.
    struct Case {
        CameraPoint point;
        int index;
        const char* line;
    } cases[] = {
        {point(0, 0, 1.0, 10), 0, "0\260 N\t0\260 E   \t00:10\t100"},
        {point(0, 0, 1.0, 10), 1, "0\260 N\t0\260 E   \t10\t100"},
        {point(51.5, -0.17, 2.5, 525), 0, "52\260 N\t0\260 W   \t08:45\t250"},
        {point(-33.9, 151.2, 0.29, 1500), 0, "34\260 S\t151\260 E   \t01:00\t29"},  // past midnight; 29 % not 28
        {point(-90, -180, 1.0, 7), 3, "90\260 S\t180\260 W   \t7\t100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineOf(c.point, c.index), c.line);
}

TEST(WaypointLine, TheColumnUnderThePointerFollowsTheTabStops)
{
    // With the left edge at 2, a stop still belongs to the column on its left: 2 + 40 = 42 is
    // column 0 and 43 is column 1. Past the last stop, 2 + 135 = 137, everything is column 3.
    const int32_t tabs[3] = {40, 87, 135};
    struct Case {
        int32_t x;
        int32_t column;
    } cases[] = {{2, 0}, {42, 0}, {43, 1}, {89, 1}, {90, 2}, {137, 2}, {138, 3}, {400, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(waypointColumnAt(c.x, 2, tabs), c.column) << c.x;
}

TEST(WaypointLine, ACellIsItsFieldWithoutTrailingBlanks)
{
    const char* line = "52\260 N\t0\260 W   \t08:45\t250";
    const char* fields[] = {"52\260 N", "0\260 W", "08:45", "250"};
    for (int column = 0; column < 4; column++) {
        char text[32];
        waypointCellText(line, column, text, sizeof text);
        EXPECT_STREQ(text, fields[column]);
    }
}

TEST(WaypointCell, TypedTextsChangeTheWaypointAsTheColumnReadsThem)
{
    // Only the letters S and W make an angle negative. The hour is clamped before the minutes are
    // added, so 30:10 gives 23 * 60 + 10 = 1390, and the sum is clamped again: 23:75 would be 1455
    // and becomes 1439.
    struct Case {
        const char* name;
        int index;
        int32_t column;
        const char* text;
        double latitude;  // degrees after the edit
        double longitude;
        int32_t minutes;
        double zoom;
    } cases[] = {
        {"south by its letter", 1, latitudeColumn, "30 S", -30, 20, 50, 1.5},
        {"a minus sign is skipped", 1, latitudeColumn, "-30", 30, 20, 50, 1.5},
        {"north with a degree sign", 1, latitudeColumn, "12.5\260 N", 12.5, 20, 50, 1.5},
        {"west by its letter anywhere", 1, longitudeColumn, "W 74", 10, -74, 50, 1.5},
        {"no range limit", 1, longitudeColumn, "400 E", 10, 400, 50, 1.5},
        {"no digit keeps the angle", 1, latitudeColumn, "north", 10, 20, 50, 1.5},
        {"start time is clamped", 0, minutesColumn, "23:75", 10, 20, 1439, 1.5},
        {"start hour alone", 0, minutesColumn, "7", 10, 20, 420, 1.5},
        {"start time unreadable", 0, minutesColumn, "soon", 10, 20, 0, 1.5},
        {"late hour is clamped", 0, minutesColumn, "30:10", 10, 20, 1390, 1.5},
        {"leg minutes", 1, minutesColumn, "15 min", 10, 20, 15, 1.5},
        {"leg without number", 1, minutesColumn, "x", 10, 20, 0, 1.5},
        {"zoom in percent", 1, zoomColumn, "250", 10, 20, 50, 2.5},
        {"zoom read to the first non-digit", 1, zoomColumn, "75%", 10, 20, 50, 0.75},
    };
    for (const Case& c : cases) {
        // A new waypoint for each case, so no edit carries over; all four values are checked to
        // show that the other columns stay as they were.
        CameraPoint p = point(10, 20, 1.5, 50);
        applyWaypointCell(p, c.index, c.column, c.text);
        EXPECT_NEAR(p.latitude / degree, c.latitude, 1e-9) << c.name;
        EXPECT_NEAR(p.longitude / degree, c.longitude, 1e-9) << c.name;
        EXPECT_EQ(p.minutes, c.minutes) << c.name;
        EXPECT_DOUBLE_EQ(p.zoom, c.zoom) << c.name;
    }
}

}  // namespace
