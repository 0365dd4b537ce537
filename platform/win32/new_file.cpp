// Win32 implementation of platform/new_file.h: CreateFileA (write access, no
// sharing, always create, normal attributes) and WriteFile, at an offset
// through the OVERLAPPED record for the pieces.
#include "platform/new_file.h"

#include <windows.h>

// Creates files, discarding existing content, and writes them whole or in pieces. writeNewFile
// does everything in one call and returns 0 when the write fails. For pieces, createNewFile stores
// a handle in the NewFile, writeNewFileAt uses it and closeNewFile releases it; -1 means no open
// file.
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

bool createNewFile(NewFile& file, const char* path)
{
    // Reusing a NewFile must not leak its handle; if creation then fails, it stays at -1.
    closeNewFile(file);
    HANDLE created = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE)
        return false;
    file.handle = reinterpret_cast<intptr_t>(created);
    return true;
}

bool writeNewFileAt(NewFile& file, uint64_t offset, const void* bytes, uint64_t count)
{
    if (file.handle == -1)
        return false;
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        // WriteFile takes a 32-bit count, so 2.5 GiB goes out as pieces of 1, 1 and 0.5 GiB.
        constexpr uint64_t largestPiece = uint64_t(1) << 30;
        DWORD piece = static_cast<DWORD>(count < largestPiece ? count : largestPiece);
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD written = 0;
        // A write of nothing would otherwise loop forever.
        if (!WriteFile(reinterpret_cast<HANDLE>(file.handle), next, piece, &written, &at) || written == 0)
            return false;
        next += written;
        offset += written;
        count -= written;
    }
    return true;
}

void closeNewFile(NewFile& file)
{
    if (file.handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(file.handle));
    // Makes a second close harmless.
    file.handle = -1;
}
