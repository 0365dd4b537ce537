// Our picture as the desktop wallpaper: the user's wallpaper path kept in the
// backup file "BackupWPPath", its style and tiling in "BackupWPStyle", and
// given back; one tiled picture over the whole
// virtual screen with several monitors; the Active Desktop told as well when it
// is on. Implements the wallpaper half of desktop_integration.h. Win32 only.
#include "windows/desktop/desktop_integration.h"

#include <windows.h>
#include <wininet.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>

#include "base/data_files.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"
#include "windows/desktop/system_parameters.h"

int32_t wallpaperInstalled;

namespace {

const char* const desktopKeyName = "Control Panel\\Desktop";

void setStringValue(HKEY key, const char* name, const char* text)
{
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>(std::strlen(text) + 1));
}

HKEY openDesktopKey()
{
    HKEY key = nullptr;
    char className[] = "Lumaterra";
    if (RegCreateKeyExA(HKEY_CURRENT_USER, desktopKeyName, 0, className, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// One tiled picture whose tile origin is the virtual screen's top-left corner
// covers every monitor, also those left of or above the primary one.
void installTiledOverVirtualScreen(const char* path)
{
    HKEY key = openDesktopKey();
    if (key) {
        char originX[16];
        char originY[16];
        std::snprintf(originX, sizeof originX, "%d", static_cast<int>(desktopSystemMetric(SM_XVIRTUALSCREEN)));
        std::snprintf(originY, sizeof originY, "%d", static_cast<int>(desktopSystemMetric(SM_YVIRTUALSCREEN)));
        setStringValue(key, "Wallpaper", path);
        setStringValue(key, "WallpaperStyle", "0");
        setStringValue(key, "TileWallpaper", "1");
        setStringValue(key, "WallpaperOriginX", originX);
        setStringValue(key, "WallpaperOriginY", originY);
        RegCloseKey(key);
    }
    // No path: the system takes the wallpaper from the values just written.
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, nullptr, systemParameterUpdateFlags());
}

// How the user's picture is placed: "WallpaperStyle" and "TileWallpaper",
// kept beside the user's wallpaper path, as texts of 16 bytes each; an
// empty text stands for a value that was not there.
struct PlacementBackup {
    char style[16];
    char tile[16];
};
const char* const placementBackupName = "BackupWPStyle";

void readPlacementValue(HKEY key, const char* name, char (&text)[16])
{
    DWORD type = 0;
    DWORD size = sizeof text;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        text[0] = '\0';
    text[sizeof text - 1] = '\0';
}

void backUpPlacement()
{
    PlacementBackup backup = {};
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, desktopKeyName, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        readPlacementValue(key, "WallpaperStyle", backup.style);
        readPlacementValue(key, "TileWallpaper", backup.tile);
        RegCloseKey(key);
    }
    writeSettingsFile(&backup, placementBackupName, sizeof backup);
}

void restorePlacementValue(HKEY key, const char* name, const char* text)
{
    if (text[0])
        setStringValue(key, name, text);
    else
        RegDeleteValueA(key, name);
}

// Puts the user's placement back; without a whole backup nothing changes.
void restorePlacement(HKEY key)
{
    PlacementBackup backup = {};
    if (readSettingsFile(&backup, placementBackupName, sizeof backup) != sizeof backup)
        return;
    backup.style[sizeof backup.style - 1] = '\0';
    backup.tile[sizeof backup.tile - 1] = '\0';
    restorePlacementValue(key, "WallpaperStyle", backup.style);
    restorePlacementValue(key, "TileWallpaper", backup.tile);
}

// The tile origin goes; the user's style and tiling come back.
void restoreUsersPlacement()
{
    HKEY key = openDesktopKey();
    if (!key)
        return;
    RegDeleteValueA(key, "WallpaperOriginX");
    RegDeleteValueA(key, "WallpaperOriginY");
    restorePlacement(key);
    RegCloseKey(key);
}

void setDeskWallpaper(char* path)
{
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path, systemParameterUpdateFlags());
}

bool activeDesktopIsOn()
{
    using GetSettingsCall = void(WINAPI*)(SHELLFLAGSTATE*, DWORD);
    HMODULE shell = GetModuleHandleA("shell32.dll");
    if (!shell)
        return false;
    auto getSettings =
        reinterpret_cast<GetSettingsCall>(reinterpret_cast<void*>(GetProcAddress(shell, "SHGetSettings")));
    if (!getSettings)
        return false;
    SHELLFLAGSTATE state = {};
    getSettings(&state, SSF_DESKTOPHTML);
    return state.fDesktopHTML != 0;
}

// The Active Desktop paints its own wallpaper over the system's: it is told
// the path too. Returns SetWallpaper's result, 0 when there is no such object.
// COM stays initialised on this thread afterwards.
int32_t setActiveDesktopWallpaper(const char* path)
{
    CoInitialize(nullptr);
    IActiveDesktop* desktop = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ActiveDesktop, nullptr, CLSCTX_INPROC_SERVER, IID_IActiveDesktop,
                                reinterpret_cast<void**>(&desktop))) ||
        !desktop)
        return 0;
    wchar_t widePath[maxPathLength] = {};
    MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, maxPathLength);
    widePath[maxPathLength - 1] = 0;
    HRESULT result = desktop->SetWallpaper(widePath, 0);
    desktop->ApplyChanges(AD_APPLY_ALL);
    desktop->Release();
    return static_cast<int32_t>(result);
}

}  // namespace

bool checkWallpaper()
{
    char found[maxPathLength] = {};
    GetProfileStringA("Desktop", "Wallpaper", "", found, maxPathLength);
    char foundAsIs[maxPathLength];
    std::memcpy(foundAsIs, found, sizeof found);
    char ours[maxPathLength];
    std::memcpy(ours, wallpaperImagePath, sizeof ours);
    ours[maxPathLength - 1] = 0;
    // Either may be written in long or short form; compared in short form.
    GetShortPathNameA(found, found, maxPathLength);
    GetShortPathNameA(ours, ours, maxPathLength);
    if (_stricmp(found, ours) == 0)
        return true;
    writeSettingsFile(foundAsIs, "BackupWPPath", static_cast<uint32_t>(std::strlen(foundAsIs) + 1));
    backUpPlacement();
    if (preferences.disableWallpaperIfChanged)
        return false;
    return viewCopies[wallpaperCopy].active != 0;
}

int32_t applyWallpaper(int32_t install)
{
    if (wallpaperInstalled == 0 && install == 0)
        return 0;
    char path[maxPathLength] = {};
    if (install) {
        std::memcpy(path, wallpaperImagePath, sizeof path);
        path[maxPathLength - 1] = 0;
        if (preferences.multiMonitor)
            installTiledOverVirtualScreen(path);
        else
            setDeskWallpaper(path);
    } else {
        readSettingsFile(path, "BackupWPPath", sizeof path);
        path[maxPathLength - 1] = 0;
        restoreUsersPlacement();
        setDeskWallpaper(path);
    }
    wallpaperInstalled = install;
    int32_t result = 0;
    if (activeDesktopIsOn())
        result = setActiveDesktopWallpaper(path);
    // Every window is repainted over the old wallpaper.
    if (!install)
        InvalidateRect(nullptr, nullptr, TRUE);
    return result;
}
