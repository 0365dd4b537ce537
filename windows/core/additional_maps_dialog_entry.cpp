// Entry point of the Additional Maps note (windows/core/option_dialogs.h): the
// dialog of windows/ui/additional_maps_dialog.h on the preferences' flag. Win32 only.
#include "windows/core/option_dialogs.h"

#include "windows/core/app_state.h"
#include "windows/core/program_dialog_hooks.h"
#include "settings/preferences.h"
#include "windows/ui/additional_maps_dialog.h"

int32_t runAdditionalMapsDialog(HWND owner)
{
    return showAdditionalMapsDialog(programInstance, owner, preferences.showAdditionalMapsInfo,
                                    programDialogHooks());
}
