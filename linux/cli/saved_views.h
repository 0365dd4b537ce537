// The saved view records of the data folder as the command line uses them:
// loaded as the program loads them at start-up (built-in copies, the working
// map sizes, "Options0"/"Options1", the preferences), a preset loaded into a
// copy by name or by path, and the records saved back whole.
#pragma once
#include <cstdio>

#include "settings/view_settings.h"

// Loads all settings records of the data folder (the folders must be set).
void loadSavedSettings();

// Saves all settings records; false when a file cannot be written.
bool saveSavedSettings();

// "wallpaper" (0) or "screensaver" (1); -1 for another word.
int viewCopyIndex(const char* word);

// Reads a preset over the record: a name of the data folder's presets
// ("Default Globe View") or a path to a .lmp file. False with a message.
bool loadPresetInto(const char* nameOrPath, ViewSettings* settings, const char* command, FILE* err);
