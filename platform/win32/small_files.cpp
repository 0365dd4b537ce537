// Win32 implementation of platform/small_files.h (ANSI calls).
#include "platform/small_files.h"

#include <windows.h>

// Reads or writes a file in one call, looping until count bytes are moved or the system stops. The
// result is the number of bytes moved, or -1 when the file cannot be opened.
int64_t readSmallFile(const char* path, void* buffer, size_t count)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    size_t done = 0;
    while (done < count) {
        // The system's count is 32-bit, so large requests are split: 0x50000000 bytes go as
        // 0x40000000 and then 0x10000000.
        DWORD chunk = count - done > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count - done);
        DWORD got = 0;
        // Success with zero bytes is the end of the file; a shorter file therefore gives a smaller
        // count, not a failure.
        if (!ReadFile(file, static_cast<char*>(buffer) + done, chunk, &got, nullptr) || got == 0)
            break;
        done += got;
    }
    CloseHandle(file);
    return static_cast<int64_t>(done);
}

int64_t writeSmallFile(const char* path, const void* data, size_t count)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    size_t done = 0;
    while (done < count) {
        DWORD chunk = count - done > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count - done);
        DWORD put = 0;
        if (!WriteFile(file, static_cast<const char*>(data) + done, chunk, &put, nullptr) || put == 0)
            break;
        done += put;
    }
    // Written bytes count only once they are flushed and the handle is closed; otherwise the
    // result is 0, whatever the loop moved.
    if (!FlushFileBuffers(file))
        done = 0;
    if (!CloseHandle(file))
        done = 0;
    return static_cast<int64_t>(done);
}
