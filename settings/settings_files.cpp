// Start-up loading and saving of the settings records. Platform-independent;
// see settings/settings_files.h.
#include "settings/settings_files.h"

#include <cstring>

#include "base/data_files.h"
#include "base/data_folder.h"
#include "settings/password_store.h"
#include "settings/preferences.h"
#include "settings/presets.h"
#include "settings/record_bounds.h"
#include "settings/view_settings.h"

namespace {

// A view settings copy is replaced only by a record of this format version
// that this build can read; anything else leaves the copy as it is. A field
// of the file outside what the dialogs can set keeps the copy's built-in
// value, so that one damaged value does not cost the user the rest.
void loadViewCopy(const char* baseName, ViewSettings& copy)
{
    ViewSettings buffer;
    std::memset(&buffer, 0, sizeof buffer);
    readSettingsFile(&buffer, baseName, sizeof buffer);
    if (buffer.formatVersion == currentFormatVersion &&
        isCompatibleRecord(buffer.formatVersion, buffer.formatRevision)) {
        restoreFieldsOutOfBounds(&buffer, &copy, viewSettingsBounds());
        copy = buffer;
    }
}

}  // namespace

void loadSettings(const SettingsHooks& hooks)
{
    resetViewCopies();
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
    // Values outside what the Options dialog sets (or no clock could give)
    // are faults of the file: those fields keep their built-in values.
    Preferences builtInPreferences = preferenceDefaults();
    DynamicState builtInState = dynamicStateDefaults();
    restoreFieldsOutOfBounds(&preferences, &builtInPreferences, preferencesBounds());
    restoreFieldsOutOfBounds(&dynamicState, &builtInState, dynamicStateBounds());
    restorePasswords();
}

bool savePreferenceRecords()
{
    storePasswords();
    Preferences withoutPasswords = preferences;
    std::memset(withoutPasswords.cloudPassword, 0, sizeof withoutPasswords.cloudPassword);
    std::memset(withoutPasswords.proxyPassword, 0, sizeof withoutPasswords.proxyPassword);
    bool written = writeSettingsFile(&withoutPasswords, "Preferences", sizeof withoutPasswords) != 0;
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
