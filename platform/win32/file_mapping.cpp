// Win32 implementation of platform/file_mapping.h: CreateFileA,
// GetFileSizeEx, CreateFileMappingA, MapViewOfFile, UnmapViewOfFile and
// CloseHandle. Handles are the system's own. The system refuses to shorten a
// file while a view of it is mapped, so no page of a view goes missing.
#include "platform/file_mapping.h"

#include <windows.h>

// A file is opened, given a mapping object and viewed as bytes, each step taking the result of the
// one before. Every step that yields a handle or pointer reports failure as null, and each has its
// own closing call.
void* openMappingFile(const char* path, bool writable)
{
    DWORD access = writable ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ;
    HANDLE file = CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              writable ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileA signals failure with INVALID_HANDLE_VALUE, which is not null; the mapping calls
    // below return null by themselves.
    return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

bool mappingFileSize(void* file, uint64_t& size)
{
    LARGE_INTEGER bytes;
    if (!GetFileSizeEx(file, &bytes))
        return false;
    size = static_cast<uint64_t>(bytes.QuadPart);
    return true;
}

void* createMapping(void* file, bool writable, uint64_t size)
{
    return CreateFileMappingA(file, nullptr, writable ? PAGE_READWRITE : PAGE_READONLY, static_cast<DWORD>(size >> 32),
                              static_cast<DWORD>(size), nullptr);
}

uint8_t* mapView(void* mapping, bool writable, uint64_t)
{
    // Offset 0 and length 0 map everything, so the size parameter is not needed.
    return static_cast<uint8_t*>(MapViewOfFile(mapping, writable ? FILE_MAP_WRITE : FILE_MAP_READ, 0, 0, 0));
}

bool viewLost(const uint8_t*)
{
    return false;
}

bool fileStamp(void* file, FileStamp& stamp)
{
    LARGE_INTEGER bytes;
    FILETIME written;
    if (!GetFileSizeEx(file, &bytes) || !GetFileTime(file, nullptr, nullptr, &written))
        return false;
    stamp.size = static_cast<uint64_t>(bytes.QuadPart);
    stamp.modified =
        static_cast<int64_t>((static_cast<uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime);
    return true;
}

// Windows has no call that drops a view's pages and keeps the view; they
// are given back when it is unmapped.
void releaseViewPages(uint8_t*, uint64_t) {}

void unmapView(uint8_t* data, uint64_t)
{
    UnmapViewOfFile(data);
}

void closeMapping(void* mapping)
{
    CloseHandle(mapping);
}

void closeMappingFile(void* file)
{
    CloseHandle(file);
}
