// Opening and saving the window's settings (linux/settings-app/saved_state.h).
#include "linux/settings-app/saved_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/data_files.h"
#include "base/data_folder.h"
#include "linux/cli/render_messages.h"
#include "linux/cli/saved_views.h"
#include "linux/cli/view_options.h"
#include "linux/settings-app/command_text.h"
#include "linux/settings-app/display_cities.h"
#include "platform/posix/native_path.h"
#include "settings/record_bounds.h"
#include "settings/settings_files.h"

namespace {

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
    return line;
}

// Each copy's settings file as the window last read or wrote it.
struct SeenViewFile {
    bool present = false;
    ViewSettings record;
};
SeenViewFile seenViewFiles[2];

// The copy's file when it holds a whole record.
bool readWholeViewFile(int copy, ViewSettings* record)
{
    std::memset(record, 0, sizeof *record);
    return readSettingsFile(nullptr, viewFileBase(copy), 0) == sizeof *record &&
           readSettingsFile(record, viewFileBase(copy), sizeof *record) == sizeof *record;
}

void noteViewFileSeen(int copy)
{
    seenViewFiles[copy].present = readWholeViewFile(copy, &seenViewFiles[copy].record);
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
    for (int copy : {wallpaperCopy, screenSaverCopy})
        noteViewFileSeen(copy);
    findCityFiles();
    return problems;
}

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

bool takeViewCopyChangedOutside(int copy)
{
    ViewSettings onDisk;
    if (!readWholeViewFile(copy, &onDisk))
        return false;
    const SeenViewFile& seen = seenViewFiles[copy];
    if (seen.present && std::memcmp(&onDisk, &seen.record, sizeof onDisk) == 0)
        return false;
    if (!damagedViewFileProblem(copy).empty())
        return false;
    viewCopies[copy] = onDisk;
    seenViewFiles[copy] = SeenViewFile{true, onDisk};
    return true;
}

bool saveViewCopyTold(int copy, std::string* problemOut)
{
    if (saveViewCopy(copy)) {
        seenViewFiles[copy] = SeenViewFile{true, viewCopies[copy]};
        return true;
    }
    std::string file = dataFileShown((std::string(viewFileBase(copy)) + ".dcf").c_str());
    std::string cause = whyFileNotWritten(file, sizeof(ViewSettings));
    *problemOut = "The settings cannot be saved in " + file + (cause.empty() ? "" : ": " + cause) + ".";
    return false;
}

bool savePreferencesTold(std::string* problemOut)
{
    if (savePreferenceRecords())
        return true;
    std::string file = dataFileShown("Preferences.dcf");
    std::string cause = whyFileNotWritten(file, 4096);
    *problemOut = "The cloud settings cannot be saved in " + file + (cause.empty() ? "" : ": " + cause) + ".";
    return false;
}
