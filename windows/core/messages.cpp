// Message boxes and the message pump (windows/core/messages.h). Win32 only.
#include "windows/core/messages.h"

#include <cstdarg>
#include <cstdio>

#include "windows/core/app_state.h"

int showMessage(UINT id, UINT flags, ...)
{
    char format[1024] = "";
    LoadStringA(programInstance, id, format, sizeof format);
    char text[1024];
    va_list arguments;
    va_start(arguments, flags);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return MessageBoxA(mainDialog, text, "Lumaterra", flags);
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
