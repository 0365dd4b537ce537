// The small-file layer of the data folder and the settings files: raw
// records, one per file, named after the record with the extension "dcf",
// read whole and written whole without header or conversion. Start-up
// loading and saving of the four settings records. Platform-independent.
//
// Every write replaces its file in one step: the bytes go to a temporary file
// beside it, which is moved over the old file only once it is complete, so a
// crash or a full disk leaves the previous file whole, never a cut-off one.
#pragma once
#include <cstddef>
#include <cstdint>

struct ViewSettings;

// Reads up to count bytes of the data-folder file into buffer; returns the
// number read. With no buffer: returns the file's size. 0 when the file
// cannot be opened.
uint32_t readDataFile(void* buffer, const char* name, uint32_t count);

// Writes count bytes as the data-folder file, creating the data folder (and
// its parents) when it is missing. Returns count when the file now holds
// exactly these bytes, 0 when it could not be written (the old file, if
// any, is then unchanged).
uint32_t writeDataFile(const void* buffer, const char* name, uint32_t count);

// readDataFile/writeDataFile of base name + ".dcf".
uint32_t readSettingsFile(void* buffer, const char* baseName, uint32_t count);
uint32_t writeSettingsFile(const void* buffer, const char* baseName, uint32_t count);

// Replaces the file at a full path with count bytes, through a temporary
// file named path + ".tmp". Returns count on success; -1 when the temporary
// file cannot be created; otherwise the short count (below count) of a
// write or replacement that failed, the old file being left as it was.
int64_t replaceFileWhole(const char* path, const void* data, size_t count);

// What loading and saving need from other layers: the working map's size
// (map data) and the autostart shortcut (desktop integration). A front end
// passes what it has; a missing one is skipped.
struct SettingsHooks {
    int32_t (*readWorkingMapSize)(ViewSettings& record) = nullptr;
    int32_t (*setStartWithWindows)(bool enable) = nullptr;
};

// Start-up loading: built-in view copies (activeCopy 0) with their map sizes,
// the built-in presets and camera paths written out, then "Options0" and
// "Options1" (version 3 and compatible, else the built-in copy stays),
// "Preferences" and "DynPrefs" over their built-in values, and the passwords
// from the protected store. Never fails: what cannot be read keeps its
// built-in value.
void loadSettings(const SettingsHooks& hooks = {});

// The Preferences and dynamic-state part of loadSettings and saveSettings:
// "Preferences" and "DynPrefs" over the built-in values with the passwords
// from the protected store; and back, the passwords only into the store
// (true when both files were written).
void loadPreferenceRecords();
bool savePreferenceRecords();

// Writes "Options0", "Options1", the protected passwords, "Preferences"
// (with both password fields zeroed) and "DynPrefs", then sets the autostart
// shortcut from startWithWindows. A file that cannot be written is skipped.
void saveSettings(const SettingsHooks& hooks = {});
