// Reading and writing small files whole (settings records, presets, camera
// paths): one open, one transfer, one close per call. Paths are written the
// Windows way ("folder\\name"); the POSIX side reads a backslash as the folder
// separator.
#pragma once
#include <cstddef>
#include <cstdint>

// Reads up to count bytes from the start of an existing file, opened with
// read, write and delete sharing. Returns the number of bytes read, or -1
// when the file cannot be opened.
int64_t readSmallFile(const char* path, void* buffer, size_t count);

// Creates the file anew (existing content is discarded, normal attributes),
// writes count bytes, forces them to the disk and closes it. Returns the
// number of bytes that reached the file, or -1 when it cannot be created.
int64_t writeSmallFile(const char* path, const void* data, size_t count);
