// Bounds tables of the settings records and the checks over them.
// Platform-independent; see settings/record_bounds.h.
#include "settings/record_bounds.h"

#include <cmath>
#include <cstring>

#include "base/data_folder.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"

#define VIEW_BOUND(name, kind, count, lowest, highest) \
    {#name, offsetof(ViewSettings, name), kind, count, 0, lowest, highest}
#define PREF_BOUND(name, kind, lowest, highest) {#name, offsetof(Preferences, name), kind, 1, 0, lowest, highest}
#define DYN_BOUND(name, lowest, highest) {#name, offsetof(DynamicState, name), boundInt64, 1, 0, lowest, highest}

namespace {

constexpr double pi = 3.14159265358979323846;
// The angle edits clamp to exactly +-pi/2 and +-pi; the slack allows for the
// last bit of a value converted from degrees.
constexpr double angleSlack = 1e-9;
// Waypoints are typed in degrees without a limit; four turns either way is
// more than anyone means, and keeps every sum over them small.
constexpr double waypointAngleLimit = 8 * pi;
// A waypoint's zoom is a whole percent number divided by 100.
constexpr double waypointZoomLimit = 21474836.48;
// The largest map a container can describe: 64 tiles of 540 pixels high.
constexpr double largestMapHeight = 64 * 540;
// Moments up to the end of the year 9999.
constexpr double latestMoment = 253402300799.0;

const FieldBounds viewBounds[] = {
    VIEW_BOUND(mapName, boundPlainName, 64, 0, 0),
    VIEW_BOUND(mapWidth, boundInt32, 1, 0, 2 * largestMapHeight),
    VIEW_BOUND(mapHeight, boundInt32, 1, 0, largestMapHeight),
    VIEW_BOUND(activateAfterMinutes, boundInt32, 1, 0, 1000),
    VIEW_BOUND(updateMinutes, boundInt32, 1, 0, 1000),
    VIEW_BOUND(screenArea, boundDouble, 4, 0, 1),
    VIEW_BOUND(originX, boundDouble, 1, -5, 5),
    VIEW_BOUND(originY, boundDouble, 1, -5, 5),
    VIEW_BOUND(viewpointX, boundDouble, 1, 0, 1),
    VIEW_BOUND(viewpointY, boundDouble, 1, 0, 1),
    VIEW_BOUND(zoom, boundDouble, 1, 0, 5),
    VIEW_BOUND(projection, boundUInt8, 1, 0, 1),
    VIEW_BOUND(viewMode, boundUInt8, 1, 0, 3),
    VIEW_BOUND(sunViewLatitudeOffset, boundDouble, 1, -pi / 2 - angleSlack, pi / 2 + angleSlack),
    VIEW_BOUND(sunViewLongitudeOffset, boundDouble, 1, -pi - angleSlack, pi + angleSlack),
    VIEW_BOUND(cameraPointCount, boundUInt8, 1, 0, maxCameraPoints),
    {"cameraPoints.latitude", offsetof(ViewSettings, cameraPoints) + offsetof(CameraPoint, latitude), boundDouble,
     maxCameraPoints, sizeof(CameraPoint), -waypointAngleLimit, waypointAngleLimit},
    {"cameraPoints.longitude", offsetof(ViewSettings, cameraPoints) + offsetof(CameraPoint, longitude), boundDouble,
     maxCameraPoints, sizeof(CameraPoint), -waypointAngleLimit, waypointAngleLimit},
    {"cameraPoints.zoom", offsetof(ViewSettings, cameraPoints) + offsetof(CameraPoint, zoom), boundDouble,
     maxCameraPoints, sizeof(CameraPoint), -waypointZoomLimit, waypointZoomLimit},
    VIEW_BOUND(urbanVisibility, boundUInt8, 1, 0, 100),
    VIEW_BOUND(urbanDensity, boundUInt8, 1, 0, 100),
    VIEW_BOUND(sunReflectionBrightness, boundUInt8, 1, 0, 100),
    VIEW_BOUND(sunReflectionSize, boundUInt8, 1, 0, 100),
    VIEW_BOUND(dayBrightness, boundInt8, 1, -100, 100),
    VIEW_BOUND(dayContrast, boundInt8, 1, -100, 100),
    VIEW_BOUND(dayColor, boundInt8, 1, -100, 100),
    VIEW_BOUND(nightLightsBrightness, boundUInt8, 1, 0, 100),
    VIEW_BOUND(nightLightsDensity, boundUInt8, 1, 0, 100),
    VIEW_BOUND(colorizationIntensity, boundUInt8, 1, 0, 100),
    VIEW_BOUND(earthShadowDarkness, boundUInt8, 1, 0, 100),
    VIEW_BOUND(earthShadowSize, boundUInt8, 1, 0, 100),
    VIEW_BOUND(nightBrightness, boundInt8, 1, -100, 100),
    VIEW_BOUND(nightContrast, boundInt8, 1, -100, 100),
    VIEW_BOUND(nightColor, boundInt8, 1, -100, 100),
    VIEW_BOUND(transitionMinutesEquator, boundInt32, 1, 0, 1440),
    VIEW_BOUND(transitionMinutesPolar, boundInt32, 1, 0, 1440),
    VIEW_BOUND(cloudDensity, boundInt8, 1, -100, 100),
    VIEW_BOUND(cloudOpacity, boundUInt8, 1, 0, 100),
    VIEW_BOUND(labelFontSize, boundInt8, 1, 0, 40),
    VIEW_BOUND(labelBoxOpacity, boundInt8, 1, 0, 100),
    VIEW_BOUND(cityCount, boundUInt8, 1, 0, maxDisplayCities),
    VIEW_BOUND(backgroundImagePath, boundText, 260, 0, 0),
    VIEW_BOUND(starsBrightness, boundUInt8, 1, 0, 100),
    VIEW_BOUND(starsDensity, boundUInt8, 1, 0, 100),
    VIEW_BOUND(filterMode, boundUInt8, 1, 0, 2),
    VIEW_BOUND(antiAliasingSmoothness, boundUInt8, 1, 0, 100),
    VIEW_BOUND(atmosphereThickness, boundInt8, 1, 0, 100),
    VIEW_BOUND(atmosphereRefraction, boundInt8, 1, 0, 100),
    VIEW_BOUND(atmosphereOuterDensity, boundInt8, 1, 0, 100),
    VIEW_BOUND(atmosphereInnerDensity, boundInt8, 1, 0, 100),
};

const FieldBounds pointBounds[] = {
    {"latitude", offsetof(CameraPoint, latitude), boundDouble, 1, 0, -waypointAngleLimit, waypointAngleLimit},
    {"longitude", offsetof(CameraPoint, longitude), boundDouble, 1, 0, -waypointAngleLimit, waypointAngleLimit},
    {"zoom", offsetof(CameraPoint, zoom), boundDouble, 1, 0, -waypointZoomLimit, waypointZoomLimit},
};

// The texts of the Preferences are used bounded by their fields wherever
// they are read (a full password field has no room for its zero), so only
// the numbers are checked.
const FieldBounds preferenceBounds[] = {
    PREF_BOUND(startDelaySeconds, boundInt32, 0, 3600),
    PREF_BOUND(timeBiasMinutes, boundInt32, -1440, 1440),
    PREF_BOUND(terminatorShiftMinutes, boundInt32, -1440, 1440),
    PREF_BOUND(cloudType, boundInt32, 0, 1),
    PREF_BOUND(cloudDataMode, boundInt32, 0, 2),
    PREF_BOUND(downloadIntervalHours, boundInt32, -10000, 744),
    PREF_BOUND(proxyMode, boundInt32, 0, 1),
    PREF_BOUND(proxyPort, boundInt32, 0, 65535),
};

const FieldBounds dynamicBounds[] = {
    DYN_BOUND(clouds1LastDownload, 0, latestMoment),
    DYN_BOUND(clouds2LastDownload, 0, latestMoment),
    DYN_BOUND(clouds1LastCheck, 0, latestMoment),
    DYN_BOUND(clouds2LastCheck, 0, latestMoment),
};

template <typename T>
double numberAt(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return static_cast<double>(value);
}

size_t elementSize(BoundKind kind)
{
    switch (kind) {
    case boundInt8:
    case boundUInt8: return 1;
    case boundInt32: return 4;
    case boundInt64:
    case boundDouble: return 8;
    default: return 0;
    }
}

double elementValue(const uint8_t* at, BoundKind kind)
{
    switch (kind) {
    case boundInt8: return numberAt<int8_t>(at);
    case boundUInt8: return numberAt<uint8_t>(at);
    case boundInt32: return numberAt<int32_t>(at);
    case boundInt64: return numberAt<int64_t>(at);
    default: return numberAt<double>(at);
    }
}

bool textWithinBounds(const uint8_t* at, const FieldBounds& field)
{
    const char* text = reinterpret_cast<const char*>(at);
    size_t length = strnlen(text, static_cast<size_t>(field.count));
    if (length == static_cast<size_t>(field.count))
        return false;
    return field.kind == boundText || length == 0 || isPlainFileName(text);
}

// Bytes from the field's first element to the end of its last.
size_t fieldSpan(const FieldBounds& field)
{
    if (field.kind == boundText || field.kind == boundPlainName)
        return static_cast<size_t>(field.count);
    size_t size = elementSize(field.kind);
    size_t stride = field.stride ? field.stride : size;
    return stride * static_cast<size_t>(field.count - 1) + size;
}

}  // namespace

FieldBoundsTable viewSettingsBounds()
{
    return {viewBounds, sizeof viewBounds / sizeof viewBounds[0]};
}

FieldBoundsTable cameraPointBounds()
{
    return {pointBounds, sizeof pointBounds / sizeof pointBounds[0]};
}

FieldBoundsTable preferencesBounds()
{
    return {preferenceBounds, sizeof preferenceBounds / sizeof preferenceBounds[0]};
}

FieldBoundsTable dynamicStateBounds()
{
    return {dynamicBounds, sizeof dynamicBounds / sizeof dynamicBounds[0]};
}

bool fieldWithinBounds(const void* record, const FieldBounds& field)
{
    const uint8_t* at = static_cast<const uint8_t*>(record) + field.offset;
    if (field.kind == boundText || field.kind == boundPlainName)
        return textWithinBounds(at, field);
    size_t stride = field.stride ? field.stride : elementSize(field.kind);
    for (int i = 0; i < field.count; ++i) {
        double value = elementValue(at + stride * static_cast<size_t>(i), field.kind);
        // Written so that no number fails as well.
        if (!(value >= field.lowest && value <= field.highest))
            return false;
    }
    return true;
}

bool recordWithinBounds(const void* record, FieldBoundsTable table)
{
    for (size_t i = 0; i < table.count; ++i)
        if (!fieldWithinBounds(record, table.fields[i]))
            return false;
    return true;
}

int restoreFieldsOutOfBounds(void* record, const void* builtIn, FieldBoundsTable table)
{
    int restored = 0;
    for (size_t i = 0; i < table.count; ++i) {
        const FieldBounds& field = table.fields[i];
        if (fieldWithinBounds(record, field))
            continue;
        size_t span = fieldSpan(field);
        uint8_t* to = static_cast<uint8_t*>(record) + field.offset;
        const uint8_t* from = static_cast<const uint8_t*>(builtIn) + field.offset;
        if (field.stride == 0) {
            std::memcpy(to, from, span);
        } else {
            // Strided elements: only the field's own bytes of each element.
            for (int e = 0; e < field.count; ++e)
                std::memcpy(to + field.stride * e, from + field.stride * e, elementSize(field.kind));
        }
        ++restored;
    }
    return restored;
}
