// The data folder's small-file layer, the settings files, and start-up
// loading and saving of the settings records. Platform-independent; see
// core/settings_files.h.
#include "core/settings_files.h"

#include <cstdio>
#include <cstring>

#include "core/data_folder.h"
#include "platform/file_ops.h"
#include "platform/small_files.h"
#include "settings/password_store.h"
#include "settings/preferences.h"
#include "settings/presets.h"
#include "settings/view_settings.h"

namespace {

// Settings records pass through layers: a base name gains its extension, dataFilePath turns that
// into a path, and whole-file calls move the raw bytes. Loading first puts built-in values into
// the shared viewCopies, preferences and dynamicState, then lays the files over them, so that
// order must hold. Read failures come back as a count of 0, which the loaders ignore because the
// built-in values are already in place.
constexpr const char* settingsExtension = "dcf";

bool settingsFileName(const char* baseName, char* name)
{
    // snprintf returns the length it wanted to write, so a result of maxPathLength or more means
    // the name was cut off.
    int length = std::snprintf(name, maxPathLength, "%s.%s", baseName, settingsExtension);
    return length > 0 && length < maxPathLength;
}

// A view settings copy is replaced only by a record of this format version
// that this build can read; anything else leaves the copy as it is.
void loadViewCopy(const char* baseName, ViewSettings& copy)
{
    ViewSettings buffer;
    // With no file the buffer stays zero, and version 0 fails the check below.
    std::memset(&buffer, 0, sizeof buffer);
    readSettingsFile(&buffer, baseName, sizeof buffer);
    if (buffer.formatVersion == currentFormatVersion && isCompatibleRecord(buffer.formatVersion, buffer.formatRevision))
        copy = buffer;
}

}  // namespace

uint32_t readDataFile(void* buffer, const char* name, uint32_t count)
{
    char path[maxPathLength];
    if (!dataFilePath(name, path))
        return 0;
    if (!buffer) {
        int64_t size = fileSize(path);
        if (size < 0)
            return 0;
        // Clamped rather than cast, since a 5 GiB file would otherwise wrap round and report 1
        // GiB.
        return size > 0xffffffff ? 0xffffffffu : static_cast<uint32_t>(size);
    }
    int64_t got = readSmallFile(path, buffer, count);
    return got < 0 ? 0 : static_cast<uint32_t>(got);
}

uint32_t writeDataFile(const void* buffer, const char* name, uint32_t count)
{
    char path[maxPathLength];
    if (!dataFilePath(name, path))
        return 0;
    // The temporary file is created in this same folder, so the folder has to exist before the
    // write starts.
    if (!folderExists(dataFolder))
        createFolderChain();
    return replaceFileWhole(path, buffer, count) == static_cast<int64_t>(count) ? count : 0;
}

uint32_t readSettingsFile(void* buffer, const char* baseName, uint32_t count)
{
    char name[maxPathLength];
    return settingsFileName(baseName, name) ? readDataFile(buffer, name, count) : 0;
}

uint32_t writeSettingsFile(const void* buffer, const char* baseName, uint32_t count)
{
    char name[maxPathLength];
    return settingsFileName(baseName, name) ? writeDataFile(buffer, name, count) : 0;
}

int64_t replaceFileWhole(const char* path, const void* data, size_t count)
{
    char temporary[maxPathLength];
    int length = std::snprintf(temporary, sizeof temporary, "%s.tmp", path);
    if (length <= 0 || length >= maxPathLength)
        return -1;
    int64_t written = writeSmallFile(temporary, data, count);
    if (written < 0)
        return -1;
    if (written == static_cast<int64_t>(count) && moveFileReplacing(temporary, path))
        return written;
    deleteFile(temporary);
    // All bytes written but the move refused must not look like success: with count 100 that case
    // gives 0, while a write that stopped at 60 gives 60.
    return written < static_cast<int64_t>(count) ? written : 0;
}

void loadSettings(const SettingsHooks& hooks)
{
    resetViewCopies();
    // Runs before the Options files are read, because an accepted file replaces the whole copy,
    // including what the hook stored.
    if (hooks.readWorkingMapSize) {
        hooks.readWorkingMapSize(viewCopies[wallpaperCopy]);
        hooks.readWorkingMapSize(viewCopies[screenSaverCopy]);
    }
    writeBuiltInPresets();
    writeBuiltInCameraPaths();
    loadViewCopy("Options0", viewCopies[wallpaperCopy]);
    loadViewCopy("Options1", viewCopies[screenSaverCopy]);

    loadPreferenceRecords();
}

void loadPreferenceRecords()
{
    preferences = preferenceDefaults();
    dynamicState = dynamicStateDefaults();
    readSettingsFile(&preferences, "Preferences", sizeof preferences);
    readSettingsFile(&dynamicState, "DynPrefs", sizeof dynamicState);
    // Must follow the read of "Preferences", whose password fields are saved as zeros and would
    // wipe the restored ones.
    restorePasswords();
}

bool savePreferenceRecords()
{
    storePasswords();
    // Blanking a copy lets the running program keep its passwords in preferences.
    Preferences withoutPasswords = preferences;
    std::memset(withoutPasswords.cloudPassword, 0, sizeof withoutPasswords.cloudPassword);
    std::memset(withoutPasswords.proxyPassword, 0, sizeof withoutPasswords.proxyPassword);
    bool written = writeSettingsFile(&withoutPasswords, "Preferences", sizeof withoutPasswords) != 0;
    // The write stands before the &&, so "DynPrefs" is still written when "Preferences" failed.
    return writeSettingsFile(&dynamicState, "DynPrefs", sizeof dynamicState) != 0 && written;
}

void saveSettings(const SettingsHooks& hooks)
{
    writeSettingsFile(&viewCopies[wallpaperCopy], "Options0", sizeof(ViewSettings));
    writeSettingsFile(&viewCopies[screenSaverCopy], "Options1", sizeof(ViewSettings));

    savePreferenceRecords();

    if (hooks.setStartWithWindows)
        hooks.setStartWithWindows(preferences.startWithWindows != 0);
}
