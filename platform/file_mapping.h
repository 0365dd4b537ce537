// Memory mapping of whole files: the platform layer under MappedFile
// (mapdata/mapped_file.h). Implemented in platform/posix/file_mapping.cpp
// (open/mmap) and platform/win32/file_mapping.cpp (CreateFileA,
// CreateFileMappingA, MapViewOfFile). Handles are opaque; none is null.
//
// Sequence: openMappingFile, mappingFileSize, createMapping, mapView; then
// unmapView, closeMapping, closeMappingFile in reverse order.
#pragma once
#include <cstdint>

// Opens a file for reading, or for reading and writing (creating it when it
// is missing, keeping an existing file's content), sharing reads and writes
// with other openers. Null when it cannot be opened.
void* openMappingFile(const char* path, bool writable);
// The open file's current size in bytes; false when it cannot be read.
bool mappingFileSize(void* file, uint64_t& size);
// A mapping of size bytes of the open file. A writable mapping grows the file
// to size when it is shorter; a read-only one fails when the file is shorter.
// Null on failure.
void* createMapping(void* file, bool writable, uint64_t size);
// A view of the whole mapping (size bytes). Null on failure.
uint8_t* mapView(void* mapping, bool writable, uint64_t size);

void unmapView(uint8_t* data, uint64_t size);
void closeMapping(void* mapping);
void closeMappingFile(void* file);
