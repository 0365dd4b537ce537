// Whether any part of the desktop can be seen: the desktop's rectangle minus
// every visible, not minimised top-level window, front to back.
// Implements isDesktopVisible of desktop_integration.h. Win32 only.
#include "windows/desktop/desktop_integration.h"

#include <windows.h>

#include <cstring>

namespace {

struct CoverageWalk {
    HWND desktop;
    HRGN visible;
    bool desktopVisible;
};

bool ignoredForCoverage(HWND window, HWND desktop)
{
    if (!IsWindowVisible(window) || window == desktop || IsIconic(window))
        return true;
    // The window behind the desktop icons in Active Desktop mode is part of the desktop.
    char className[8] = {};
    GetClassNameA(window, className, sizeof className);
    return _strnicmp(className, "WorkerW", 7) == 0;
}

// Takes the window's rectangle off the visible region. A window that is
// exactly what is left visible is passed over; the walk stops once nothing
// is left.
BOOL CALLBACK subtractWindow(HWND window, LPARAM context)
{
    auto* walk = reinterpret_cast<CoverageWalk*>(context);
    if (ignoredForCoverage(window, walk->desktop))
        return TRUE;
    RECT rect;
    if (!GetWindowRect(window, &rect))
        return TRUE;
    HRGN windowRegion = CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
    HRGN difference = CreateRectRgn(0, 0, 0, 0);
    bool keepWalking = true;
    if (windowRegion && difference && CombineRgn(difference, windowRegion, walk->visible, RGN_XOR) != NULLREGION) {
        if (CombineRgn(walk->visible, difference, walk->visible, RGN_AND) == NULLREGION) {
            walk->desktopVisible = false;
            keepWalking = false;
        }
    }
    if (difference)
        DeleteObject(difference);
    if (windowRegion)
        DeleteObject(windowRegion);
    return keepWalking ? TRUE : FALSE;
}

}  // namespace

bool isDesktopVisible()
{
    HWND desktop = FindWindowA("Progman", nullptr);
    if (!desktop)
        desktop = GetDesktopWindow();
    RECT rect = {};
    GetWindowRect(desktop, &rect);
    CoverageWalk walk = {desktop, CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom), true};
    if (!walk.visible)
        return true;
    EnumWindows(subtractWindow, reinterpret_cast<LPARAM>(&walk));
    DeleteObject(walk.visible);
    return walk.desktopVisible;
}
