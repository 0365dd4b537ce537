// Options that several sub-commands share: the built-in record to start
// from, "FIELD=VALUE" assignments, and the program and data folders.
#pragma once
#include <cstdio>

#include "settings/view_settings.h"

// "wallpaper", "screensaver" or "preview"; false for another name.
bool pickViewDefaults(const char* name, ViewSettings* settings);

// Applies "FIELD=VALUE" to the record; false with a one-line message (also
// for a screenArea whose right is not right of its left, or bottom below
// its top), the record unchanged.
bool applyViewAssignment(ViewSettings* settings, const char* assignment, const char* command, FILE* err);

// True when the record's mapName is a working map of the program folder;
// else false with a message that lists the installed ones.
bool checkMapInstalled(const ViewSettings& settings, const char* command, FILE* err);

// "--center LAT,LON" in degrees (north and east positive): the view looks at
// that place (viewMode 0, the viewpoint on it). False with a message.
bool applyViewCenter(ViewSettings* settings, const char* text, const char* command, FILE* err);

// One warning line when the record shows clouds but the data folder holds no
// cloud map for its map width (the picture then has none).
void warnWhenCloudMapMissing(const ViewSettings& settings, const char* command, FILE* err);

// Sets the program and data folders: the ones given (either may be null),
// the rest from the install record beside the executable. The data folder is
// created when missing. False with a one-line message.
bool setUpFolders(const char* program, const char* data, const char* command, FILE* err);
