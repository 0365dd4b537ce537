// The services of the view option dialogs (windows/core/view_dialog_services.h).
// Win32 only.
#include "windows/core/view_dialog_services.h"

#include "windows/core/main_dialog.h"
#include "windows/core/render_slots.h"
#include "settings/view_settings.h"

ViewDialogServices activeViewDialogServices()
{
    ViewDialogServices services;
    // The address is taken now: a later change of activeCopy does not move it, so
    // runSmoothingDialog asks for the services anew each time it opens the dialog.
    services.record = &viewCopies[activeCopy];
    services.defaults = &wallpaperDefaults();
    services.renderPreview = startScreenPreview;
    services.openHelp = mainDialogCalls.openHelp;
    services.keepVisible = screenAreaSelector.window;
    return services;
}
