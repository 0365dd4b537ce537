// The process state that start-up fills for the desktop integration, and the
// update flags every change of a system parameter goes out with.
// Implements part of desktop_integration.h and system_parameters.h. Win32 only.
#include "windows/desktop/desktop_integration.h"

#include <windows.h>

#include "windows/desktop/system_parameters.h"

char wallpaperImagePath[maxPathLength];
char screenSaverImagePath[maxPathLength];
char screenSaverModulePath[maxPathLength];
int32_t isWow64;

namespace {

int32_t realSystemMetric(int32_t index)
{
    return GetSystemMetrics(index);
}

}  // namespace

int32_t (*desktopSystemMetric)(int32_t index) = realSystemMetric;

// A 32-bit process on 64-bit Windows only broadcasts the change: the profile
// it would update is the redirected copy, not the one the system reads.
UINT systemParameterUpdateFlags()
{
    return isWow64 ? SPIF_SENDWININICHANGE : SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE;
}
