// Name tables of the settings records, with the range of every field that
// has one, the text conversion of their fields, and the check of a field's
// numbers against its range. Platform-independent.
#include "settings/record_fields.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "base/data_folder.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"

namespace {

// The element type that each kind stands for.
// clang-format off
template <FieldKind kind> struct KindType;
// KindType has no general definition, so a row whose kind lacks a line here does not compile. The
// types are matched exactly: a text row needs char elements and would refuse an int8_t array,
// although both have one-byte elements.
template <> struct KindType<fieldInt8> { using type = int8_t; };
template <> struct KindType<fieldUInt8> { using type = uint8_t; };
template <> struct KindType<fieldInt32> { using type = int32_t; };
template <> struct KindType<fieldUInt32> { using type = uint32_t; };
template <> struct KindType<fieldInt64> { using type = int64_t; };
template <> struct KindType<fieldDouble> { using type = double; };
template <> struct KindType<fieldColor> { using type = ColorRef; };
template <> struct KindType<fieldText> { using type = char; };
template <> struct KindType<fieldPlainName> { using type = char; };
template <> struct KindType<fieldCameraPoint> { using type = CameraPoint; };
// clang-format on

// A table row names its field's type: count elements of the kind's type (an
// array of them, or for a count of 1 one of them), or for the rectangles and
// the render time, a record of count 32-bit numbers.
template <typename Member, FieldKind kind, int count>
constexpr bool rowMatchesField()
{
    using Element = typename KindType<kind>::type;
    // An array must agree in element type and length. A record described as 32-bit numbers is
    // compared by size only: a count of 9 for renderTime demands 36 bytes, a count of 4 for
    // sourceRect 16. The order of the numbers inside such a record is not checked here.
    if constexpr (std::is_array_v<Member>)
        return std::is_same_v<std::remove_extent_t<Member>, Element> && std::extent_v<Member> == size_t(count);
    else if constexpr (std::is_class_v<Member> && kind == fieldInt32)
        return sizeof(Member) == sizeof(int32_t) * count;
    else
        return std::is_same_v<Member, Element> && count == 1;
}

// Hands the kind back unchanged so that the check can sit inside a row's braces. A row for mapName
// with a width of 32 instead of 64 would stop the build here, before setRecordField or
// formatRecordField could work with a wrong width.
template <typename Member, FieldKind kind, int count>
constexpr FieldKind checkedKind()
{
    static_assert(rowMatchesField<Member, kind, count>(), "a field table row does not match its field's type");
    return kind;
}

}  // namespace

