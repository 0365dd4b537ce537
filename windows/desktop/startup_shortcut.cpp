// The shortcut in the user's Startup folder that starts the program with
// "-STARTWITHWIN" when the user logs on: created once, deleted on request.
// Implements setStartWithWindows of desktop_integration.h. Win32 only (shell link).
#include "windows/desktop/desktop_integration.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>

#include "base/folders.h"
#include "base/path_format.h"

namespace {

constexpr int32_t shortcutFailed = 57;
constexpr int32_t noStartupFolder = 58;
constexpr int32_t noFileInterface = 59;

// The Startup folder with a trailing backslash; false when there is none.
bool findStartupFolder(char* folder)
{
    folder[0] = 0;
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_STARTUP, &list)) || !list)
        return false;
    char found[MAX_PATH] = {};
    BOOL ok = SHGetPathFromIDListA(list, found);
    CoTaskMemFree(list);
    if (!ok || found[0] == 0)
        return false;
    size_t length = std::strlen(found);
    return formatPath(folder, maxPathLength, found[length - 1] == '\\' ? "%s" : "%s\\", found);
}

int32_t createShortcut(const char* shortcutPath, const char* targetPath)
{
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))) ||
        !link)
        return shortcutFailed;
    link->SetPath(targetPath);
    link->SetArguments("-STARTWITHWIN");
    link->SetIconLocation(targetPath, 0);
    IPersistFile* file = nullptr;
    int32_t result = noFileInterface;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) && file) {
        wchar_t widePath[maxPathLength] = {};
        MultiByteToWideChar(CP_ACP, 0, shortcutPath, -1, widePath, maxPathLength);
        widePath[maxPathLength - 1] = 0;
        result = SUCCEEDED(file->Save(widePath, TRUE)) ? 0 : shortcutFailed;
        file->Release();
    }
    link->Release();
    return result;
}

int32_t updateShortcut(bool enable)
{
    char targetPath[maxPathLength];
    char startupFolder[maxPathLength];
    char shortcutPath[maxPathLength];
    // A path that does not fit is refused: a cut-off name would make or
    // delete some other file.
    if (!findStartupFolder(startupFolder) ||
        !formatPath(shortcutPath, sizeof shortcutPath, "%s%s.lnk", startupFolder, "Lumaterra"))
        return noStartupFolder;
    if (!enable) {
        DeleteFileA(shortcutPath);
        return 0;
    }
    // An existing shortcut is left as it is.
    if (GetFileAttributesA(shortcutPath) != INVALID_FILE_ATTRIBUTES)
        return 0;
    if (!formatPath(targetPath, sizeof targetPath, "%s\\%s.exe", programFolder, "Lumaterra"))
        return shortcutFailed;
    return createShortcut(shortcutPath, targetPath);
}

}  // namespace

int32_t setStartWithWindows(bool enable)
{
    CoInitialize(nullptr);
    int32_t result = updateShortcut(enable);
    CoUninitialize();
    return result;
}
