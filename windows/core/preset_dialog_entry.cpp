// Entry point of the Preset dialog (windows/core/option_dialogs.h): the dialog of
// windows/ui/preset_dialog.h on the active view copy. Win32 only.
#include "windows/core/option_dialogs.h"

#include "windows/core/app_state.h"
#include "windows/core/program_dialog_hooks.h"
#include "settings/view_settings.h"
#include "windows/ui/preset_dialog.h"

int32_t runPresetDialog(HWND owner)
{
    return showPresetDialog(programInstance, owner, viewCopies[activeCopy], programDialogHooks());
}