// The formatter would take the braced rows apart.
// clang-format off
#define RECORD_FIELD(record, name, kind, count, ranged, low, high, runTime) \
    {#name, offsetof(record, name), checkedKind<decltype(record::name), kind, count>(), count, ranged, {low, high, runTime}}
// The zeros only fill the row: with ranged false, fieldRange and fieldLimits return null and
// nobody compares a number against 0..0.
#define VIEW_FIELD(name, kind, count) RECORD_FIELD(ViewSettings, name, kind, count, false, 0, 0, false)
#define VIEW_RANGED(name, kind, count, low, high) RECORD_FIELD(ViewSettings, name, kind, count, true, low, high, false)
// Ranged, but with 0..0 and the run-time mark. fieldLimits recognises exactly this combination and
// returns null, so the stored numbers go unchecked, while fieldRange still returns the range and
// lets a caller see the runTime flag.
#define VIEW_RUN_TIME(name, kind, count) RECORD_FIELD(ViewSettings, name, kind, count, true, 0, 0, true)
// Stamped by every render but kept in the file, so checked when it is loaded.
#define VIEW_STAMP(name, kind, count, low, high) RECORD_FIELD(ViewSettings, name, kind, count, true, low, high, true)
#define PREF_FIELD(name, kind, count) RECORD_FIELD(Preferences, name, kind, count, false, 0, 0, false)
#define PREF_RANGED(name, kind, count, low, high) RECORD_FIELD(Preferences, name, kind, count, true, low, high, false)
#define DYN_FIELD(name, kind, count) RECORD_FIELD(DynamicState, name, kind, count, false, 0, 0, false)
#define DYN_RANGED(name, kind, count, low, high) RECORD_FIELD(DynamicState, name, kind, count, true, low, high, false)
#define POINT_FIELD(name, kind) RECORD_FIELD(CameraPoint, name, kind, 1, false, 0, 0, false)
#define POINT_RANGED(name, kind, low, high) RECORD_FIELD(CameraPoint, name, kind, 1, true, low, high, false)
// clang-format on

namespace {

constexpr double pi = 3.141592653589793;
// Waypoints are typed in degrees without a limit; four turns either way is
// more than anyone means, and keeps every sum over them small.
constexpr double waypointAngleLimit = 8 * pi;
// A waypoint's zoom is a whole percent number divided by 100.
constexpr double waypointZoomLimit = 21474836.48;
// Moments up to the end of the year 9999.
constexpr double latestMoment = 253402300799.0;
// The angle edits clamp to exactly +-pi/2 and +-pi; the slack allows for the
// last bit of a value converted from degrees.
constexpr double angleSlack = 1e-9;

// The ranges of cameraPointCount and cityCount are plain numbers, 20 and 128, while the rows of
// cameraPoints and cityEntries take their counts from maxCameraPoints and maxDisplayCities. The
// row check compares only the array lengths, so a change of either constant needs the matching
// range changed by hand.
const RecordField viewFieldTable[] = {
    VIEW_RANGED(formatVersion, fieldInt32, 1, 3, 3),
    VIEW_RANGED(formatRevision, fieldInt32, 1, 4, 4),
    VIEW_FIELD(mapName, fieldPlainName, 64),
    VIEW_RUN_TIME(mapWidth, fieldInt32, 1),
    VIEW_RUN_TIME(mapHeight, fieldInt32, 1),
    VIEW_RUN_TIME(renderTime, fieldInt32, 9),
    VIEW_STAMP(lastRenderTime, fieldInt64, 1, 0, latestMoment),
    VIEW_RANGED(active, fieldUInt8, 1, 0, 1),
    VIEW_RANGED(activateAfterMinutes, fieldInt32, 1, 1, 1000),
    VIEW_RANGED(updateEnabled, fieldUInt8, 1, 0, 1),
    VIEW_RANGED(updateMinutes, fieldInt32, 1, 0, 1000),
    VIEW_RUN_TIME(viewLatitude, fieldDouble, 1),
    VIEW_RUN_TIME(viewLongitude, fieldDouble, 1),
    VIEW_RUN_TIME(outputWidth, fieldInt32, 1),
    VIEW_RUN_TIME(outputHeight, fieldInt32, 1),
    VIEW_RUN_TIME(sourceRect, fieldInt32, 4),
    VIEW_RUN_TIME(earthRect, fieldInt32, 4),
    VIEW_RUN_TIME(areaRect, fieldInt32, 4),
    VIEW_RANGED(screenArea, fieldDouble, 4, 0, 1),
    VIEW_RANGED(originX, fieldDouble, 1, -5, 5),
    VIEW_RANGED(originY, fieldDouble, 1, -5, 5),
    VIEW_RANGED(viewpointX, fieldDouble, 1, 0, 1),
    VIEW_RANGED(viewpointY, fieldDouble, 1, 0, 1),
    VIEW_RANGED(zoom, fieldDouble, 1, 0.01, 5),
    VIEW_RANGED(randomizeAreaPosition, fieldUInt8, 1, 0, 1),
    VIEW_RANGED(randomizeAreaSize, fieldUInt8, 1, 0, 1),
    VIEW_RANGED(projection, fieldUInt8, 1, 0, 1),
    VIEW_RANGED(viewMode, fieldUInt8, 1, 0, 3),
    VIEW_RANGED(sunViewLatitudeOffset, fieldDouble, 1, -pi / 2, pi / 2),
    VIEW_RANGED(sunViewLongitudeOffset, fieldDouble, 1, -pi, pi),
    VIEW_RANGED(keepViewpointOnScreen, fieldUInt8, 1, 0, 1),
    VIEW_RANGED(cameraPointCount, fieldUInt8, 1, 0, 20),
    VIEW_FIELD(cameraPoints, fieldCameraPoint, maxCameraPoints),
    VIEW_RANGED(dayViewEnabled, fieldUInt8, 1, 0, 1),
    VIEW_RANGED(urbanVisibility, fieldUInt8, 1, 0, 100),
    VIEW_RANGED(urbanDensity, fieldUInt8, 1, 0, 100),
    VIEW_RANGED(sunReflectionBrightness, fieldUInt8, 1, 0, 100),
    VIEW_RANGED(sunReflectionSize, fieldUInt8, 1, 0, 100),
    VIEW_RANGED(dayBrightness, fieldInt8, 1, -100, 100),
    VIEW_RANGED(dayContrast, fieldInt8, 1, -100, 100),
    VIEW_RANGED(dayColor, fieldInt8, 1, -100, 100),
    VIEW_RANGED(nightViewEnabled, fieldUInt8, 1, 0, 1),
    VIEW_RANGED(nightLightsBrightness, fieldUInt8, 1, 0, 100),
    VIEW_RANGED(nightLightsDensity, fieldUInt8, 1, 0, 100),
    VIEW_RANGED(colorizationIntensity, fieldUInt8, 1, 0, 100),
    VIEW_FIELD(colorizationColor, fieldColor, 1),
    VIEW_RANGED(earthShadowDarkness, fieldUInt8, 1, 0, 100),
    VIEW_RANGED(earthShadowSize, fieldUInt8, 1, 0, 100),
    VIEW_RANGED(nightBrightness, fieldInt8, 1, -100, 100),
    VIEW_RANGED(nightContrast, fieldInt8, 1, -100, 100),
    VIEW_RANGED(nightColor, fieldInt8, 1, -100, 100),
    VIEW_RANGED(transitionMinutesEquator, fieldInt32, 1, 0, 1440),
    VIEW_RANGED(transitionMinutesPolar, fieldInt32, 1, 0, 1440),
    VIEW_RANGED(cloudsEnabled, fieldUInt8, 1, 0, 1),
    VIEW_RANGED(cloudDensity, fieldInt8, 1, -100, 100),
    VIEW_RANGED(cloudOpacity, fieldUInt8, 1, 0, 100),
    VIEW_RANGED(citiesEnabled, fieldUInt8, 1, 0, 1),
    VIEW_FIELD(labelTextColor, fieldColor, 1),
    VIEW_FIELD(labelBoxColor, fieldColor, 1),
    VIEW_FIELD(labelFrameColor, fieldColor, 1),
    VIEW_FIELD(labelArrowColor, fieldColor, 1),
    VIEW_RANGED(labelFontSize, fieldInt8, 1, 4, 40),
    VIEW_RANGED(labelBoxOpacity, fieldInt8, 1, 0, 100),
    VIEW_RANGED(labelBold, fieldUInt8, 1, 0, 1),
    VIEW_RANGED(labelShadow, fieldUInt8, 1, 0, 1),
    VIEW_RANGED(cityCount, fieldUInt8, 1, 0, 128),
    // city number, label position, name and time bits
    VIEW_RANGED(cityEntries, fieldUInt32, maxDisplayCities, 0, 0xfffff),
    VIEW_RANGED(backgroundEnabled, fieldUInt8, 1, 0, 1),
    VIEW_FIELD(backgroundColor, fieldColor, 1),
    VIEW_RANGED(backgroundImageEnabled, fieldUInt8, 1, 0, 1),
    VIEW_FIELD(backgroundImagePath, fieldText, 260),
    VIEW_RANGED(backgroundImageRandomPosition, fieldUInt8, 1, 0, 1),
    VIEW_RANGED(starsEnabled, fieldUInt8, 1, 0, 1),
    VIEW_RANGED(starsBrightness, fieldUInt8, 1, 0, 100),
    VIEW_RANGED(starsDensity, fieldUInt8, 1, 0, 100),
    VIEW_RANGED(smoothingEnabled, fieldUInt8, 1, 0, 1),
    VIEW_RANGED(filterMode, fieldUInt8, 1, 0, 2),
    VIEW_RANGED(antiAliasingEnabled, fieldUInt8, 1, 0, 1),
    VIEW_RANGED(antiAliasingSmoothness, fieldUInt8, 1, 1, 100),
    VIEW_RANGED(atmosphereEnabled, fieldUInt8, 1, 0, 1),
    VIEW_RANGED(atmosphereThickness, fieldInt8, 1, 0, 100),
    VIEW_RANGED(atmosphereRefraction, fieldInt8, 1, 0, 100),
    VIEW_RANGED(atmosphereOuterDensity, fieldInt8, 1, 0, 100),
    VIEW_RANGED(atmosphereInnerDensity, fieldInt8, 1, 0, 100),
    VIEW_FIELD(atmosphereOuterColor, fieldColor, 1),
    VIEW_FIELD(atmosphereInnerColor, fieldColor, 1),
};

// A text's count includes its terminating zero, so a width of 64 holds at most 63 bytes. A range
// that starts above 0 still lets 0 through, because fieldNumberAllowed accepts it everywhere:
// proxyPort takes 1..65535 and also 0.
const RecordField preferenceFieldTable[] = {
    PREF_RANGED(startWithWindows, fieldUInt8, 1, 0, 1),
    PREF_RANGED(startDelaySeconds, fieldInt32, 1, 0, 3600),
    PREF_RANGED(lowThreadPriority, fieldUInt8, 1, 0, 1),
    PREF_RANGED(showTrayIcon, fieldUInt8, 1, 0, 1),
    PREF_RANGED(showOldImageAtStartup, fieldUInt8, 1, 0, 1),
    PREF_RANGED(disableWallpaperIfChanged, fieldUInt8, 1, 0, 1),
    PREF_RANGED(multiMonitor, fieldUInt8, 1, 0, 1),
    PREF_RANGED(timeBiasMinutes, fieldInt32, 1, -1440, 1440),
    PREF_RANGED(terminatorShiftMinutes, fieldInt32, 1, -1440, 1440),
    PREF_RANGED(showAdditionalMapsInfo, fieldUInt8, 1, 0, 1),
    PREF_RANGED(cloudType, fieldInt32, 1, 0, 1),
    PREF_RANGED(cloudDataMode, fieldInt32, 1, 0, 2),
    // Below 3 counts as 3; the Options dialog's box takes numbers from -10000
    // on, so that the hidden interval -5173 gets through.
    PREF_RANGED(downloadIntervalHours, fieldInt32, 1, -10000, 744),
    PREF_FIELD(cloudUserName, fieldText, 64),
    PREF_FIELD(cloudPassword, fieldText, 64),
    PREF_RANGED(proxyMode, fieldInt32, 1, 0, 1),
    PREF_FIELD(proxyHost, fieldText, 260),
    PREF_RANGED(proxyPort, fieldInt32, 1, 1, 65535),
    PREF_RANGED(proxySslTunnel, fieldUInt8, 1, 0, 1),
    PREF_RANGED(proxyNeedsAuth, fieldUInt8, 1, 0, 1),
    PREF_FIELD(proxyUserName, fieldText, 64),
    PREF_FIELD(proxyPassword, fieldText, 64),
    PREF_RANGED(showMainDialogOnManualStart, fieldUInt8, 1, 0, 1),
};

// The moments are 64-bit integers but are compared as doubles. That is exact here, because
// latestMoment is far below 2^53, up to which a double holds each whole number.
const RecordField dynamicStateFieldTable[] = {
    DYN_FIELD(clouds1Url, fieldText, 1040),
    DYN_FIELD(clouds2Url, fieldText, 1040),
    DYN_FIELD(clouds1LastModified, fieldText, 260),
    DYN_FIELD(clouds2LastModified, fieldText, 260),
    DYN_RANGED(clouds1LastDownload, fieldInt64, 1, 0, latestMoment),
    DYN_RANGED(clouds2LastDownload, fieldInt64, 1, 0, latestMoment),
    DYN_RANGED(clouds1LastCheck, fieldInt64, 1, 0, latestMoment),
    DYN_RANGED(clouds2LastCheck, fieldInt64, 1, 0, latestMoment),
};

// pointAllowed walks these rows for each waypoint. The minutes have no range of their own;
// setCameraPoints only makes sure that they are a whole number that fits 32 bits.
const RecordField cameraPointFieldTable[] = {
    POINT_RANGED(latitude, fieldDouble, -waypointAngleLimit, waypointAngleLimit),
    POINT_RANGED(longitude, fieldDouble, -waypointAngleLimit, waypointAngleLimit),
    POINT_RANGED(zoom, fieldDouble, -waypointZoomLimit, waypointZoomLimit),
    POINT_FIELD(minutes, fieldInt32),
};

// The step from one element to the next inside a field, used for reading, storing and formatting
// alike. It must agree with the sizes in KindType, or the second element of an array would be read
// from the wrong place.
size_t elementSize(FieldKind kind)
{
    switch (kind) {
    case fieldInt8:
    case fieldUInt8:
        return 1;
    case fieldInt32:
    case fieldUInt32:
    case fieldColor:
        return 4;
    case fieldInt64:
    case fieldDouble:
        return 8;
    case fieldCameraPoint:
        return sizeof(CameraPoint);
    case fieldText:
    case fieldPlainName:
        return 1;
    }
    // Reached only by a value that is no FieldKind. The switch has no default, so that a compiler
    // can warn when a new kind is missing from it.
    return 1;
}

// The element's value as a double; false for kinds that hold no plain number.
bool readNumber(const unsigned char* place, FieldKind kind, double* valueOut)
{
    // Values are copied out with memcpy because place is a bare byte address: it may point into a
    // record or a byte vector, and a copy needs neither alignment nor a matching object type.
    switch (kind) {
    case fieldInt8: {
        int8_t v;
        std::memcpy(&v, place, 1);
        *valueOut = v;
        return true;
    }
    case fieldUInt8:
        *valueOut = *place;
        return true;
    case fieldInt32: {
        int32_t v;
        std::memcpy(&v, place, 4);
        *valueOut = v;
        return true;
    }
    case fieldUInt32: {
        uint32_t v;
        std::memcpy(&v, place, 4);
        *valueOut = v;
        return true;
    }
    // Above 2^53 the conversion rounds to a neighbouring double. The ranges of the 64-bit fields
    // end far below that, so the rounding cannot carry a value across a limit.
    case fieldInt64: {
        int64_t v;
        std::memcpy(&v, place, 8);
        *valueOut = static_cast<double>(v);
        return true;
    }
    case fieldDouble:
        std::memcpy(valueOut, place, 8);
        return true;
    // Texts, colours and camera points end here, and *valueOut stays unset, so the result must be
    // looked at unless the kind is known to be a number.
    default:
        return false;
    }
}

// Splits comma-separated numbers; false when any one does not parse.
bool parseNumbers(const char* text, std::vector<double>& values)
{
    // Each round reads one number and then needs a comma or the end. "1, 2" gives two values,
    // since strtod skips blanks before a number. An empty text and a trailing comma as in "1,"
    // both fail, because strtod then finds nothing to read. Values parsed before a failure stay in
    // the vector, so the caller must drop it.
    const char* p = text;
    while (true) {
        // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
        // would refuse a good number.
        errno = 0;
        char* end = nullptr;
        double value = std::strtod(p, &end);
        // Three separate failures: no number at all, one too large for a double such as 1e400, and
        // the words "inf" and "nan", which strtod accepts without an error.
        if (end == p || errno == ERANGE || !std::isfinite(value))
            return false;
        values.push_back(value);
        while (*end == ' ')
            end++;
        if (*end == '\0')
            return true;
        if (*end != ',')
            return false;
        p = end + 1;
    }
}

// A value that is no number fails the first comparison, since it does not equal itself. The limits
// matter as much as the wholeness: converting a double to an integer type that cannot hold it is
// undefined, so callers test here before they cast.
bool isWhole(double value, double low, double high)
{
    return value == std::floor(value) && value >= low && value <= high;
}

// Refuses instead of rounding or clamping: 2.5 for an integer field or 300 for a uint8_t one
// returns false and writes nothing. Only the type's own bounds are tested here; the field's range
// is the caller's business.
bool storeNumber(unsigned char* place, FieldKind kind, double value)
{
    switch (kind) {
    case fieldInt8: {
        if (!isWhole(value, INT8_MIN, INT8_MAX))
            return false;
        int8_t v = static_cast<int8_t>(value);
        std::memcpy(place, &v, 1);
        return true;
    }
    case fieldUInt8: {
        if (!isWhole(value, 0, UINT8_MAX))
            return false;
        uint8_t v = static_cast<uint8_t>(value);
        std::memcpy(place, &v, 1);
        return true;
    }
    case fieldInt32: {
        if (!isWhole(value, INT32_MIN, INT32_MAX))
            return false;
        int32_t v = static_cast<int32_t>(value);
        std::memcpy(place, &v, 4);
        return true;
    }
    case fieldUInt32: {
        if (!isWhole(value, 0, UINT32_MAX))
            return false;
        uint32_t v = static_cast<uint32_t>(value);
        std::memcpy(place, &v, 4);
        return true;
    }
    case fieldInt64: {
        // INT64_MAX has no exact double and would round up to 2^63, which would pass the test and
        // then overflow the cast. 9.2e18 lies a little below that.
        if (!isWhole(value, -9.2e18, 9.2e18))
            return false;
        int64_t v = static_cast<int64_t>(value);
        std::memcpy(place, &v, 8);
        return true;
    }
    case fieldDouble:
        std::memcpy(place, &value, 8);
        return true;
    default:
        return false;
    }
}

// A colour is set as a whole: unlike the number arrays, "255,128" is refused and does not set the
// leading parts. Only one colour is written, which suits the tables, where each colour row has a
// count of 1.
bool setColor(unsigned char* place, const std::vector<double>& values)
{
    if (values.size() != 3)
        return false;
    for (double v : values)
        if (!isWhole(v, 0, 255))
            return false;
    ColorRef color =
        makeColor(static_cast<uint8_t>(values[0]), static_cast<uint8_t>(values[1]), static_cast<uint8_t>(values[2]));
    std::memcpy(place, &color, 4);
    return true;
}

// Checks one waypoint's latitude, longitude and zoom against their columns.
bool pointAllowed(const CameraPoint& point, FieldRefusal* refusalOut)
{
    for (const RecordField& column : cameraPointFieldTable) {
        // The minutes column is skipped, as it has no range to compare with.
        if (!column.ranged)
            continue;
        double value;
        // The result can be ignored because the ranged columns are all doubles, which readNumber
        // always reads. A ranged column of a kind without numbers would leave value unset.
        readNumber(reinterpret_cast<const unsigned char*>(&point) + column.offset, column.kind, &value);
        if (!fieldNumberAllowed(column.kind, column.range, value)) {
            // The first column that fails is the one reported. fieldWithinRange passes null, as it
            // needs only the yes or no.
            if (refusalOut)
                *refusalOut = FieldRefusal{true, column.name, column.range};
            return false;
        }
    }
    return true;
}

// The values must come in whole groups of four, and no more groups than the field has points: with
// 20 points, up to 80 numbers. Points are written as they pass, so a refusal at the third leaves
// the first two changed; setRecordField therefore passes a scratch copy as place.
bool setCameraPoints(unsigned char* place, int count, const std::vector<double>& values, FieldRefusal* refusalOut)
{
    if (values.size() % 4 != 0 || values.size() / 4 > static_cast<size_t>(count))
        return false;
    for (size_t i = 0; i < values.size(); i += 4) {
        // Tested before the cast below, which would be undefined for minutes outside 32 bits.
        if (!isWhole(values[i + 3], INT32_MIN, INT32_MAX))
            return false;
        // The last member has no place in the text and is set to 0, so a point set from text does
        // not keep what stood there before.
        CameraPoint point = {values[i], values[i + 1], values[i + 2], static_cast<int32_t>(values[i + 3]), 0};
        if (!pointAllowed(point, refusalOut))
            return false;
        // i counts numbers, not points: i = 4 is the second point and lands one point's size after
        // the first.
        std::memcpy(place + i / 4 * sizeof point, &point, sizeof point);
    }
    return true;
}

// The longest result is a camera point: three doubles of at most 24 characters, three commas and
// an 11-character integer make 86, well inside the buffer.
std::string formatNumber(const unsigned char* place, FieldKind kind)
{
    char text[128];
    switch (kind) {
    case fieldInt8: {
        int8_t v;
        std::memcpy(&v, place, 1);
        std::snprintf(text, sizeof text, "%d", v);
        break;
    }
    case fieldUInt8:
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(*place));
        break;
    case fieldInt32: {
        int32_t v;
        std::memcpy(&v, place, 4);
        std::snprintf(text, sizeof text, "%" PRId32, v);
        break;
    }
    case fieldUInt32: {
        uint32_t v;
        std::memcpy(&v, place, 4);
        std::snprintf(text, sizeof text, "%" PRIu32, v);
        break;
    }
    case fieldInt64: {
        int64_t v;
        std::memcpy(&v, place, 8);
        std::snprintf(text, sizeof text, "%" PRId64, v);
        break;
    }
    // Seventeen significant digits are enough for a double to come back bit for bit when parsed
    // again, at the price of output such as 0.10000000000000001 for 0.1.
    case fieldDouble: {
        double v;
        std::memcpy(&v, place, 8);
        std::snprintf(text, sizeof text, "%.17g", v);
        break;
    }
    case fieldColor: {
        ColorRef c;
        std::memcpy(&c, place, 4);
        std::snprintf(text, sizeof text, "%u,%u,%u", colorRed(c), colorGreen(c), colorBlue(c));
        break;
    }
    case fieldCameraPoint: {
        CameraPoint p;
        std::memcpy(&p, place, sizeof p);
        std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g,%" PRId32, p.latitude, p.longitude, p.zoom, p.minutes);
        break;
    }
    // Texts never need this branch, since formatRecordField handles them before it formats
    // elements.
    default:
        text[0] = '\0';
    }
    return text;
}

}  // namespace

