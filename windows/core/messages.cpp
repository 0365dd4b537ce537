// Message boxes and the message pump (windows/core/messages.h). Win32 only.
#include "windows/core/messages.h"

#include <cstdarg>
#include <cstdio>

#include "windows/core/app_state.h"

namespace {

bool isOwnedBy(HWND window, HWND owner)
{
    for (HWND above = GetWindow(window, GW_OWNER); above; above = GetWindow(above, GW_OWNER))
        if (above == owner)
            return true;
    return false;
}

// The dialog on top of the main dialog: while a modal dialog runs over it the
// main dialog is disabled, and the dialog that takes the input is the one
// that is enabled (its own owners are disabled in turn). The main dialog
// itself when none runs.
HWND dialogOnTop()
{
    if (!mainDialog || IsWindowEnabled(mainDialog))
        return mainDialog;
    struct Search {
        HWND mainDialog;
        HWND found;
    } search = {mainDialog, nullptr};
    EnumThreadWindows(
        GetWindowThreadProcessId(mainDialog, nullptr),
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            char className[16] = "";
            GetClassNameA(window, className, sizeof className);
            if (lstrcmpA(className, "#32770") != 0 || !IsWindowVisible(window) || !IsWindowEnabled(window) ||
                !isOwnedBy(window, s->mainDialog))
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found ? search.found : mainDialog;
}

int showFormattedMessage(HWND owner, UINT id, UINT flags, va_list arguments)
{
    char format[1024] = "";
    LoadStringA(programInstance, id, format, sizeof format);
    char text[1024];
    std::vsnprintf(text, sizeof text, format, arguments);
    return MessageBoxA(owner, text, "Lumaterra", flags);
}

}  // namespace

int showMessage(UINT id, UINT flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    int pressed = showFormattedMessage(dialogOnTop(), id, flags, arguments);
    va_end(arguments);
    return pressed;
}

int showMessageOver(HWND owner, UINT id, UINT flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    int pressed = showFormattedMessage(owner, id, flags, arguments);
    va_end(arguments);
    return pressed;
}

void pumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A quit taken out of the queue here must still end the message
        // loop: it goes back in, and the pump stops.
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
