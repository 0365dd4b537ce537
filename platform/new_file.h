// Writing a file anew in one go: created (or emptied) for writing without
// sharing, then the bytes written at once. Implemented in
// platform/posix/new_file.cpp and platform/win32/new_file.cpp.
#pragma once
#include <cstdint>

// The number of bytes written, or -1 when the file cannot be created.
int64_t writeNewFile(const char* path, const void* bytes, uint32_t count);