// The returned table only points at the constant array above, which lives as long as the program.
// Nothing is to be freed, and pointers to its rows may be kept.
RecordFieldTable viewSettingsFields()
{
    return {viewFieldTable, sizeof viewFieldTable / sizeof viewFieldTable[0]};
}

RecordFieldTable preferencesFields()
{
    return {preferenceFieldTable, sizeof preferenceFieldTable / sizeof preferenceFieldTable[0]};
}

RecordFieldTable dynamicStateFields()
{
    return {dynamicStateFieldTable, sizeof dynamicStateFieldTable / sizeof dynamicStateFieldTable[0]};
}

RecordFieldTable cameraPointFields()
{
    return {cameraPointFieldTable, sizeof cameraPointFieldTable / sizeof cameraPointFieldTable[0]};
}

// The pointer leads into the field passed in and is valid only as long as that field is.
const FieldRange* fieldRange(const RecordField& field)
{
    return field.ranged ? &field.range : nullptr;
}

const FieldRange* fieldLimits(const RecordField& field)
{
    // Both conditions are needed. mapWidth is run-time with 0..0 and gets null; lastRenderTime is
    // run-time with a real range and is checked; formatVersion has equal limits, 3..3, but is not
    // run-time, so it is checked too.
    if (!field.ranged || (field.range.runTime && field.range.low == field.range.high))
        return nullptr;
    return &field.range;
}

