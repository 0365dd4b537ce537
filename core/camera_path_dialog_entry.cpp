// Entry point of the Camera path dialog (core/option_dialogs.h): the dialog
// of ui/camera_path_dialog.h on the active view copy. Win32 only.
#include "core/option_dialogs.h"

#include "core/app_state.h"
#include "core/program_dialog_hooks.h"
#include "settings/view_settings.h"
#include "ui/camera_path_dialog.h"

int32_t runCameraPathDialog(HWND owner)
{
    return showCameraPathDialog(programInstance, owner, viewCopies[activeCopy], programDialogHooks());
}
