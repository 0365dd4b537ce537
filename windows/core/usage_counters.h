// What the running program is made of, counted from inside its process: open
// handles, GDI and USER objects and private bytes. Tests that keep the
// program busy for a long day read them through the main dialog
// (UM_REPORT_USAGE) and compare the counts. Win32 only.
#pragma once
#include <windows.h>

enum UsageCounter : WPARAM {
    usageHandles = 0,           // kernel handles
    usageGdiObjects = 1,        // GDI objects
    usageUserObjects = 2,       // USER objects: windows, menus, icons and cursors
    usagePrivateBytes = 3,      // committed private memory
    usageWallpaperRenders = 4,  // wallpaper renders ended since the start (the main dialog counts them)
    usageScreenPreviews = 5,    // screen previews ended since the start (likewise)
};

// The count of one of the first four counters; 0 for another.
LRESULT countUsage(UsageCounter counter);
