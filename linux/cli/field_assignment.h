// "FIELD=VALUE" assignments of the command line: the field found by name in a
// record's table, the value parsed by its type and refused outside the
// field's range, run-time fields refused with a word on why.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

#include "settings/record_fields.h"

struct RecordTables {
    const char* recordName;  // "view settings", "preferences", ...
    RecordFieldTable fields;
    size_t recordSize;
};

RecordTables viewSettingsTables();
RecordTables preferencesTables();
RecordTables dynamicStateTables();

// Outcome of one assignment.
enum AssignmentResult {
    assignmentDone,
    assignmentNoSuchField,  // nothing printed: the caller may try another record
    assignmentRefused,      // a one-line message was printed
};

// Sets the field named before '=' from the text after it. A refused value
// leaves the record as it was. hideValue keeps the value out of messages
// (passwords).
AssignmentResult assignField(void* record, const RecordTables& tables, const char* assignment, bool hideValue,
                             const char* command, FILE* err);

// The field's value as text, numbers as short as reads back the same value
// ("0.4", not "0.40000000000000002"), in the form assignField reads.
std::string displayRecordField(const void* record, const RecordField& field);

// What a value of the kind looks like ("whole number", "colour R,G,B", ...).
const char* fieldKindWord(FieldKind kind);

// The range of a field as text ("0..100", "run-time", or "" when it has none).
void describeFieldRange(const RecordField& field, char* text, size_t size);
