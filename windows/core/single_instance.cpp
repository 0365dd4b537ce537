// The single-instance window (windows/core/single_instance.h). Win32 only.
#include "windows/core/single_instance.h"

#include "windows/core/app_state.h"
#include "windows/resources/resource_ids.h"

namespace {

const char instanceClassName[] = "NVCWindow";
const char instanceTitle[] = "Lumaterra";

// Passes a command or quit on with its parameters unchanged. SendMessageA returns only after the
// dialog has handled it; with no main dialog the message is dropped and still answered with 0.
LRESULT CALLBACK instanceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND || message == WM_QUIT) {
        if (mainDialog)
            SendMessageA(mainDialog, message, wParam, lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HWND findRunningInstance()
{
    // Class and title must both match, so the search uses the same two constants as
    // createInstanceWindow.
    return FindWindowExA(nullptr, nullptr, instanceClassName, instanceTitle);
}

void signalRunningInstance(HWND hidden, bool quit)
{
    // Posted rather than sent, so the second instance does not wait for the first to handle it.
    if (quit)
        PostMessageA(hidden, WM_QUIT, 0, 0);
    else
        PostMessageA(hidden, WM_COMMAND, IDM_SHOW_OPTIONS, 0);
}

HWND createInstanceWindow(HINSTANCE instance)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = instanceWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = instanceClassName;
    // A class left registered by an earlier call is no failure; the window is still created from
    // it.
    if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    return CreateWindowExA(0, instanceClassName, instanceTitle, WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, nullptr, nullptr,
                           instance, nullptr);
}
