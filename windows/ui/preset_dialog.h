// The Preset dialog (resource 505): the presets of the data folder. Selecting
// one applies it to the active view record at once (and the main dialog shows
// it); Cancel puts back the record as it was when the dialog opened, which is
// also what "Save As..." saves. Deleting asks first. Win32 only;
// user-interface thread only.
#pragma once
#include <windows.h>

#include <cstdint>

struct DialogHooks;
struct ViewSettings;

// Runs the dialog modally over owner on the record; IDOK or IDCANCEL, 0 when
// it could not be opened.
int32_t showPresetDialog(HINSTANCE instance, HWND owner, ViewSettings& active, const DialogHooks& hooks);
