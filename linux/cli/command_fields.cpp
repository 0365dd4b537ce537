// "lumaterra fields": every field that --set takes, record by record, with
// the form of its value and its range; run-time fields are named as such.
#include <cstring>

#include "linux/cli/arguments.h"
#include "linux/cli/field_assignment.h"
#include "linux/cli/field_meanings.h"

namespace {

const char fieldsUsage[] = "usage: lumaterra fields [view|prefs]\n"
                           "Lists the fields that render --set and settings --set take (view), or that\n"
                           "prefs --set takes (prefs), with the form and range of their values, what\n"
                           "the values of a field mean where a number names a choice, and which fields\n"
                           "only the Windows program uses. Whole numbers are decimal, or hexadecimal\n"
                           "with 0x (0x1F).\n";

// Prints the heading, then for each field a line with its name, form and range, followed by up to
// two indented notes. The record's name goes along with the field's name when the notes are looked
// up.
void printTable(const RecordTables& tables, const char* heading, FILE* out)
{
    std::fprintf(out, "%s\n", heading);
    for (size_t k = 0; k < tables.fields.count; k++) {
        const RecordField& field = tables.fields.fields[k];
        // Matches the word anywhere in the name, upper and lower case counting, so a new secret
        // field stays hidden only if its name contains it.
        if (std::strstr(field.name, "Password"))
            continue;  // set through prefs --set, never shown
        char range[64];
        describeFieldRange(field, range, sizeof range);
        char form[96];
        // A count above 1 means a list for numbers but a size in bytes for text, where one byte is
        // kept for the end: a count of 64 reads "text of at most 63 bytes".
        if (field.count > 1 && field.kind != fieldText)
            std::snprintf(form, sizeof form, "%d x %s", field.count, fieldKindWord(field.kind));
        else if (field.kind == fieldText)
            std::snprintf(form, sizeof form, "text of at most %d bytes", field.count - 1);
        else
            std::snprintf(form, sizeof form, "%s", fieldKindWord(field.kind));
        // describeFieldRange gives this word in place of a range. The text must match exactly, or
        // the field would be listed as one the user can set.
        if (std::strcmp(range, "run-time") == 0) {
            std::fprintf(out, "  %-30s run-time: filled by every render\n", field.name);
            continue;
        }
        std::fprintf(out, "  %-30s %-28s %s\n", field.name, form, range);
        // No meaning, no line. The empty name is padded to the same 30 columns, which puts the
        // note two columns to the right of where the form starts.
        if (const char* meaning = fieldMeaning(tables.recordName, field.name))
            std::fprintf(out, "  %-30s   %s\n", "", meaning);
        if (unusedOnLinux(tables.recordName, field.name))
            std::fprintf(out, "  %-30s   (used by the Windows program only; nothing on Linux)\n", "");
    }
}

}  // namespace

int runFieldsCommand(int argc, char** argv, FILE* out, FILE* err)
{
    // Both lists are shown by default; naming one switches the other off.
    bool view = true, prefs = true;
    if (argc == 1 && std::strcmp(argv[0], "view") == 0)
        prefs = false;
    else if (argc == 1 && std::strcmp(argv[0], "prefs") == 0)
        view = false;
    else if (argc == 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
        std::fputs(fieldsUsage, out);
        return exitSuccess;
    } else if (argc != 0)
        return badArguments(err, "fields", "takes view or prefs, not \"%s\" (see --help)", argv[0]);
    if (view)
        printTable(viewSettingsTables(), "view settings (render --set, settings --set):", out);
    // prefs --set takes the fields of two records, so this choice prints two tables.
    if (prefs) {
        printTable(preferencesTables(), "preferences (prefs --set):", out);
        printTable(dynamicStateTables(), "dynamic state (prefs --set):", out);
    }
    return exitSuccess;
}
