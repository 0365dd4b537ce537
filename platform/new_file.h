// Writing a file anew: created (or emptied) for writing without sharing,
// then the bytes written at once, or in pieces at the offsets they belong
// to, in any order. Implemented in platform/posix/new_file.cpp and
// platform/win32/new_file.cpp.
#pragma once
#include <cstdint>

// The number of bytes written, or -1 when the file cannot be created.
int64_t writeNewFile(const char* path, const void* bytes, uint32_t count);

// A file open for writing in pieces (-1: none).
struct NewFile {
    intptr_t handle = -1;
};

// False when the file cannot be created.
bool createNewFile(NewFile& file, const char* path);

// Writes count bytes at offset (the file grows as needed); false when not
// all of them were written.
bool writeNewFileAt(NewFile& file, uint64_t offset, const void* bytes, uint64_t count);

// Closes the file (a file that is not open is ignored).
void closeNewFile(NewFile& file);
