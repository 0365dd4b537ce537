// Entry point of the Background dialog (windows/core/option_dialogs.h): the dialog of
// windows/ui/view_dialogs.h over the view copy that the main dialog edits. Win32 only.
#include "windows/core/option_dialogs.h"

#include "windows/core/view_dialog_services.h"

int32_t runBackgroundDialog(HWND owner)
{
    return showBackgroundDialog(owner, activeViewDialogServices());
}
