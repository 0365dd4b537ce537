// Entry point of the DayView dialog (core/option_dialogs.h); the dialog
// itself is not built yet, so nothing opens. Win32 only.
#include "core/option_dialogs.h"

int32_t runDayViewDialog(HWND) { return 0; }
