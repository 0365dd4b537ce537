// Bounds tables of the settings records and the checks over them.
// Platform-independent; see settings/record_bounds.h.
#include "settings/record_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/data_folder.h"
#include "settings/preferences.h"
#include "settings/record_fields.h"
#include "settings/view_settings.h"

namespace {

constexpr double pi = 3.14159265358979323846;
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

// What the shared ranges table leaves to the files' checks: texts, the
// waypoints and the last render's moment; the version pair is left to
// isCompatibleRecord.
const FieldBounds viewExtras[] = {
    {"mapName", offsetof(ViewSettings, mapName), boundPlainName, 64, 0, 0, 0},
    {"backgroundImagePath", offsetof(ViewSettings, backgroundImagePath), boundText, 260, 0, 0, 0},
    // Stamped at each render but kept in the file: the schedule subtracts it from the clock.
    {"lastRenderTime", offsetof(ViewSettings, lastRenderTime), boundInt64, 1, 0, 0, latestMoment},
    {"cameraPoints.latitude", offsetof(ViewSettings, cameraPoints) + offsetof(CameraPoint, latitude), boundDouble,
     maxCameraPoints, sizeof(CameraPoint), -waypointAngleLimit, waypointAngleLimit},
    {"cameraPoints.longitude", offsetof(ViewSettings, cameraPoints) + offsetof(CameraPoint, longitude), boundDouble,
     maxCameraPoints, sizeof(CameraPoint), -waypointAngleLimit, waypointAngleLimit},
    {"cameraPoints.zoom", offsetof(ViewSettings, cameraPoints) + offsetof(CameraPoint, zoom), boundDouble,
     maxCameraPoints, sizeof(CameraPoint), -waypointZoomLimit, waypointZoomLimit},
};
const char* const viewFieldsLeftOut[] = {"formatVersion", "formatRevision"};

const FieldBounds pointBounds[] = {
    {"latitude", offsetof(CameraPoint, latitude), boundDouble, 1, 0, -waypointAngleLimit, waypointAngleLimit},
    {"longitude", offsetof(CameraPoint, longitude), boundDouble, 1, 0, -waypointAngleLimit, waypointAngleLimit},
    {"zoom", offsetof(CameraPoint, zoom), boundDouble, 1, 0, -waypointZoomLimit, waypointZoomLimit},
};

const FieldBounds dynamicBounds[] = {
    {"clouds1LastDownload", offsetof(DynamicState, clouds1LastDownload), boundInt64, 1, 0, 0, latestMoment},
    {"clouds2LastDownload", offsetof(DynamicState, clouds2LastDownload), boundInt64, 1, 0, 0, latestMoment},
    {"clouds1LastCheck", offsetof(DynamicState, clouds1LastCheck), boundInt64, 1, 0, 0, latestMoment},
    {"clouds2LastCheck", offsetof(DynamicState, clouds2LastCheck), boundInt64, 1, 0, 0, latestMoment},
};

bool boundKindOf(FieldKind kind, BoundKind* boundOut)
{
    switch (kind) {
    case fieldInt8: *boundOut = boundInt8; return true;
    case fieldUInt8: *boundOut = boundUInt8; return true;
    case fieldInt32: *boundOut = boundInt32; return true;
    case fieldUInt32: *boundOut = boundUInt32; return true;
    case fieldInt64: *boundOut = boundInt64; return true;
    case fieldDouble: *boundOut = boundDouble; return true;
    default: return false;
    }
}

bool isLeftOut(const char* name, const char* const* leftOut, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(name, leftOut[i]) == 0)
            return true;
    return false;
}

// The numbers of every stored field with a range, widened to take in 0
// (what a short file leaves), followed by the extras.
std::vector<FieldBounds> boundsFromRanges(RecordFieldTable fields,
                                          const char* const* leftOut, size_t leftOutCount,
                                          const FieldBounds* extras, size_t extraCount)
{
    std::vector<FieldBounds> bounds;
    for (size_t i = 0; i < fields.count; ++i) {
        const RecordField& field = fields.fields[i];
        const FieldRange* range = fieldRange(field);
        BoundKind kind;
        if (!range || range->runTime || isLeftOut(field.name, leftOut, leftOutCount) || !boundKindOf(field.kind, &kind))
            continue;
        double lowest = std::min(range->low, 0.0), highest = std::max(range->high, 0.0);
        if (kind == boundDouble && (lowest < 0 || highest > 1)) {
            lowest -= angleSlack;
            highest += angleSlack;
        }
        bounds.push_back(FieldBounds{field.name, field.offset, kind, field.count, 0, lowest, highest});
    }
    bounds.insert(bounds.end(), extras, extras + extraCount);
    return bounds;
}

// The Options dialog's interval box takes numbers from -10000 on, so that
// the hidden interval -5173 gets through; a file may hold any of them.
FieldBounds withHiddenInterval(FieldBounds bounds)
{
    if (std::strcmp(bounds.name, "downloadIntervalHours") == 0)
        bounds.lowest = -10000;
    return bounds;
}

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
    case boundInt32:
    case boundUInt32: return 4;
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
    case boundUInt32: return numberAt<uint32_t>(at);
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
    static const std::vector<FieldBounds> bounds =
        boundsFromRanges(viewSettingsFields(), viewFieldsLeftOut,
                         sizeof viewFieldsLeftOut / sizeof viewFieldsLeftOut[0], viewExtras,
                         sizeof viewExtras / sizeof viewExtras[0]);
    return {bounds.data(), bounds.size()};
}

FieldBoundsTable cameraPointBounds()
{
    return {pointBounds, sizeof pointBounds / sizeof pointBounds[0]};
}

FieldBoundsTable preferencesBounds()
{
    static const std::vector<FieldBounds> bounds = [] {
        std::vector<FieldBounds> fromRanges =
            boundsFromRanges(preferencesFields(), nullptr, 0, nullptr, 0);
        for (FieldBounds& field : fromRanges)
            field = withHiddenInterval(field);
        return fromRanges;
    }();
    return {bounds.data(), bounds.size()};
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
