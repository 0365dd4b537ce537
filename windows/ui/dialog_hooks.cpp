// The calls through the dialogs' hooks (dialog_hooks.h). Win32 only.
#include "windows/ui/dialog_hooks.h"

int askHook(const DialogHooks& hooks, HWND owner, unsigned int stringId, unsigned int flags)
{
    return hooks.showMessage ? hooks.showMessage(owner, stringId, flags) : IDCANCEL;
}

void helpHook(const DialogHooks& hooks, const char* topic)
{
    if (hooks.openHelp)
        hooks.openHelp(topic);
}
