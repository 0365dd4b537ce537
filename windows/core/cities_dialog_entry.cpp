// Entry point of the Cities dialog (windows/core/option_dialogs.h): the dialog of
// windows/ui/cities_dialog.h on the active view copy. Win32 only.
#include "windows/core/option_dialogs.h"

#include "windows/core/app_state.h"
#include "windows/core/program_dialog_hooks.h"
#include "settings/view_settings.h"
#include "windows/ui/cities_dialog.h"

int32_t runCitiesDialog(HWND owner)
{
    return showCitiesDialog(programInstance, owner, viewCopies[activeCopy], programDialogHooks());
}
