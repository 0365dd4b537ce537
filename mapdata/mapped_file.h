// MappedFile: a whole file mapped into memory, with a 64-bit size and a
// sequential position. Every large file of the program (maps, containers,
// pictures, city data) is accessed through it. Platform-independent header;
// the mapping itself goes through the platform layer.
//
// Use: openMapped (mode 0 read, 1 write; size 0 = the file's size), then
// readMapped/writeMapped at the position or the bytes at data directly, then
// closeMapped (destruction closes too). Every operation returns 0 on success.
#pragma once
#include <cstdint>

#include "platform/file_mapping.h"

struct MappedFile {
    uint8_t* data = nullptr;
    uint64_t size = 0;
    uint64_t position = 0;
    void* file = nullptr;     // platform file handle, none when closed
    void* mapping = nullptr;  // platform mapping handle, none when closed
    FileStamp opened;         // the file's size and modification time when it was opened

    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();
};

constexpr int mapForReading = 0;
constexpr int mapForWriting = 1;

// 0; 1 the file cannot be opened or created; 2 the size is 0; 3 the mapping
// cannot be created; 4 the view cannot be mapped.
int32_t openMapped(MappedFile& file, const char* path, int mode, uint64_t size);
int32_t closeMapped(MappedFile& file);
// Lets the system forget the pages of the open file's bytes from offset to
// offset + count (cut at its end) that it has mapped, so that closing the
// file later has fewer to give back one by one; the file stays readable.
// Parts of one file may be released on several threads at once.
void releaseMappedPages(const MappedFile& file, uint64_t offset, uint64_t count);
// 0; 1 when position + count would pass the size (nothing is copied).
int32_t readMapped(MappedFile& file, void* destination, uint64_t count);
int32_t writeMapped(MappedFile& file, const void* source, uint64_t count);

// True when the bytes read from an open file may not be the file's own: it
// was shortened while it was mapped (the missing pages read as zeros), or its
// size or modification time is no longer what it was when it was opened (it
// was rewritten in place). A reader checks this after its work and throws the
// work away: the file "changed while it was read". False for a closed file.
bool mappedFileChanged(const MappedFile& file);
