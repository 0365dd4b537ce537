// Win32 implementation of platform/file_search.h (FindFirstFileA).
#include "platform/file_search.h"

#include <windows.h>

#include <cstring>

// Lists the names matching a pattern, one per call, in a heap object that owns the system's search
// handle until closeFileSearch. Names too long for the caller's buffer are skipped rather than
// cut.
struct FileSearch {
    HANDLE handle;
};

static bool copyName(const WIN32_FIND_DATAA& data, char* name, size_t capacity)
{
    size_t length = std::strlen(data.cFileName);
    // A name of exactly capacity characters is refused too, as its closing zero needs a byte.
    if (length >= capacity)
        return false;
    std::memcpy(name, data.cFileName, length + 1);
    return true;
}

FileSearch* openFileSearch(const char* pattern, char* name, size_t capacity)
{
    WIN32_FIND_DATAA data;
    HANDLE handle = FindFirstFileA(pattern, &data);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    FileSearch* search = new FileSearch{handle};
    // The system delivers the first match with the handle; if it does not fit, the search moves on
    // to the first that does.
    if (copyName(data, name, capacity) || nextFileSearch(search, name, capacity))
        return search;
    closeFileSearch(search);
    return nullptr;
}

bool nextFileSearch(FileSearch* search, char* name, size_t capacity)
{
    if (!search)
        return false;
    WIN32_FIND_DATAA data;
    while (FindNextFileA(search->handle, &data))
        if (copyName(data, name, capacity))
            return true;
    return false;
}

void closeFileSearch(FileSearch* search)
{
    if (!search)
        return;
    FindClose(search->handle);
    delete search;
}