// Zero passes whatever the range: activateAfterMinutes has 1..1000 and still accepts 0. A caller
// that cannot work with 0, for instance as a divisor, must handle it itself.
bool fieldNumberAllowed(FieldKind kind, const FieldRange& range, double value)
{
    double low = range.low, high = range.high;
    // The slack goes to doubles whose range reaches beyond 0..1, so an angle a hair above pi/2
    // passes. Shares such as screenArea, with 0..1, get none: 1.0000000001 is refused there.
    // Integer kinds need none.
    if (kind == fieldDouble && (low < 0 || high > 1)) {
        low -= angleSlack;
        high += angleSlack;
    }
    // Written so that no number fails as well.
    return (value >= low && value <= high) || value == 0;
}

// strnlen stops at width, so bytes without a terminator are never read beyond the field. Finding
// no zero inside the width means refusal, and only after that is text handed to isPlainFileName as
// an ordinary string. An empty plain name is allowed.
bool fieldTextAllowed(FieldKind kind, const char* text, int width)
{
    size_t length = strnlen(text, static_cast<size_t>(width));
    if (length == static_cast<size_t>(width))
        return false;
    return kind != fieldPlainName || length == 0 || isPlainFileName(text);
}

// " or 0" is added only when 0 lies outside the range, matching the exception in
// fieldNumberAllowed; the slack is not shown. Ten digits shorten long limits: pi / 2 appears as
// 1.570796327.
std::string describeFieldRange(const FieldRange& range)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.10g..%.10g%s", range.low, range.high,
                  range.low > 0 || range.high < 0 ? " or 0" : "");
    return text;
}

