// Fields of the settings records by name: a table per record that names each
// field with its offset, type, element count and range, so that front ends
// (the command-line program, later presets and tests) can read and set any
// field from text, and the record loaders can check stored records against
// the same limits. Platform-independent.
#pragma once
#include <cstddef>
#include <string>

enum FieldKind {
    fieldInt8,
    fieldUInt8,
    fieldInt32,
    fieldUInt32,
    fieldInt64,
    fieldDouble,
    fieldColor,        // COLORREF, written as "red,green,blue"
    fieldText,         // zero-terminated, count = width in bytes
    fieldCameraPoint,  // latitude,longitude,zoom,minutes per point
};

// The lowest and highest value of every number in a field (the limits the
// dialogs use); front ends refuse values outside it. A run-time field is one
// that every render fills anew.
struct FieldRange {
    double low;
    double high;
    bool runTime;  // written by each render; a value set beforehand is lost
};

struct RecordField {
    const char* name;
    size_t offset;
    FieldKind kind;
    int count;    // elements of an array, or the width of a text
    bool ranged;  // false for texts, colours, camera points, and fields whose type bounds are their range
    FieldRange range;
};

struct RecordFieldTable {
    const RecordField* fields;
    size_t count;
};

RecordFieldTable viewSettingsFields();
RecordFieldTable preferencesFields();
RecordFieldTable dynamicStateFields();

const RecordField* findRecordField(RecordFieldTable table, const char* name);

// The field's range, or null when it has none.
const FieldRange* fieldRange(const RecordField& field);
// True when every number of the field in the record lies within its range
// (always for a field without one).
bool fieldWithinRange(const void* record, const RecordField& field);

// Sets a field from text: numbers, comma-separated for arrays, rectangles,
// colours and camera points (fewer values than elements set the leading
// ones). Returns false, leaving the record as it was, when the text does not
// parse or a value is out of the field's range.
bool setRecordField(void* record, const RecordField& field, const char* text);

// The field's value as text, in the form setRecordField reads.
std::string formatRecordField(const void* record, const RecordField& field);
