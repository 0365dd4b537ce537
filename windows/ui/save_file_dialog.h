// The save dialog of the Preset and Camera path dialogs: the system's
// "Save As" box opened in the data folder with one file type. Win32 only.
#pragma once
#include <windows.h>

// Asks for a file of the type (e.g. "Lumaterra Presets", extension "lmp",
// shown as "*.lmp"); an existing file is overwritten only after the box's
// own question. True when the user confirmed; pathOut (MAX_PATH bytes) then
// holds the full path, the extension added when it was typed without one.
bool chooseSaveFile(HWND owner, const char* typeName, const char* extension, char* pathOut);