bool fieldWithinRange(const void* record, const RecordField& field)
{
    const unsigned char* place = static_cast<const unsigned char*>(record) + field.offset;
    if (field.kind == fieldText || field.kind == fieldPlainName)
        return fieldTextAllowed(field.kind, reinterpret_cast<const char*>(place), field.count);
    // Checks each point the field has room for, not just the first cameraPointCount ones, so a bad
    // value in an unused point also makes the field fail.
    if (field.kind == fieldCameraPoint) {
        for (int k = 0; k < field.count; k++) {
            CameraPoint point;
            std::memcpy(&point, place + k * sizeof point, sizeof point);
            if (!pointAllowed(point, nullptr))
                return false;
        }
        return true;
    }
    // Null means that there is nothing to compare, as for colours and for run-time fields without
    // a real range; whatever they hold passes.
    const FieldRange* limits = fieldLimits(field);
    if (!limits)
        return true;
    for (int k = 0; k < field.count; k++) {
        double value;
        if (!readNumber(place + k * elementSize(field.kind), field.kind, &value))
            return true;
        if (!fieldNumberAllowed(field.kind, *limits, value))
            return false;
    }
    return true;
}

// The names are the record's member names as the macros spell them, compared with case. The result
// points into the table, or is null for an unknown name.
const RecordField* findRecordField(RecordFieldTable table, const char* name)
{
    for (size_t i = 0; i < table.count; i++)
        if (std::strcmp(table.fields[i].name, name) == 0)
            return &table.fields[i];
    return nullptr;
}

