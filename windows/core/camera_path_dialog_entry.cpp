// Entry point of the Camera path dialog (windows/core/option_dialogs.h): the dialog
// of windows/ui/camera_path_dialog.h on the active view copy. Win32 only.
#include "windows/core/option_dialogs.h"

#include "windows/core/app_state.h"
#include "windows/core/program_dialog_hooks.h"
#include "settings/view_settings.h"
#include "windows/ui/camera_path_dialog.h"

int32_t runCameraPathDialog(HWND owner)
{
    return showCameraPathDialog(programInstance, owner, viewCopies[activeCopy], programDialogHooks());
}
