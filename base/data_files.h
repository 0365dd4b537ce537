// The small-file layer of the data folder: raw records, one per file, the
// settings files among them named after the record with the extension "dcf",
// read whole and written whole without header or conversion.
// Platform-independent.
//
// Every write replaces its file in one step: the bytes go to a temporary file
// beside it, which is moved over the old file only once it is complete, so a
// crash or a full disk leaves the previous file whole, never a cut-off one.
#pragma once
#include <cstddef>
#include <cstdint>

// Reads up to count bytes of the data-folder file into buffer; returns the
// number read. With no buffer: returns the file's size. 0 when the file
// cannot be opened.
uint32_t readDataFile(void* buffer, const char* name, uint32_t count);

// Writes count bytes as the data-folder file, creating the data folder (and
// its parents) when it is missing. Returns count when the file now holds
// exactly these bytes, 0 when it could not be written (the old file, if
// any, is then unchanged).
uint32_t writeDataFile(const void* buffer, const char* name, uint32_t count);

// readDataFile/writeDataFile of base name + ".dcf".
uint32_t readSettingsFile(void* buffer, const char* baseName, uint32_t count);
uint32_t writeSettingsFile(const void* buffer, const char* baseName, uint32_t count);

// Replaces the file at a full path with count bytes, through a temporary
// file named path + ".tmp". Returns count on success; -1 when the temporary
// file cannot be created; otherwise the short count (below count) of a
// write or replacement that failed, the old file being left as it was.
int64_t replaceFileWhole(const char* path, const void* data, size_t count);