// A run-time field also gives 0..0, but with runTime set, which tells it apart from an unknown
// name or a field without a range.
FieldRange namedFieldRange(RecordFieldTable table, const char* name)
{
    const RecordField* field = findRecordField(table, name);
    const FieldRange* range = field ? fieldRange(*field) : nullptr;
    return range ? *range : FieldRange{0, 0, false};
}

bool setRecordField(void* record, const RecordField& field, const char* text, FieldRefusal* refusalOut)
{
    // Cleared first, so that a refusal that sets no range is not mistaken for an earlier one.
    if (refusalOut)
        *refusalOut = FieldRefusal{false, nullptr, {0, 0, false}};
    unsigned char* place = static_cast<unsigned char*>(record) + field.offset;
    if (field.kind == fieldText || field.kind == fieldPlainName) {
        size_t length = std::strlen(text);
        // The length is tested with strlen, as text comes from the caller and may be longer than
        // the field; one byte must remain for the terminating zero.
        if (length >= static_cast<size_t>(field.count) || !fieldTextAllowed(field.kind, text, field.count))
            return false;
        // Clearing the whole width supplies the terminator and removes the tail of a longer old
        // text. It also means that text must not point into the field itself, since it would be
        // erased before the copy.
        std::memset(place, 0, field.count);
        std::memcpy(place, text, length);
        return true;
    }

    std::vector<double> values;
    if (!parseNumbers(text, values))
        return false;
    // Work on a copy so that a bad value leaves the record untouched.
    size_t width = elementSize(field.kind) * field.count;
    // The copy starts with the field's present bytes, so elements beyond the given values keep
    // theirs: two numbers for screenArea change the first two and leave the other two.
    std::vector<unsigned char> scratch(place, place + width);
    bool ok;
    if (field.kind == fieldColor)
        ok = setColor(scratch.data(), values);
    else if (field.kind == fieldCameraPoint)
        ok = setCameraPoints(scratch.data(), field.count, values, refusalOut);
    else {
        // Too many values are refused, fewer are fine. There is at least one, because parseNumbers
        // fails on an empty text.
        ok = values.size() <= static_cast<size_t>(field.count);
        const FieldRange* limits = fieldLimits(field);
        for (size_t i = 0; ok && i < values.size(); i++) {
            ok = storeNumber(scratch.data() + i * elementSize(field.kind), field.kind, values[i]);
            // The range is tested after the value is stored, which does no harm because only the
            // scratch copy has changed.
            if (ok && limits && !fieldNumberAllowed(field.kind, *limits, values[i])) {
                if (refusalOut)
                    *refusalOut = FieldRefusal{true, nullptr, *limits};
                ok = false;
            }
        }
    }
    // The one place where a field other than a text changes in the record, reached with all its
    // values accepted.
    if (ok)
        std::memcpy(place, scratch.data(), width);
    return ok;
}

// The length of a text is limited to the field's width in case its bytes hold no terminator.
// Arrays are written with all their elements, so cameraPoints gives four numbers for each point it
// has room for, the most that setCameraPoints takes back.
std::string formatRecordField(const void* record, const RecordField& field)
{
    const unsigned char* place = static_cast<const unsigned char*>(record) + field.offset;
    if (field.kind == fieldText || field.kind == fieldPlainName) {
        size_t length = strnlen(reinterpret_cast<const char*>(place), field.count);
        return std::string(reinterpret_cast<const char*>(place), length);
    }
    std::string text;
    for (int i = 0; i < field.count; i++) {
        if (i > 0)
            text += ',';
        text += formatNumber(place + i * elementSize(field.kind), field.kind);
    }
    return text;
}
