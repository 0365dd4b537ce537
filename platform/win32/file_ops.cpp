// Win32 implementation of platform/file_ops.h (ANSI calls).
#include "platform/file_ops.h"

#include <string>

#include <windows.h>

bool fileExists(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool folderExists(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool deleteFile(const char* path)
{
    return DeleteFileA(path) || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES;
}

// The copy goes to a file of its own beside the target and is moved over it
// when complete, so that a program ended in the middle leaves the old file
// or the new one, never part of the new one.
bool copyFileReplacing(const char* from, const char* to)
{
    std::string part = std::string(to) + ".copying";
    if (!CopyFileA(from, part.c_str(), FALSE))
        return false;
    if (MoveFileExA(part.c_str(), to, MOVEFILE_REPLACE_EXISTING))
        return true;
    DeleteFileA(part.c_str());
    return false;
}

bool moveFileReplacing(const char* from, const char* to)
{
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) != 0;
}

int64_t fileSize(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}
