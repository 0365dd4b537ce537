// Fields of the settings records by name: a table per record that names each
// field with its offset, type, element count and range. The ranges are the
// one set of limits of the program: the dialogs read their limits from them,
// the command line refuses what lies outside them when it is typed, and the
// record loaders check stored records against them (settings/record_bounds.h),
// all through fieldNumberAllowed. Platform-independent.
#pragma once
#include <cstddef>
#include <string>

// The type of a field's elements; the loaders' bounds use the same kinds.
enum FieldKind {
    fieldInt8,
    fieldUInt8,
    fieldInt32,
    fieldUInt32,
    fieldInt64,
    fieldDouble,
    fieldColor,        // COLORREF, written as "red,green,blue"
    fieldText,         // zero-terminated, count = width in bytes
    fieldPlainName,    // a text that names a file without leaving its folder (or is empty)
    fieldCameraPoint,  // latitude,longitude,zoom,minutes per point
};

// The lowest and highest value of every number in a field (the limits the
// dialogs use). A run-time field is one that every render fills anew.
struct FieldRange {
    double low;
    double high;
    bool runTime;  // written by each render; a value set beforehand is lost
};

// Whether a number may be stored in a field of that kind and range: within
// the range, with the last bit of slack that a value converted from degrees
// needs; or 0, which the dialogs store for an empty edit box (and a short
// file leaves); never a value that is no number or infinite.
bool fieldNumberAllowed(FieldKind kind, const FieldRange& range, double value);
// Whether width bytes at text hold a text the field may keep: one that ends
// inside them, and for a plain name one that stays in its folder.
bool fieldTextAllowed(FieldKind kind, const char* text, int width);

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

// One waypoint's columns (latitude, longitude, zoom, minutes), with the
// bounds of every camera point of a record.
RecordFieldTable cameraPointFields();

const RecordField* findRecordField(RecordFieldTable table, const char* name);
// The range of a named field of a table, for the dialogs' limits; a field
// without one (a programming error) gives 0..0.
FieldRange namedFieldRange(RecordFieldTable table, const char* name);

// The field's range, or null when it has none.
const FieldRange* fieldRange(const RecordField& field);
// The range a field's stored numbers are checked against, or null: fields
// without one, and the run-time fields that every render fills anew.
const FieldRange* fieldLimits(const RecordField& field);
// True when every number of the field in the record is allowed by its range,
// and its text by fieldTextAllowed (always for a field without either).
bool fieldWithinRange(const void* record, const RecordField& field);

// Why setRecordField refused a text.
struct FieldRefusal {
    bool outOfRange;     // false: the text does not parse as the field's kind
    const char* column;  // the camera point column out of range, or null
    FieldRange range;    // the range a number lay outside
};

// The range as the refusal shows it: "1..1000 or 0", "-100..100".
std::string describeFieldRange(const FieldRange& range);

// Sets a field from text: numbers, comma-separated for arrays, rectangles,
// colours and camera points (fewer values than elements set the leading
// ones). Returns false, leaving the record as it was, when the text does not
// parse, a text is too long (or, for a plain name, leaves its folder), or a
// number is not allowed in its field (then *refusalOut says which range).
bool setRecordField(void* record, const RecordField& field, const char* text, FieldRefusal* refusalOut = nullptr);

// The field's value as text, in the form setRecordField reads.
std::string formatRecordField(const void* record, const RecordField& field);
