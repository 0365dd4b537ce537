// The calls through the dialogs' hooks (dialog_hooks.h). Win32 only.
#include "windows/ui/dialog_hooks.h"

#include <windows.h>

int askHook(const DialogHooks& hooks, unsigned int stringId, unsigned int flags)
{
    return hooks.showMessage ? hooks.showMessage(stringId, flags) : IDCANCEL;
}

void helpHook(const DialogHooks& hooks, const char* topic)
{
    if (hooks.openHelp)
        hooks.openHelp(topic);
}
