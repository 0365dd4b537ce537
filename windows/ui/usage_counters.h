// What the running program is made of, counted from inside its process: open
// handles, GDI and USER objects and private bytes. Tests that keep the
// program or the screen saver busy for a long day ask the main dialog or the
// screen saver's window with UM_REPORT_USAGE and compare the counts (under
// Wine the counters can only be read from inside the process). Win32 only.
#pragma once
#include <windows.h>

// wParam is a UsageCounter; the message's result is its value.
constexpr UINT UM_REPORT_USAGE = WM_APP + 20;

enum UsageCounter : WPARAM {
    usageHandles = 0,           // kernel handles
    usageGdiObjects = 1,        // GDI objects
    usageUserObjects = 2,       // USER objects: windows, menus, icons and cursors
    usagePrivateBytes = 3,      // committed private memory
    usageWallpaperRenders = 4,  // wallpaper renders ended since the start (the main dialog counts them)
    usageScreenPreviews = 5,    // screen previews ended since the start (likewise)
    usagePicturesLoaded = 6,    // pictures the screen saver has loaded since its start (it counts them)
};

// The count of one of the first four counters; 0 for another.
LRESULT countUsage(UsageCounter counter);

// The asking side, from another process (a test): the count the window
// reports, -1 when it does not answer within a minute.
inline LRESULT askUsage(HWND window, UsageCounter counter)
{
    DWORD_PTR value = 0;
    if (!SendMessageTimeoutA(window, UM_REPORT_USAGE, counter, 0, SMTO_NORMAL, 60000, &value))
        return -1;
    return static_cast<LRESULT>(value);
}

struct UsageCounts {
    LRESULT handles, gdiObjects, userObjects, privateBytes;
};

inline UsageCounts askUsageCounts(HWND window)
{
    return UsageCounts{askUsage(window, usageHandles), askUsage(window, usageGdiObjects),
                       askUsage(window, usageUserObjects), askUsage(window, usagePrivateBytes)};
}
