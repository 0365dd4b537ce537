// Entry point of the Smoothing dialog (windows/core/option_dialogs.h): the dialog of
// windows/ui/view_dialogs.h over the view copy that the main dialog edits. Win32 only.
#include "windows/core/option_dialogs.h"

#include "windows/core/view_dialog_services.h"

int32_t runSmoothingDialog(HWND owner)
{
    return showSmoothingDialog(owner, activeViewDialogServices());
}
