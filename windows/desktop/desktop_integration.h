// Desktop integration of the Windows program: our picture as the wallpaper
// and our module as the screen saver, with the user's own kept in backup
// files and given back; the desktop coverage test; the Startup shortcut.
// Win32 only. Everything here runs on the main thread.
//
// Call order that keeps the backups right:
//   start-up:      checkScreenSaver / applyScreenSaver(1), then
//                  checkWallpaper / applyWallpaper(1)
//   dialog shown:  active flags = checkWallpaper(), checkScreenSaver()
//   dialog applied: applyWallpaper(flag) / applyScreenSaver(flag) when changed
//   timer:         checkWallpaper, applyWallpaper(1) once the desktop is seen
//   exit:          applyScreenSaver(0), then applyWallpaper(0)
#pragma once
#include <cstdint>

#include "base/folders.h"

// Process state that start-up fills before any call below and that this
// layer only reads.
extern char wallpaperImagePath[maxPathLength];     // data folder \ "Lumaterra.bmp"
extern char screenSaverImagePath[maxPathLength];   // data folder \ "LMScrsvr.bmp"
extern char screenSaverModulePath[maxPathLength];  // short form of Windows folder \ "Lumaterra.scr"
extern int32_t isWow64;                            // IsWow64Process of this process, else 0

// 1 while our picture is the installed wallpaper, 0 once the user's is back
// (or before the first install). Set only by applyWallpaper.
extern int32_t wallpaperInstalled;

// True when the system's screen saver is our module. Refreshes the backup
// files when it is not, the screen-saver copy's activateAfterMinutes when it is.
bool checkScreenSaver();

// mode 1: installs our module with activateAfterMinutes; mode 0: gives the
// user's screen saver back, only while ours is installed.
void applyScreenSaver(int32_t mode);

// The flag the screen-saver module keeps in "ScreenSaverActive"; 0 when unreadable.
int32_t readScreenSaverActive();

// True when our picture is the wallpaper, or when a foreign one is in place
// and ours is to be put back over it. Refreshes "BackupWPPath" when another
// wallpaper is in place.
bool checkWallpaper();

// install 1: our picture becomes the wallpaper (tiled over the virtual screen
// with multiMonitor); install 0: the user's comes back. Returns the Active
// Desktop SetWallpaper result when that call is made, else 0.
int32_t applyWallpaper(int32_t install);

// True when some part of the desktop is not covered by a visible, not
// minimised top-level window.
bool isDesktopVisible();

// Creates (enable) or deletes the Startup-folder shortcut that starts the
// program with "-STARTWITHWIN". 0, or 57 (shortcut object or save failed),
// 58 (no Startup folder), 59 (no file interface).
int32_t setStartWithWindows(bool enable);

// The system metric applyWallpaper reads for the virtual screen's origin
// (SM_XVIRTUALSCREEN, SM_YVIRTUALSCREEN). GetSystemMetrics unless replaced:
// tests put in a layout that the display at hand cannot show.
extern int32_t (*desktopSystemMetric)(int32_t index);
