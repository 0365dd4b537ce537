// Options that several sub-commands share: the built-in record to start
// from, "FIELD=VALUE" assignments, and the program and data folders.
#pragma once
#include <cstdio>

#include "settings/view_settings.h"

// "wallpaper", "screensaver" or "preview"; false for another name.
bool pickViewDefaults(const char* name, ViewSettings* settings);

// Applies "FIELD=VALUE" to the record; false with a one-line message.
bool applyViewAssignment(ViewSettings* settings, const char* assignment, const char* command, FILE* err);

// Sets the program and data folders: the ones given (either may be null),
// the rest from the install record beside the executable. The data folder is
// created when missing. False with a one-line message.
bool setUpFolders(const char* program, const char* data, const char* command, FILE* err);
