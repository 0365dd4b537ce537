// The saved view records of the data folder as the command line uses them:
// loaded as the program loads them at start-up (built-in copies, the working
// map sizes, "Options0"/"Options1", the preferences), a preset loaded into a
// copy by name or by path, and the records saved back whole.
#pragma once
#include <cstdio>

#include "settings/view_settings.h"

// Loads all settings records of the data folder (the folders must be set).
void loadSavedSettings();

// Saves one view copy (wallpaperCopy or screenSaverCopy) into its settings
// file and nothing else, so that records another command or the daemon keeps
// are left as they are; false when the file cannot be written.
bool saveViewCopy(int copy);

// "wallpaper" (0) or "screensaver" (1); -1 for another word.
int viewCopyIndex(const char* word);

// Reads a preset over the record: a name of the data folder's presets
// ("Default Globe View", or one that differs from it only in letter case
// when it is the only such) or a path to a .lmp file. False with a message
// that lists the presets, the record unchanged.
bool loadPresetInto(const char* nameOrPath, ViewSettings* settings, const char* command, FILE* err);
