// Opening and saving the window's settings (linux/settings-app/saved_state.h).
#include "linux/settings-app/saved_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/data_files.h"
#include "base/data_folder.h"
#include "linux/cli/render_messages.h"
#include "linux/cli/saved_views.h"
#include "linux/cli/view_options.h"
#include "linux/settings-app/command_text.h"
#include "linux/settings-app/display_cities.h"
#include "platform/posix/native_path.h"
#include "settings/preferences.h"
#include "settings/record_bounds.h"
#include "settings/settings_files.h"

namespace {

// Any copy other than the wallpaper's maps to Options1. The order must match seenViewFiles, which
// is indexed by the copy number.
const char* viewFileBase(int copy)
{
    return copy == wallpaperCopy ? "Options0" : "Options1";
}

// The command line's one-line message as a sentence of the window's.
std::string plainMessage(const char* text)
{
    std::string line = settingsCommandMessage(text);
    if (!line.empty())
        line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    // Only the first letter changes. The cast to unsigned char matters because toupper is
    // undefined for negative values, which bytes of UTF-8 text can be.
    return line;
}

// A settings file as the window last read or wrote it: the bytes of the
// whole record it held, none when it held none.
struct SeenFile {
    const char* baseName;
    std::vector<uint8_t> bytes;
};
SeenFile seenViewFiles[2] = {{"Options0", {}}, {"Options1", {}}};
SeenFile seenPreferences = {"Preferences", {}};
SeenFile seenDownloadState = {"DynPrefs", {}};

// The file's record when the file holds exactly one of that size.
bool readWholeRecord(const char* baseName, void* record, uint32_t size)
{
    std::memset(record, 0, size);
    // The size is asked for first, because a read limited to size bytes would also succeed on a
    // longer file. On failure the record may hold zeros or part of the file, so callers must not
    // use it.
    return readSettingsFile(nullptr, baseName, 0) == size && readSettingsFile(record, baseName, size) == size;
}

void noteSeen(SeenFile& seen, const void* record, uint32_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    seen.bytes.assign(bytes, bytes + size);
}

// For files the window has read; after a save, noteSeen() takes the bytes from memory instead. A
// missing file or one of the wrong size leaves the bytes empty.
void noteFileSeen(SeenFile& seen, uint32_t size)
{
    std::vector<uint8_t> record(size);
    if (readWholeRecord(seen.baseName, record.data(), size))
        seen.bytes = record;
    else
        seen.bytes.clear();
}

// Reads the file's record when the file holds a whole record other than the
// one the window last read or wrote (another program replaced it since).
bool readRecordChangedOutside(const SeenFile& seen, void* record, uint32_t size)
{
    if (!readWholeRecord(seen.baseName, record, size))
        return false;
    // Empty bytes differ in size from any record, so a file that first appears while the window is
    // open counts as changed.
    return seen.bytes.size() != size || std::memcmp(record, seen.bytes.data(), size) != 0;
}

// The Preferences record as its file holds it: the passwords live only in
// the secret store.
Preferences preferencesAsSaved()
{
    Preferences saved = preferences;
    std::memset(saved.cloudPassword, 0, sizeof saved.cloudPassword);
    std::memset(saved.proxyPassword, 0, sizeof saved.proxyPassword);
    return saved;
}

}  // namespace

std::string dataFileShown(const char* name)
{
    return nativePath(dataFolder) + "/" + name;
}

SavedStateProblems openSavedState(const char* programFolder, const char* dataFolder)
{
    SavedStateProblems problems;
    char* text = nullptr;
    size_t length = 0;
    FILE* err = open_memstream(&text, &length);
    // Everything below reads files through these folders, so a failure here returns at once with
    // only the folders message and nothing loaded.
    bool ready = setUpFolders(programFolder, dataFolder, "settings", err);
    std::fclose(err);
    if (!ready) {
        problems.folders = plainMessage(text);
        std::free(text);
        return problems;
    }
    std::free(text);
    for (int copy : {wallpaperCopy, screenSaverCopy}) {
        std::string damaged = damagedViewFileProblem(copy);
        if (!damaged.empty())
            problems.warnings.push_back(damaged);
    }
    loadSavedSettings();
    // From here on, the take...ChangedOutside() functions compare against these bytes. A whole
    // record is noted even if its values are damaged, so it is not taken for an outside change
    // later.
    for (int copy : {wallpaperCopy, screenSaverCopy})
        noteFileSeen(seenViewFiles[copy], sizeof(ViewSettings));
    noteFileSeen(seenPreferences, sizeof(Preferences));
    noteFileSeen(seenDownloadState, sizeof(DynamicState));
    findCityFiles();
    return problems;
}

