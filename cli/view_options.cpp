// Options shared by the sub-commands.
#include "cli/view_options.h"

#include <cstring>
#include <string>

#include "cli/arguments.h"
#include "base/data_folder.h"
#include "base/folders.h"
#include "platform/file_ops.h"
#include "settings/record_fields.h"

// Gives the sub-commands a starting settings record, changes its fields from text, and sets up the
// folders they work in. An unknown record name leaves the settings untouched and prints nothing,
// so the caller must report it; the other two functions print their own message before returning
// false.
bool pickViewDefaults(const char* name, ViewSettings* settings)
{
    if (std::strcmp(name, "wallpaper") == 0)
        *settings = wallpaperDefaults();
    else if (std::strcmp(name, "screensaver") == 0)
        *settings = screenSaverDefaults();
    else if (std::strcmp(name, "preview") == 0)
        *settings = previewTemplate();
    else
        return false;
    return true;
}

bool applyViewAssignment(ViewSettings* settings, const char* assignment, const char* command, FILE* err)
{
    // Splits at the first equals sign, so the value may contain more: "a=b=c" sets field a to
    // "b=c".
    const char* equals = std::strchr(assignment, '=');
    if (!equals) {
        badArguments(err, command, "--set takes FIELD=VALUE, not \"%s\"", assignment);
        return false;
    }
    std::string name(assignment, equals - assignment);
    const RecordField* field = findRecordField(viewSettingsFields(), name.c_str());
    if (!field) {
        badArguments(err, command, "there is no view settings field \"%s\"", name.c_str());
        return false;
    }
    if (!setRecordField(settings, *field, equals + 1)) {
        badArguments(err, command, "\"%s\" is not a valid value for %s", equals + 1, name.c_str());
        return false;
    }
    return true;
}

bool setUpFolders(const char* program, const char* data, const char* command, FILE* err)
{
    // The install record is needed only when at least one folder was not given. It is read before
    // the given folders are set, so that those have the last word.
    if ((!program || !data) && !resolveDataFolder()) {
        std::fprintf(err,
                     "lumaterra %s: no install record (Lumaterra.rec beside the program; scripts/fetch-data writes "
                     "one), so give --program-folder and --data-folder\n",
                     command);
        return false;
    }
    // The limit in the message is one below maxPathLength, which leaves room for the terminating
    // zero.
    if ((program && !setProgramFolder(program)) || (data && !setDataFolder(data))) {
        std::fprintf(err, "lumaterra %s: a folder path is longer than %d characters\n", command, maxPathLength - 1);
        return false;
    }
    // The program folder must already exist. Testing it before the data folder is created means a
    // mistyped program path leaves no new folders behind.
    if (!folderExists(programFolder)) {
        std::fprintf(err, "lumaterra %s: the program folder %s does not exist\n", command, programFolder);
        return false;
    }
    if (createFolderChain() != 0) {
        std::fprintf(err, "lumaterra %s: cannot create the data folder %s\n", command, dataFolder);
        return false;
    }
    return true;
}
