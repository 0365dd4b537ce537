// The main dialog (resource 500), titled "Lumaterra": the program's only
// top-level window, modeless and hidden most of the time. The tab
// "Wallpaper" edits the wallpaper copy of the view settings, "Screen Saver"
// the screen-saver copy, with the same controls; two live previews show the
// view. Its procedure also receives the one-second timer that drives the
// scheduler, the tray icon's callback, the tray and system menu commands and
// a second instance's commands. Win32 only.
#pragma once
#include <windows.h>

#include <cstdint>

#include "windows/core/main_dialog_selectors.h"  // the selectors over its two previews
#include "windows/ui/usage_counters.h"

// Creates the dialog (hidden); null when it cannot be created, for
// instance because the tray icon cannot be added yet. The code of the last
// failed creation is in mainDialogCreationError.
HWND createMainDialog();
extern int32_t mainDialogCreationError;

// The Quit command: the controls are stored, the settings saved, the
// dialog destroyed and the message loop told to end.
void quitProgram();

// What the dialog's commands ask of the rest of the program; the program's
// own functions unless a test puts others in.
struct MainDialogHooks {
    int32_t (*requestRender)(int32_t which, int32_t first, bool cancelRunning);
    bool (*checkWallpaper)();
    bool (*checkScreenSaver)();
    int32_t (*applyWallpaper)(int32_t install);
    void (*applyScreenSaver)(int32_t mode);
    void (*openHelp)(const char* topic);
};
extern MainDialogHooks mainDialogHooks;
MainDialogHooks programMainDialogHooks();

// The dialog's answer to UM_REPORT_USAGE (windows/ui/usage_counters.h):
// the counter's value; 0 for an unknown one.
LRESULT reportUsage(WPARAM counter);
