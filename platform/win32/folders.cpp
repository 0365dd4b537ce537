// Win32 implementation of platform/folders.h (ANSI calls, shell folders).
#include "platform/folders.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>

// Creates single folders, failing if one already exists, and finds the user's application data
// folder by asking the shell for an item list and turning that into a path.
bool createFolder(const char* path)
{
    return CreateDirectoryA(path, nullptr) != 0;
}

bool applicationDataFolder(char* path, size_t capacity)
{
    if (capacity == 0)
        return false;
    path[0] = 0;
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &list)) || !list)
        return false;
    char found[MAX_PATH] = {};
    BOOL ok = SHGetPathFromIDListA(list, found);
    // The shell allocated the list for the caller, so it is freed before the result is judged.
    CoTaskMemFree(list);
    size_t length = std::strlen(found);
    if (!ok || length == 0 || length >= capacity)
        return false;
    std::memcpy(path, found, length + 1);
    return true;
}
