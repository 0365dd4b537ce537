// The entry points of the dialogs that the main dialog's buttons open
// (windows/core/option_dialogs.h): each dialog of windows/ui on what the program
// gives it. The view option dialogs and the path dialogs work on the view
// copy that the main dialog shows; the Additional Maps note on the
// preferences' flag. Win32 only.
#include "windows/core/option_dialogs.h"

#include "settings/preferences.h"
#include "settings/view_settings.h"
#include "windows/core/app_state.h"
#include "windows/core/main_dialog.h"
#include "windows/core/program_dialog_hooks.h"
#include "windows/core/render_slots.h"
#include "windows/core/tray_icon.h"
#include "windows/ui/additional_maps_dialog.h"
#include "windows/ui/camera_path_dialog.h"
#include "windows/ui/cities_dialog.h"
#include "windows/ui/options_dialog.h"
#include "windows/ui/preset_dialog.h"
#include "windows/ui/view_dialogs.h"

namespace {

// What the view option dialogs are given: the copy that the main dialog
// edits, the built-in wallpaper defaults, the screen preview and the help
// that the main dialog opens; they open clear of the screen preview.
ViewDialogHooks activeViewDialogHooks()
{
    ViewDialogHooks hooks;
    hooks.record = &viewCopies[activeCopy];
    hooks.defaults = &wallpaperDefaults();
    hooks.renderPreview = startScreenPreview;
    hooks.openHelp = mainDialogHooks.openHelp;
    hooks.keepVisible = screenAreaSelector.window;
    return hooks;
}

void showOrHideTrayIcon(bool show)
{
    updateTrayIcon(show ? -1 : -2);
}

}  // namespace

int32_t runDayViewDialog(HWND owner)
{
    return showDayViewDialog(owner, activeViewDialogHooks());
}

int32_t runNightViewDialog(HWND owner)
{
    return showNightViewDialog(owner, activeViewDialogHooks());
}

int32_t runCloudsDialog(HWND owner)
{
    return showCloudsDialog(owner, activeViewDialogHooks());
}

int32_t runBackgroundDialog(HWND owner)
{
    return showBackgroundDialog(owner, activeViewDialogHooks());
}

int32_t runSmoothingDialog(HWND owner)
{
    return showSmoothingDialog(owner, activeViewDialogHooks());
}

int32_t runCitiesDialog(HWND owner)
{
    return showCitiesDialog(programInstance, owner, viewCopies[activeCopy], programDialogHooks());
}

// The Options dialog with the program's tab font, tray icon and help file.
int32_t runOptionsDialog(HWND owner)
{
    OptionsDialogHooks hooks;
    hooks.tabFont = boldDialogFont;
    hooks.showTrayIcon = showOrHideTrayIcon;
    hooks.openHelp = openHelp;
    return showOptionsDialog(programInstance, owner, hooks);
}

int32_t runPresetDialog(HWND owner)
{
    return showPresetDialog(programInstance, owner, viewCopies[activeCopy], programDialogHooks());
}

int32_t runCameraPathDialog(HWND owner)
{
    return showCameraPathDialog(programInstance, owner, viewCopies[activeCopy], programDialogHooks());
}

int32_t runAdditionalMapsDialog(HWND owner)
{
    return showAdditionalMapsDialog(programInstance, owner, preferences.showAdditionalMapsInfo, programDialogHooks());
}
