// The lists of files a dialog offers: the usable working maps of the program
// folder in the main dialog's map list, and the presets or camera paths of
// the data folder in a list box. Win32 only.
#pragma once
#include <windows.h>

// The map list of the main dialog.
constexpr int mapListId = 1046;

// Adds the names (without ".map") of the program folder's working maps whose
// trailer says surface colours to the dialog's map list (CB_ADDSTRING).
void fillMapList(HWND mainDialog);

// Adds the names (without the point and the three-letter extension) of the
// data folder's files with that extension to the list box (LB_ADDSTRING);
// a preset ("lmp") only when its first 8 bytes pass the version test. The
// list box may be none.
void fillFileList(HWND listBox, const char* extension);
// The list box emptied, then filled as fillFileList does.
void refillFileList(HWND listBox, const char* extension);
