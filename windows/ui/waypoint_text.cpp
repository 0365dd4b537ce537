// The waypoint list's texts (waypoint_text.h). Platform-independent.
#include "windows/ui/waypoint_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "settings/view_settings.h"

namespace {

// Converts a camera waypoint to a tab-separated list line and typed cell text back to the
// waypoint. Angles are held in radians and shown as whole degrees with a hemisphere letter, and
// zoom is held as a fraction and shown in percent. The tabs written by formatWaypointLine are what
// waypointCellText counts to cut out a column, and applyWaypointCell parses the text of one such
// column.
constexpr double radiansPerDegree = 0.017453292519943295;

// The minutes field: the time of day "HH:MM" for the start, else the leg.
void formatMinutes(const CameraPoint& point, int index, char* text, size_t size)
{
    // 525 minutes gives "08:45"; 1500 wraps past midnight to "01:00".
    if (index == 0)
        std::snprintf(text, size, "%02d:%02d", point.minutes / 60 % 24, point.minutes % 60);
    else
        std::snprintf(text, size, "%d", point.minutes);
}

int32_t leadingWholeNumber(const char* text)
{
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

// False when the text holds no digit.
bool degreesOfText(const char* text, double* radians)
{
    const char* digit = std::strpbrk(text, "0123456789");
    if (!digit)
        return false;
    // Parsing starts at the first digit, so the sign comes from the letter alone: "12\260 S" gives
    // -0.2094 radians.
    double value = std::strtod(digit, nullptr) * radiansPerDegree;
    bool negative = std::strchr(text, 'W') || std::strchr(text, 'S');
    *radians = negative ? -value : value;
    return true;
}

int32_t clampInt(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

int32_t startTimeOfText(const char* text)
{
    int hours = 0, minutes = 0;
    std::sscanf(text, "%d:%d", &hours, &minutes);
    // Parts that sscanf did not reach keep their 0: "7" gives 420, while "25:70" is clamped to
    // 23:59, or 1439.
    return clampInt(hours, 0, 23) * 60 + clampInt(minutes, 0, 59);
}

}  // namespace

void formatWaypointLine(const CameraPoint& point, int index, char* line, size_t size)
{
    char position[32];
    std::snprintf(position, sizeof position, "%.0f\260 %s\t%.0f\260 %s   ",
                  std::fabs(point.latitude) / radiansPerDegree, point.latitude < 0 ? "S" : "N",
                  std::fabs(point.longitude) / radiansPerDegree, point.longitude < 0 ? "W" : "E");
    char minutes[32];
    formatMinutes(point, index, minutes, sizeof minutes);
    // The percentage to the nearest whole number, so that a typed 29 shows 29
    // although 0.29 is stored a little below it.
    std::snprintf(line, size, "%s\t%s\t%d", position, minutes, static_cast<int>(std::lround(point.zoom * 100)));
}

// The tab stops count from left and must ascend. A stop itself belongs to the column before it:
// with left 4 and a first stop of 60, x 64 is latitude and 65 is longitude.
int32_t waypointColumnAt(int32_t x, int32_t left, const int32_t tabPixels[3])
{
    if (x <= left + tabPixels[0])
        return latitudeColumn;
    if (x <= left + tabPixels[1])
        return longitudeColumn;
    if (x <= left + tabPixels[2])
        return minutesColumn;
    return zoomColumn;
}

void waypointCellText(const char* line, int32_t column, char* text, size_t size)
{
    const char* field = line;
    // Skips one tab per column; a line with too few tabs leaves field null and the text empty.
    for (int32_t i = 0; i < column && field; i++) {
        field = std::strchr(field, '\t');
        if (field)
            field++;
    }
    text[0] = 0;
    if (!field || size == 0)
        return;
    size_t length = std::strcspn(field, "\t");
    // Drops the padding that formatWaypointLine puts after the longitude.
    while (length > 0 && field[length - 1] == ' ')
        length--;
    // Leaves room for the terminator: "08:45" with size 4 becomes "08:".
    if (length >= size)
        length = size - 1;
    std::memcpy(text, field, length);
    text[length] = 0;
}

void applyWaypointCell(CameraPoint& point, int index, int32_t column, const char* text)
{
    switch (column) {
    case latitudeColumn:
        // The result can be ignored, as a text without a digit leaves the angle untouched.
        degreesOfText(text, &point.latitude);
        break;
    case longitudeColumn:
        degreesOfText(text, &point.longitude);
        break;
    case minutesColumn:
        point.minutes = index == 0 ? startTimeOfText(text) : leadingWholeNumber(text);
        break;
    case zoomColumn:
        point.zoom = leadingWholeNumber(text) / 100.0;
        break;
    default:
        break;
    }
}
