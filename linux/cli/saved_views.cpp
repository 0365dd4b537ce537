// Saved view records for the command line.
#include "linux/cli/saved_views.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <vector>

#include "base/data_files.h"
#include "base/data_folder.h"
#include "linux/cli/arguments.h"
#include "mapdata/map_container.h"
#include "platform/posix/native_path.h"
#include "platform/small_files.h"
#include "settings/record_bounds.h"
#include "settings/settings_files.h"

namespace {

SettingsHooks commandLineHooks()
{
    SettingsHooks hooks;
    hooks.readWorkingMapSize = readWorkingMapSize;
    return hooks;  // no autostart shortcut on Linux: the daemon installs its own service
}

// "Night" is looked up among the presets, while "Night.lmp" is opened as a path from the current
// folder. The ending is compared with its case, so "Night.LMP" counts as a name, and so does
// ".lmp" alone.
bool looksLikePath(const char* text)
{
    size_t length = std::strlen(text);
    return std::strchr(text, '/') || (length > 4 && std::strcmp(text + length - 4, ".lmp") == 0);
}

// The names of the data folder's presets, sorted.
std::vector<std::string> presetNames()
{
    std::vector<std::string> names;
    // A data folder that cannot be opened gives an empty list, so a typed name is then reported as
    // unknown.
    DIR* dir = opendir(nativePath(dataFolder).c_str());
    if (!dir)
        return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // The length test leaves out a file called just ".lmp", which would give a preset with an
        // empty name.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lmp") == 0)
            names.push_back(name.substr(0, name.size() - 4));
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The preset of the data folder that the typed name means: the one of that
// name, else the only one that differs from it in letter case alone.
bool findPresetName(const char* typed, std::string* nameOut)
{
    std::vector<std::string> names = presetNames();
    std::vector<std::string> matches;
    for (const std::string& name : names) {
        // An exact match wins at once, even when other names differ from it only in case.
        if (name == typed) {
            *nameOut = name;
            return true;
        }
        if (strcasecmp(name.c_str(), typed) == 0)
            matches.push_back(name);
    }
    // With "Night" and "NIGHT" both there, "night" matches two and is refused rather than settled
    // by sort order. No match at all ends here too.
    if (matches.size() != 1)
        return false;
    *nameOut = matches[0];
    return true;
}

}  // namespace

void loadSavedSettings()
{
    loadSettings(commandLineHooks());
}

bool saveViewCopy(int copy)
{
    // Any copy but wallpaperCopy goes to "Options1", so the caller must pass a valid index of
    // viewCopies; the -1 of viewCopyIndex has to be caught before.
    const char* baseName = copy == wallpaperCopy ? "Options0" : "Options1";
    if (writeSettingsFile(&viewCopies[copy], baseName, sizeof(ViewSettings)) != sizeof(ViewSettings))
        return false;
    // The file is read back and compared byte for byte, so true means that the stored record
    // equals the one in memory, not merely that the write reported its full size.
    ViewSettings check;
    return readSettingsFile(&check, baseName, sizeof check) == sizeof check &&
           std::memcmp(&check, &viewCopies[copy], sizeof check) == 0;
}

int viewCopyIndex(const char* word)
{
    if (std::strcmp(word, "wallpaper") == 0)
        return wallpaperCopy;
    if (std::strcmp(word, "screensaver") == 0)
        return screenSaverCopy;
    return -1;
}

// The file is read into a local record, which is copied to the caller's only after all checks have
// passed. That is what keeps *settings unchanged on each failure.
bool loadPresetInto(const char* nameOrPath, ViewSettings* settings, const char* command, FILE* err)
{
    ViewSettings preset;
    // A file shorter than the record leaves the rest of the fields at zero instead of at chance
    // values, and the bounds check below then judges those zeros too.
    std::memset(&preset, 0, sizeof preset);
    int64_t got;
    if (looksLikePath(nameOrPath)) {
        got = readSmallFile(nameOrPath, &preset, sizeof preset);
    } else {
        std::string found;
        if (!findPresetName(nameOrPath, &found)) {
            badArguments(err, command, "no preset named \"%s\" (the presets: %s)", nameOrPath,
                         joined(presetNames()).c_str());
            return false;
        }
        char name[maxPathLength];
        // A name that does not fit the buffer is treated as unreadable, since a shortened one
        // could mean another file.
        if (std::snprintf(name, sizeof name, "%s.lmp", found.c_str()) >= static_cast<int>(sizeof name))
            got = -1;
        else
            got = readDataFile(nullptr, name, 0) > 0 ? readDataFile(&preset, name, sizeof preset) : -1;
    }
    // This catches the -1 of a failed read as well as a file too short to be a preset. A longer
    // but incomplete file goes on to the next two checks.
    if (got < 8) {
        badArguments(err, command,
                     "cannot read the preset \"%s\" (a name of the data folder's presets, or a .lmp file)", nameOrPath);
        return false;
    }
    // The version is tested before the bounds, because a record of another format could fail the
    // bounds and would then be called damaged.
    if (!isCompatibleRecord(preset.formatVersion, preset.formatRevision)) {
        badArguments(err, command, "the preset \"%s\" needs a different version of Lumaterra", nameOrPath);
        return false;
    }
    if (!recordWithinBounds(&preset, viewSettingsBounds())) {
        badArguments(err, command, "the preset \"%s\" is damaged: it holds values that no settings dialog can set",
                     nameOrPath);
        return false;
    }
    *settings = preset;
    return true;
}
