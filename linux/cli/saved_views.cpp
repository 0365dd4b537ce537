// Saved view records for the command line.
#include "linux/cli/saved_views.h"

#include <cstring>

#include "base/data_files.h"
#include "base/data_folder.h"
#include "linux/cli/arguments.h"
#include "mapdata/map_container.h"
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

bool looksLikePath(const char* text)
{
    size_t length = std::strlen(text);
    return std::strchr(text, '/') || (length > 4 && std::strcmp(text + length - 4, ".lmp") == 0);
}

}  // namespace

void loadSavedSettings()
{
    loadSettings(commandLineHooks());
}

bool saveSavedSettings()
{
    saveSettings(commandLineHooks());
    ViewSettings check;
    return readSettingsFile(&check, "Options0", sizeof check) == sizeof check &&
           std::memcmp(&check, &viewCopies[wallpaperCopy], sizeof check) == 0 &&
           readSettingsFile(&check, "Options1", sizeof check) == sizeof check &&
           std::memcmp(&check, &viewCopies[screenSaverCopy], sizeof check) == 0;
}

int viewCopyIndex(const char* word)
{
    if (std::strcmp(word, "wallpaper") == 0)
        return wallpaperCopy;
    if (std::strcmp(word, "screensaver") == 0)
        return screenSaverCopy;
    return -1;
}

bool loadPresetInto(const char* nameOrPath, ViewSettings* settings, const char* command, FILE* err)
{
    ViewSettings preset;
    std::memset(&preset, 0, sizeof preset);
    int64_t got;
    if (looksLikePath(nameOrPath)) {
        got = readSmallFile(nameOrPath, &preset, sizeof preset);
    } else {
        char name[maxPathLength];
        if (std::snprintf(name, sizeof name, "%s.lmp", nameOrPath) >= static_cast<int>(sizeof name))
            got = -1;
        else
            got = readDataFile(nullptr, name, 0) > 0 ? readDataFile(&preset, name, sizeof preset) : -1;
    }
    if (got < 8) {
        badArguments(err, command, "cannot read the preset \"%s\" (a name of the data folder's presets, or a .lmp file)",
                     nameOrPath);
        return false;
    }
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
