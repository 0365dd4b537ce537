// The main dialog (resource 500), titled "Lumaterra": the program's only
// top-level window, modeless and hidden most of the time. Its procedure
// receives the one-second timer that drives the scheduler, the tray icon's
// callback, the tray and system menu commands and a second instance's
// commands. Each message has a handler of its own, so that the view
// controls of the two tabs plug in beside them. Win32 only.
#pragma once
#include <windows.h>

#include <cstdint>

// Creates the dialog (hidden); null when it cannot be created, for
// instance because the tray icon cannot be added yet. The code of the last
// failed creation is in mainDialogCreationError.
HWND createMainDialog();
extern int32_t mainDialogCreationError;

// The Quit command: the controls are stored, the settings saved, the
// dialog destroyed and the message loop told to end.
void quitProgram();