// Looks at the file itself, not at the copy in memory, and returns an empty string when there is
// nothing to tell. The checks go from size to version to ranges, since each makes sense only when
// the one before has passed.
std::string damagedViewFileProblem(int copy)
{
    std::string name = std::string(viewFileBase(copy)) + ".dcf";
    uint32_t size = readSettingsFile(nullptr, viewFileBase(copy), 0);
    if (size == 0)
        return std::string();  // none yet: the built-in view, no fault
    ViewSettings record;
    std::memset(&record, 0, sizeof record);
    uint32_t got = readSettingsFile(&record, viewFileBase(copy), sizeof record);
    const char* what = copy == wallpaperCopy ? "wallpaper" : "lock screen";
    std::string file = dataFileShown(name.c_str());
    // Both numbers are needed: size shows a file that is too long, got a read that came back
    // short.
    if (size != sizeof record || got != sizeof record)
        return "The saved " + std::string(what) + " settings (" + file + ") are damaged: the file is " +
               std::to_string(size) + " bytes, not " + std::to_string(sizeof record) +
               ". The built-in settings are shown; your next change replaces the file.";
    if (!isCompatibleRecord(record.formatVersion, record.formatRevision) ||
        record.formatVersion != currentFormatVersion)
        return "The saved " + std::string(what) + " settings (" + file +
               ") belong to another version of Lumaterra. The built-in settings are shown; your next change "
               "replaces the file.";
    if (!recordWithinBounds(&record, viewSettingsBounds()))
        return "The saved " + std::string(what) + " settings (" + file +
               ") hold values outside their ranges. Those are shown at their built-in values; your next change "
               "replaces the file.";
    return std::string();
}

// A changed file is taken only if it also passes the damage checks; otherwise the copy in memory
// stays. A refused file is not noted as seen, so the next call looks at it again.
bool takeViewCopyChangedOutside(int copy)
{
    ViewSettings onDisk;
    if (!readRecordChangedOutside(seenViewFiles[copy], &onDisk, sizeof onDisk) || !damagedViewFileProblem(copy).empty())
        return false;
    viewCopies[copy] = onDisk;
    noteSeen(seenViewFiles[copy], &onDisk, sizeof onDisk);
    return true;
}

bool takePreferencesChangedOutside()
{
    Preferences onDisk;
    if (!readRecordChangedOutside(seenPreferences, &onDisk, sizeof onDisk) ||
        !recordWithinBounds(&onDisk, preferencesBounds()))
        return false;
    // Noted before the passwords are filled in, because the seen bytes must match the file. The
    // passwords in memory are then carried over, or taking the file would replace them with
    // whatever its password fields hold.
    noteSeen(seenPreferences, &onDisk, sizeof onDisk);
    std::memcpy(onDisk.cloudPassword, preferences.cloudPassword, sizeof onDisk.cloudPassword);
    std::memcpy(onDisk.proxyPassword, preferences.proxyPassword, sizeof onDisk.proxyPassword);
    preferences = onDisk;
    return true;
}

// The same steps as for the preferences, but with no passwords to carry over: a whole, changed
// record within its bounds replaces the state in memory.
bool takeDownloadStateChangedOutside()
{
    DynamicState onDisk;
    if (!readRecordChangedOutside(seenDownloadState, &onDisk, sizeof onDisk) ||
        !recordWithinBounds(&onDisk, dynamicStateBounds()))
        return false;
    dynamicState = onDisk;
    noteSeen(seenDownloadState, &onDisk, sizeof onDisk);
    return true;
}

// problemOut is written only on failure and must not be null then.
bool saveViewCopyTold(int copy, std::string* problemOut)
{
    if (saveViewCopy(copy)) {
        // Without this, the next check for outside changes would take the window's own save for
        // another program's.
        noteSeen(seenViewFiles[copy], &viewCopies[copy], sizeof(ViewSettings));
        return true;
    }
    std::string file = dataFileShown((std::string(viewFileBase(copy)) + ".dcf").c_str());
    std::string cause = whyFileNotWritten(file, sizeof(ViewSettings));
    *problemOut = "The settings cannot be saved in " + file + (cause.empty() ? "" : ": " + cause) + ".";
    return false;
}

bool savePreferencesTold(std::string* problemOut)
{
    if (savePreferenceRecords()) {
        // One save writes both records, so both are noted; the preferences go in without their
        // passwords, as the file holds them.
        Preferences saved = preferencesAsSaved();
        noteSeen(seenPreferences, &saved, sizeof saved);
        noteSeen(seenDownloadState, &dynamicState, sizeof dynamicState);
        return true;
    }
    std::string file = dataFileShown("Preferences.dcf");
    std::string cause = whyFileNotWritten(file, 4096);
    *problemOut = "The cloud settings cannot be saved in " + file + (cause.empty() ? "" : ": " + cause) + ".";
    return false;
}
