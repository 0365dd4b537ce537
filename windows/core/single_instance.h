// The hidden window of class "NVCWindow", titled "Lumaterra", that a second
// start of the program finds: it passes the second instance's commands and
// its quit on to the main dialog. Win32 only.
#pragma once
#include <windows.h>

// The hidden window of a running instance, or null.
HWND findRunningInstance();

// What a second start tells the first: WM_QUIT with quit, else the command
// that shows the main dialog.
void signalRunningInstance(HWND hidden, bool quit);

// Registers the class and creates the window (size 0 x 0, never shown);
// null on failure.
HWND createInstanceWindow(HINSTANCE instance);
