// Entry point of the Options dialog (windows/core/option_dialogs.h): the dialog of
// windows/ui/options_dialog.h with the program's tab font, tray icon and help file.
// Win32 only.
#include "windows/core/option_dialogs.h"

#include "windows/core/app_state.h"
#include "windows/core/tray_icon.h"
#include "windows/ui/options_dialog.h"

namespace {

void showOrHideTrayIcon(bool show)
{
    updateTrayIcon(show ? -1 : -2);
}

}  // namespace

int32_t runOptionsDialog(HWND owner)
{
    OptionsDialogHooks hooks;
    hooks.tabFont = boldDialogFont;
    hooks.showTrayIcon = showOrHideTrayIcon;
    hooks.openHelp = openHelp;
    return showOptionsDialog(programInstance, owner, hooks);
}
