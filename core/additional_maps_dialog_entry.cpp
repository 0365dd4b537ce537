// Entry point of the Additional Maps note (core/option_dialogs.h): the
// dialog of ui/additional_maps_dialog.h on the preferences' flag. Win32 only.
#include "core/option_dialogs.h"

#include "core/app_state.h"
#include "core/program_dialog_hooks.h"
#include "settings/preferences.h"
#include "ui/additional_maps_dialog.h"

int32_t runAdditionalMapsDialog(HWND owner)
{
    return showAdditionalMapsDialog(programInstance, owner, preferences.showAdditionalMapsInfo,
                                    programDialogHooks());
}
