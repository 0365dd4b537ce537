// The values a settings record read from a file may hold, field by field:
// the fields' own ranges and texts of settings/record_fields.h, checked by
// the same rule that refuses a value when it is typed (fieldNumberAllowed,
// fieldTextAllowed), with the waypoints' columns one by one. Loaders check
// every record read from a file against these tables and either refuse it or
// give each field outside them its built-in value. Platform-independent.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/record_fields.h"

struct FieldBounds {
    const char* name;
    size_t offset;
    FieldKind kind;    // a number kind, fieldText or fieldPlainName
    int count;         // elements (for texts: the field's width in bytes)
    size_t stride;     // bytes from one element to the next; 0: the element's own size
    FieldRange range;  // numbers only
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
