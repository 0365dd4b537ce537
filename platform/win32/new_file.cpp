// Win32 implementation of platform/new_file.h: CreateFileA (write access, no
// sharing, always create, normal attributes) and a single WriteFile.
#include "platform/new_file.h"

#include <windows.h>

int64_t writeNewFile(const char* path, const void* bytes, uint32_t count)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    DWORD written = 0;
    if (count > 0 && !WriteFile(file, bytes, count, &written, nullptr))
        written = 0;
    CloseHandle(file);
    return written;
}
