// The ranges the settings fields keep: one table per record that gives, by
// field name, the lowest and highest value of every number in the field (the
// limits the dialogs use), and marks the run-time fields that every render
// fills anew. Front ends refuse values outside a range; the record loaders
// can check stored records against the same table. Platform-independent.
#pragma once
#include <cstddef>

struct RecordField;

struct FieldRange {
    const char* name;
    double low;
    double high;
    bool runTime;  // written by each render; a value set beforehand is lost
};

struct FieldRangeTable {
    const FieldRange* ranges;
    size_t count;
};

FieldRangeTable viewSettingsRanges();
FieldRangeTable preferencesRanges();

// The range of the named field, or null when the field has none (texts,
// colours, camera points, and fields whose type bounds are their range).
const FieldRange* findFieldRange(FieldRangeTable table, const char* name);

// True when every number of the field in the record lies within the range.
bool fieldWithinRange(const void* record, const RecordField& field, const FieldRange& range);
