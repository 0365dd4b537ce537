// Entry point of the Preset dialog (core/option_dialogs.h): the dialog of
// ui/preset_dialog.h on the active view copy. Win32 only.
#include "core/option_dialogs.h"

#include "core/app_state.h"
#include "core/program_dialog_hooks.h"
#include "settings/view_settings.h"
#include "ui/preset_dialog.h"

int32_t runPresetDialog(HWND owner)
{
    return showPresetDialog(programInstance, owner, viewCopies[activeCopy], programDialogHooks());
}
