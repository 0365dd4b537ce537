// Entry point of the Cities dialog (core/option_dialogs.h): the dialog of
// ui/cities_dialog.h on the active view copy. Win32 only.
#include "core/option_dialogs.h"

#include "core/app_state.h"
#include "core/program_dialog_hooks.h"
#include "settings/view_settings.h"
#include "ui/cities_dialog.h"

int32_t runCitiesDialog(HWND owner)
{
    return showCitiesDialog(programInstance, owner, viewCopies[activeCopy], programDialogHooks());
}
