// "lumaterra prefs": shows the Preferences and dynamic-state records of the
// data folder by field name and changes fields, saving both records as the
// program does (the passwords only into the protected store). Passwords are
// never printed.
#include <cstring>
#include <string>
#include <vector>

#include "base/folders.h"
#include "linux/cli/arguments.h"
#include "linux/cli/field_assignment.h"
#include "linux/cli/view_options.h"
#include "platform/secret_store.h"
#include "settings/password_store.h"
#include "settings/preferences.h"
#include "settings/record_fields.h"
#include "settings/settings_files.h"

namespace {

const char prefsUsage[] = "usage: lumaterra prefs [--set FIELD=VALUE]... [--program-folder DIR] [--data-folder DIR]\n"
                          "Shows every field of the Preferences and dynamic-state records (passwords only\n"
                          "as set or empty); with --set, changes fields of either record and saves them.\n"
                          "cloudPassword and proxyPassword are kept only in the desktop's secret store\n"
                          "(GNOME Keyring, KWallet: the Secret Service of the session bus), never in a file.\n"
                          "Live clouds: --set cloudType=1 --set cloudDataMode=1 downloads the public live\n"
                          "cloud map (clouds2Url, https://clouds.matteason.co.uk; Contains modified EUMETSAT\n"
                          "data) every downloadIntervalHours (at least 3).\n";

// The test is a case-sensitive search for "Password" anywhere in the field's name, so
// cloudPassword and proxyPassword match. A new secret field is masked by printFields only if its
// name contains that word with a capital P.
bool isPasswordField(const RecordField& field)
{
    return std::strstr(field.name, "Password") != nullptr;
}

// One loop serves both records: record is untyped and is read through the table, so the caller
// must pass a record together with its own table.
void printFields(const void* record, RecordFieldTable table, FILE* out)
{
    for (size_t k = 0; k < table.count; k++) {
        const RecordField& field = table.fields[k];
        std::string value = formatRecordField(record, field);
        // The formatted value of a password serves only to tell empty from set; it is replaced
        // here, before the print, so the text itself never reaches the output.
        if (isPasswordField(field))
            value = value.empty() ? "(empty)" : "(set)";
        std::fprintf(out, "%s=%s\n", field.name, value.c_str());
    }
}

// Sets FIELD=VALUE in whichever record has the field; false with a message.
bool applyAssignment(const char* assignment, FILE* err)
{
    // The whole assignment is searched, value included, so a value that happens to contain
    // "Password" is hidden as well. That errs on the side of hiding too much in messages.
    bool hideValue = std::strstr(assignment, "Password") != nullptr;  // never repeat a password
    AssignmentResult result = assignField(&preferences, preferencesTables(), assignment, hideValue, "prefs", err);
    // The second record is tried only when the first has no such field. A field that was found but
    // got a bad value keeps its result, so one mistake does not bring a second, misleading
    // message.
    if (result == assignmentNoSuchField)
        result = assignField(&dynamicState, dynamicStateTables(), assignment, hideValue, "prefs", err);
    if (result == assignmentNoSuchField) {
        // strcspn stops at the "=", or at the end when there is none, so the message repeats only
        // the field name and never the value: "proxyPasword=abc" is reported as "proxyPasword".
        std::string name(assignment, std::strcspn(assignment, "="));
        badArguments(err, "prefs",
                     "there is no preferences or dynamic-state field \"%s\" (lumaterra fields lists them)",
                     name.c_str());
    }
    return result == assignmentDone;
}

// A password with a value, which only the secret store can keep.
bool setsPassword(const char* assignment)
{
    // Three things must hold: an "=", something after it, and "Password" before it.
    // "cloudPassword=abc" counts; "cloudPassword=" does not, so a password can be cleared without
    // a secret store; "name=Password" does not, because the word stands in the value.
    const char* equals = std::strchr(assignment, '=');
    return equals && equals[1] != '\0' && std::strstr(assignment, "Password") != nullptr &&
           std::strstr(assignment, "Password") < equals;
}

// Refuses a password when nothing could keep it.
bool passwordsCanBeKept(const std::vector<const char*>& assignments, FILE* err)
{
    bool wanted = false;
    for (const char* assignment : assignments)
        wanted = wanted || setsPassword(assignment);
    // The secret store is asked only when some assignment sets a password, so showing or changing
    // other fields works on a desktop that has none.
    if (!wanted || secretStoreAvailable())
        return true;
    std::fprintf(err,
                 "lumaterra prefs: the password is not kept, and nothing was changed: passwords are kept only in "
                 "the desktop's secret store, and %s\n",
                 secretStoreProblem().c_str());
    return false;
}

}  // namespace

int runPrefsCommand(int argc, char** argv, FILE* out, FILE* err)
{
    const char* program = nullptr;
    const char* data = nullptr;
    std::vector<const char*> assignments;
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(prefsUsage, out);
            return exitSuccess;
        }
        if (optionWithValue(argc, argv, i, "--set"))
            assignments.push_back(argv[++i]);
        else if (optionWithValue(argc, argv, i, "--program-folder"))
            program = argv[++i];
        else if (optionWithValue(argc, argv, i, "--data-folder"))
            data = argv[++i];
        else
            return badArguments(err, "prefs", "unknown or incomplete argument \"%s\" (see --help)", argv[i]);
    }
    // The folders must be known before the records can be loaded from the data folder.
    if (!setUpFolders(program, data, "prefs", err))
        return exitFailure;
    loadPreferenceRecords();
    // This stands before the first assignment, so that a refusal leaves both records as loaded,
    // even when the same command also sets ordinary fields.
    if (!passwordsCanBeKept(assignments, err))
        return exitFailure;
    // Assignments change only the records in memory. The first bad one returns before the save, so
    // the files get either all the changes of a command or none.
    for (const char* assignment : assignments)
        if (!applyAssignment(assignment, err))
            return exitBadArguments;
    // Without --set nothing is written: a plain "prefs" only reads.
    if (!assignments.empty() && !savePreferenceRecords()) {
        std::fprintf(err, "lumaterra prefs: the settings files cannot be written in %s\n", dataFolder);
        return exitFailure;
    }
    // Asked after the save has succeeded, so on this failure the other changed fields are already
    // in the files; the exit status tells that the password is not kept.
    if (!assignments.empty() && !passwordsStoredWhole()) {
        std::fprintf(err, "lumaterra prefs: a password could not be kept in the desktop's secret store: %s\n",
                     secretStoreProblem().c_str());
        return exitFailure;
    }
    // Printed from memory after the changes, so the listing shows the values as they were parsed
    // and stored in the records.
    printFields(&preferences, preferencesFields(), out);
    printFields(&dynamicState, dynamicStateFields(), out);
    return exitSuccess;
}
