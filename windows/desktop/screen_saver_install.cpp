// Our module as the system's screen saver: the user's screen-saver path and
// time-out kept in the backup files "BackupSSPath" and "BackupSSTimeout" and
// given back; the module's "ScreenSaverActive" flag. Implements the screen-saver
// half of desktop_integration.h. Win32 only (SYSTEM.INI profile, system parameters).
#include "windows/desktop/desktop_integration.h"

#include <windows.h>

#include <cstring>

#include "base/data_files.h"
#include "settings/view_settings.h"
#include "windows/desktop/system_parameters.h"

namespace {

void readInstalledScreenSaver(char* path, int32_t* seconds)
{
    GetPrivateProfileStringA("boot", "SCRNSAVE.EXE", "", path, maxPathLength, "SYSTEM.INI");
    UINT timeout = 0;
    SystemParametersInfoA(SPI_GETSCREENSAVETIMEOUT, 0, &timeout, 0);
    *seconds = static_cast<int32_t>(timeout);
}

void installScreenSaver(const char* path, int32_t seconds)
{
    WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", path, "SYSTEM.INI");
    UINT flags = systemParameterUpdateFlags();
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, nullptr, flags);
    SystemParametersInfoA(SPI_SETSCREENSAVETIMEOUT, static_cast<UINT>(seconds), nullptr, flags);
}

}  // namespace

bool checkScreenSaver()
{
    char path[maxPathLength] = {};
    int32_t seconds = 0;
    readInstalledScreenSaver(path, &seconds);
    if (_stricmp(path, screenSaverModulePath) != 0) {
        writeSettingsFile(path, "BackupSSPath", static_cast<uint32_t>(std::strlen(path) + 1));
        writeSettingsFile(&seconds, "BackupSSTimeout", sizeof seconds);
        return false;
    }
    viewCopies[screenSaverCopy].activateAfterMinutes = seconds / 60;
    return true;
}

void applyScreenSaver(int32_t mode)
{
    char path[maxPathLength] = {};
    int32_t seconds = 0;
    if (mode == 0) {
        // Checking first also refreshes the backups when a foreign screen
        // saver has taken our place; that one then stays.
        if (!checkScreenSaver())
            return;
        readSettingsFile(path, "BackupSSPath", sizeof path);
        path[maxPathLength - 1] = 0;
        readSettingsFile(&seconds, "BackupSSTimeout", sizeof seconds);
    } else {
        std::memcpy(path, screenSaverModulePath, sizeof path);
        path[maxPathLength - 1] = 0;
        seconds = viewCopies[screenSaverCopy].activateAfterMinutes * 60;
    }
    installScreenSaver(path, seconds);
}

int32_t readScreenSaverActive()
{
    int32_t active = 0;
    readSettingsFile(&active, "ScreenSaverActive", sizeof active);
    return active;
}
