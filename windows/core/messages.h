// The program's message boxes and its message pump. Every user message is a
// string-table text formatted printf-style, shown in a box captioned
// "Lumaterra" and owned by the dialog on top: the main dialog (no owner
// before it exists), or the modal dialog that runs over it, so that the
// box's closing leaves the main dialog disabled behind that dialog.
// Win32 only.
#pragma once
#include <windows.h>

// Loads string `id` (up to 1024 characters), formats it with the arguments
// and shows it with the box flags (MB_ICONSTOP 16, MB_ICONEXCLAMATION 48,
// MB_ICONQUESTION | MB_OKCANCEL 33) over the dialog on top. Returns the
// button pressed.
int showMessage(UINT id, UINT flags, ...);
// The same in a box owned by `owner`, the dialog that asks.
int showMessageOver(HWND owner, UINT id, UINT flags, ...);

// Translates and dispatches every message waiting in the calling thread's
// queue, and returns when it is empty.
void pumpMessages();
