// What the program gives the view option dialogs of windows/ui/view_dialogs.h: the
// copy of the view settings that the main dialog edits, the built-in
// wallpaper defaults, the screen preview and the help that the main dialog
// opens. Win32 only.
#pragma once
#include "windows/ui/view_dialogs.h"

ViewDialogServices activeViewDialogServices();
