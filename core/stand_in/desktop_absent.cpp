// A stand-in for the desktop integration (desktop/desktop_integration.h)
// while the build has no implementation of it: the picture paths and flags
// exist, nothing is installed and the desktop counts as visible. CMake
// compiles it only when desktop/ has no sources. Win32 only.
#include "desktop/desktop_integration.h"

char wallpaperImagePath[maxPathLength];
char screenSaverImagePath[maxPathLength];
char screenSaverModulePath[maxPathLength];
int32_t isWow64 = 0;
int32_t wallpaperInstalled = 0;

bool checkScreenSaver() { return false; }
void applyScreenSaver(int32_t) {}
int32_t readScreenSaverActive() { return 0; }
bool checkWallpaper() { return false; }
int32_t applyWallpaper(int32_t install) { wallpaperInstalled = install; return 0; }
bool isDesktopVisible() { return true; }
int32_t setStartWithWindows(bool) { return 0; }
