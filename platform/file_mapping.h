// Memory mapping of whole files: the platform layer under MappedFile
// (mapdata/mapped_file.h). Implemented in platform/posix/file_mapping.cpp
// (open/mmap) and platform/win32/file_mapping.cpp (CreateFileA,
// CreateFileMappingA, MapViewOfFile). Handles are opaque; none is null.
//
// Sequence: openMappingFile, mappingFileSize, createMapping, mapView; then
// unmapView, closeMapping, closeMappingFile in reverse order.
//
// A file that another program shortens while it is mapped must not end the
// process: on POSIX a read past the new end raises SIGBUS, so every view is
// guarded, and a fault inside one maps zero pages over the rest of that view
// and marks it lost (viewLost) instead. Windows refuses to shorten a mapped
// file. On both, fileStamp tells a file rewritten in place, so a reader can
// tell after its work whether the bytes it read were the file's own.
#pragma once
#include <cstdint>

// What changes when a file is written: its size and last-modification time
// (nanoseconds on POSIX, 100-nanosecond ticks on Windows).
struct FileStamp {
    uint64_t size = 0;
    int64_t modified = 0;
};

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

// True once a read in the view found its page gone (the file shrank under it);
// the view then reads zeros there until it is unmapped.
bool viewLost(const uint8_t* data);
// The open file's stamp now; false when it cannot be read.
bool fileStamp(void* file, FileStamp& stamp);

// Lets the system forget the pages of size bytes from `from` in a read-only
// view that it has mapped into this process, as unmapping the view would,
// while the view stays usable: a later read maps them again from the
// file's cached pages. Ranges of one view may be released on several
// threads at once, which unmapping cannot do. Nothing on Windows.
void releaseViewPages(uint8_t* from, uint64_t size);

void unmapView(uint8_t* data, uint64_t size);
void closeMapping(void* mapping);
void closeMappingFile(void* file);
