// Checked "FIELD=VALUE" assignments for the command line.
#include "linux/cli/field_assignment.h"

#include <charconv>
#include <cstring>
#include <string>

#include "linux/cli/arguments.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"

namespace {

// Turns FIELD=VALUE text from the command line into changes of a settings record, and record
// values back into text. The table functions pair a record's name with its fields and size.
// assignField looks the field up there, refuses run-time ones and leaves parsing and range checks
// to setRecordField, whose refusal it words as a message. Records are passed as untyped pointers,
// so the caller must pair each with the tables of its own type.
const char* kindWord(FieldKind kind)
{
    switch (kind) {
    case fieldInt8:
    case fieldUInt8:
    case fieldInt32:
    case fieldUInt32:
    case fieldInt64:
        return "whole number";
    case fieldDouble:
        return "number";
    case fieldColor:
        return "colour R,G,B";
    case fieldText:
        return "text";
    case fieldPlainName:
        return "name without a folder";
    case fieldCameraPoint:
        return "camera points LAT,LON,ZOOM,MINUTES,...";
    }
    return "value";
}

}  // namespace

const char* fieldKindWord(FieldKind kind)
{
    return kindWord(kind);
}

RecordTables viewSettingsTables()
{
    return {"view settings", viewSettingsFields(), sizeof(ViewSettings)};
}

RecordTables preferencesTables()
{
    return {"preferences", preferencesFields(), sizeof(Preferences)};
}

RecordTables dynamicStateTables()
{
    return {"dynamic-state", dynamicStateFields(), sizeof(DynamicState)};
}

// Text that does not fit is cut to size - 1 characters, and the result still ends in a zero.
void describeFieldRange(const RecordField& field, char* text, size_t size)
{
    const FieldRange* range = fieldRange(field);
    if (!range)
        std::snprintf(text, size, "%s", "");
    else if (range->runTime)
        std::snprintf(text, size, "run-time");
    else
        std::snprintf(text, size, "%s", describeFieldRange(*range).c_str());
}

AssignmentResult assignField(void* record, const RecordTables& tables, const char* assignment, bool hideValue,
                             const char* command, FILE* err)
{
    // The first '=' splits the text, so a value may contain more of them: "NAME=a=b" sets NAME to
    // "a=b".
    const char* equals = std::strchr(assignment, '=');
    if (!equals) {
        // Without an '=' the whole argument could be the secret itself, so hideValue replaces all
        // of it.
        badArguments(err, command, "--set takes FIELD=VALUE, not \"%s\"", hideValue ? "..." : assignment);
        return assignmentRefused;
    }
    std::string name(assignment, equals - assignment);
    const RecordField* field = findRecordField(tables.fields, name.c_str());
    if (!field)
        return assignmentNoSuchField;
    const FieldRange* range = fieldRange(*field);
    if (range && range->runTime) {
        badArguments(err, command, "%s is filled by every render and cannot be set (see lumaterra fields)",
                     field->name);
        return assignmentRefused;
    }
    const char* value = equals + 1;
    const char* shown = hideValue ? "this value" : value;
    FieldRefusal refusal;
    if (!setRecordField(record, *field, value, &refusal)) {
        // For a field of several values, refusal.column names the one at fault, printed as
        // FIELD.COLUMN.
        if (refusal.outOfRange)
            badArguments(err, command, "%s%s%s takes %s, not %s", field->name, refusal.column ? "." : "",
                         refusal.column ? refusal.column : "", describeFieldRange(refusal.range).c_str(), shown);
        else
            badArguments(err, command, "%s takes a %s, not \"%s\"", field->name, kindWord(field->kind), shown);
        return assignmentRefused;
    }
    return assignmentDone;
}

std::string displayRecordField(const void* record, const RecordField& field)
{
    if (field.kind != fieldDouble)
        return formatRecordField(record, field);
    std::string text;
    const uint8_t* bytes = static_cast<const uint8_t*>(record) + field.offset;
    // A count of 0 stands for a single value. Three doubles 0.4, 1 and 0 come out as "0.4,1,0".
    for (int k = 0; k < (field.count > 0 ? field.count : 1); k++) {
        double value;
        std::memcpy(&value, bytes + k * sizeof value, sizeof value);
        char number[32];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double, which fits in 32 characters. It adds no closing zero, so written.ptr marks the
        // end.
        std::to_chars_result written = std::to_chars(number, number + sizeof number, value);
        text += (k ? "," : "") + std::string(number, written.ptr);
    }
    return text;
}
