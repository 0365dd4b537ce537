// Bounds tables of the settings records and the checks over them.
// Platform-independent; see settings/record_bounds.h.
#include "settings/record_bounds.h"

#include <cstring>
#include <vector>

#include "settings/preferences.h"
#include "settings/view_settings.h"

namespace {

// The version pair is left to isCompatibleRecord.
const char* const viewFieldsLeftOut[] = {"formatVersion", "formatRevision"};

// With a null list the count must be 0; the loop then never touches the list and no field is left
// out.
bool isLeftOut(const char* name, const char* const* leftOut, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(name, leftOut[i]) == 0)
            return true;
    return false;
}

// The ranged columns of the camera points, each over the points at stride.
void addCameraPointColumns(std::vector<FieldBounds>& bounds, size_t offset, int points, size_t stride,
                           const char* const* names)
{
    // The names run parallel to the columns of cameraPointFields and are indexed by i even when a
    // column without a range is skipped. A column added or moved there needs the same change in
    // the caller's list.
    RecordFieldTable columns = cameraPointFields();
    for (size_t i = 0; i < columns.count; ++i) {
        const RecordField& column = columns.fields[i];
        const FieldRange* range = fieldLimits(column);
        if (range)
            bounds.push_back(FieldBounds{names ? names[i] : column.name, offset + column.offset, column.kind, points,
                                         stride, *range});
    }
}

// Every stored field of the table with a range or a text, and the columns of
// its camera points.
std::vector<FieldBounds> boundsOf(RecordFieldTable fields, const char* const* leftOut, size_t leftOutCount)
{
    static const char* const pointColumnNames[] = {"cameraPoints.latitude", "cameraPoints.longitude",
                                                   "cameraPoints.zoom", "cameraPoints.minutes"};
    std::vector<FieldBounds> bounds;
    for (size_t i = 0; i < fields.count; ++i) {
        const RecordField& field = fields.fields[i];
        if (isLeftOut(field.name, leftOut, leftOutCount))
            continue;
        // For a text the count is its width in bytes, and the zero range is a filler that
        // fieldWithinBounds does not read. A field of another kind that has no limits matches none
        // of the branches, gets no entry and so passes unchecked.
        if (field.kind == fieldText || field.kind == fieldPlainName)
            bounds.push_back(FieldBounds{field.name, field.offset, field.kind, field.count, 0, {0, 0, false}});
        else if (field.kind == fieldCameraPoint)
            addCameraPointColumns(bounds, field.offset, field.count, sizeof(CameraPoint), pointColumnNames);
        else if (const FieldRange* range = fieldLimits(field))
            bounds.push_back(FieldBounds{field.name, field.offset, field.kind, field.count, 0, *range});
    }
    return bounds;
}

template <typename T>
double numberAt(const uint8_t* at)
{
    T value;
    // Copied out because the address is computed from an untyped record and need not be aligned
    // for T. A 64-bit integer beyond 2^53 in size may be rounded by the conversion before its
    // range is tested.
    std::memcpy(&value, at, sizeof value);
    return static_cast<double>(value);
}

size_t elementSize(FieldKind kind)
{
    switch (kind) {
    case fieldInt8:
    case fieldUInt8:
        return 1;
    case fieldInt32:
    case fieldUInt32:
        return 4;
    case fieldInt64:
    case fieldDouble:
        return 8;
    default:
        return 0;
    }
}

double elementValue(const uint8_t* at, FieldKind kind)
{
    switch (kind) {
    case fieldInt8:
        return numberAt<int8_t>(at);
    case fieldUInt8:
        return numberAt<uint8_t>(at);
    case fieldInt32:
        return numberAt<int32_t>(at);
    case fieldUInt32:
        return numberAt<uint32_t>(at);
    case fieldInt64:
        return numberAt<int64_t>(at);
    default:
        return numberAt<double>(at);
    }
}

bool isText(const FieldBounds& field)
{
    return field.kind == fieldText || field.kind == fieldPlainName;
}

// Bytes from the field's first element to the end of its last.
size_t fieldSpan(const FieldBounds& field)
{
    if (isText(field))
        return static_cast<size_t>(field.count);
    // A stride of 0 means packed elements. For example, a double column over 20 points 32 bytes
    // apart spans 32 * 19 + 8 = 616 bytes, which takes in the other columns lying between its
    // elements.
    size_t size = elementSize(field.kind);
    size_t stride = field.stride ? field.stride : size;
    return stride * static_cast<size_t>(field.count - 1) + size;
}

}  // namespace

FieldBoundsTable viewSettingsBounds()
{
    // Built on the first call and not changed afterwards, so the pointer in the returned table
    // stays valid for later callers.
    static const std::vector<FieldBounds> bounds =
        boundsOf(viewSettingsFields(), viewFieldsLeftOut, sizeof viewFieldsLeftOut / sizeof viewFieldsLeftOut[0]);
    return {bounds.data(), bounds.size()};
}

FieldBoundsTable cameraPointBounds()
{
    static const std::vector<FieldBounds> bounds = [] {
        std::vector<FieldBounds> columns;
        // Describes one point standing alone: offsets count from the point itself, and with a
        // single element the stride of 0 has no effect. loadCameraPath applies this table to each
        // point in turn.
        addCameraPointColumns(columns, 0, 1, 0, nullptr);
        return columns;
    }();
    return {bounds.data(), bounds.size()};
}

FieldBoundsTable preferencesBounds()
{
    static const std::vector<FieldBounds> bounds = boundsOf(preferencesFields(), nullptr, 0);
    return {bounds.data(), bounds.size()};
}

FieldBoundsTable dynamicStateBounds()
{
    static const std::vector<FieldBounds> bounds = boundsOf(dynamicStateFields(), nullptr, 0);
    return {bounds.data(), bounds.size()};
}

bool fieldWithinBounds(const void* record, const FieldBounds& field)
{
    const uint8_t* at = static_cast<const uint8_t*>(record) + field.offset;
    if (isText(field))
        return fieldTextAllowed(field.kind, reinterpret_cast<const char*>(at), field.count);
    size_t stride = field.stride ? field.stride : elementSize(field.kind);
    for (int i = 0; i < field.count; ++i)
        if (!fieldNumberAllowed(field.kind, field.range,
                                elementValue(at + stride * static_cast<size_t>(i), field.kind)))
            return false;
    return true;
}

bool recordWithinBounds(const void* record, FieldBoundsTable table)
{
    for (size_t i = 0; i < table.count; ++i)
        if (!fieldWithinBounds(record, table.fields[i]))
            return false;
    return true;
}

// Replaces a whole table entry even if just one of its elements is bad: one wrong latitude resets
// that column for every point, while the other columns keep their values. The result counts
// entries, so a path with bad latitudes and bad zooms adds 2. Both records must share the layout
// the table describes, and fields without an entry, such as the version pair, stay as they are.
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
            // Packed elements and texts have no foreign bytes between them, so one copy of the
            // span is enough.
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
