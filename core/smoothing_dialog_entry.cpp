// Entry point of the Smoothing dialog (core/option_dialogs.h); the dialog
// itself is not built yet, so nothing opens. Win32 only.
#include "core/option_dialogs.h"

int32_t runSmoothingDialog(HWND) { return 0; }
