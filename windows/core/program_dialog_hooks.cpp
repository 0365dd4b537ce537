// The program's dialog hooks (windows/core/program_dialog_hooks.h) over showMessageOver,
// openHelp, renderCameraImage and the main dialog. Win32 only.
#include "windows/core/program_dialog_hooks.h"

#include "windows/core/app_state.h"
#include "windows/core/messages.h"
#include "windows/core/render_slots.h"
#include "windows/core/tray_icon.h"
#include "windows/ui/dialog_hooks.h"

namespace {

// Gathers the program's own functions into one table of pointers, through which dialogs such as
// the Preset dialog reach messages, help, the camera picture and the main dialog.
int showProgramMessage(HWND owner, unsigned int stringId, unsigned int flags)
{
    return showMessageOver(owner, stringId, flags);
}

void reloadMainDialog()
{
    // SendMessageA returns only after the dialog has handled the reload; without a dialog nothing
    // happens.
    if (mainDialog)
        SendMessageA(mainDialog, UM_LOAD, 0, 0);
}

DialogHooks makeHooks()
{
    DialogHooks hooks;
    hooks.showMessage = showProgramMessage;
    hooks.openHelp = openHelp;
    hooks.renderCameraImage = renderCameraImage;
    hooks.reloadMainDialog = reloadMainDialog;
    return hooks;
}

}  // namespace

const DialogHooks& programDialogHooks()
{
    // Built on the first call; the reference stays valid afterwards.
    static const DialogHooks hooks = makeHooks();
    return hooks;
}
