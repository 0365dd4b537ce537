// The values a settings record read from a file may hold, field by field:
// the ranges of settings/record_fields.h (the dialogs' limits) widened to take
// in 0, since a short file leaves zeros; finite reals only; texts that end
// inside their field, a map name that stays in its folder; waypoints and
// download moments within reason. Loaders check every record read from a
// file against these tables and either refuse it or give each field outside
// them its built-in value. Platform-independent.
#pragma once
#include <cstddef>
#include <cstdint>

enum BoundKind {
    boundInt8,
    boundUInt8,
    boundInt32,
    boundUInt32,
    boundInt64,
    boundDouble,
    boundText,       // zero-terminated inside its count bytes
    boundPlainName,  // a text that names a file without leaving its folder (or is empty)
};

struct FieldBounds {
    const char* name;
    size_t offset;
    BoundKind kind;
    int count;      // elements (for texts: the field's width in bytes)
    size_t stride;  // bytes from one element to the next; 0: the element's own size
    double lowest;  // numbers only
    double highest;
};

struct FieldBoundsTable {
    const FieldBounds* fields;
    size_t count;
};

FieldBoundsTable viewSettingsBounds();  // includes the 20 camera points
FieldBoundsTable cameraPointBounds();   // one CameraPoint's latitude, longitude and zoom
FieldBoundsTable preferencesBounds();
FieldBoundsTable dynamicStateBounds();

// Whether every element of the field lies within its bounds.
bool fieldWithinBounds(const void* record, const FieldBounds& field);
// Whether every field of the table does.
bool recordWithinBounds(const void* record, FieldBoundsTable table);
// Gives each field outside its bounds the value it has in builtIn (a record
// of the same type); the number of fields so restored.
int restoreFieldsOutOfBounds(void* record, const void* builtIn, FieldBoundsTable table);
