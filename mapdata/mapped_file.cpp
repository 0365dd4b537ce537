// MappedFile (mapdata/mapped_file.h): opening, closing and sequential access.
// Platform-independent; the mapping goes through platform/file_mapping.h.
#include "mapdata/mapped_file.h"

#include <cstring>

#include "platform/file_mapping.h"

// Ties a file handle, a mapping and a view into one object that openMapped fills and closeMapped
// empties. Reads and writes are bounds-checked copies at a shared position, which moves only when
// the copy succeeds. The stamp stored at opening is what mappedFileChanged later compares against.
MappedFile::~MappedFile()
{
    closeMapped(*this);
}

int32_t openMapped(MappedFile& file, const char* path, int mode, uint64_t size)
{
    closeMapped(file);  // an object opened again must not leak its old mapping
    bool writable = mode == mapForWriting;
    void* handle = openMappingFile(path, writable);
    if (!handle)
        return 1;
    // A size of 0 asks for the file's own size; if that is 0 too, the next test ends with code 2.
    if (size == 0 && !mappingFileSize(handle, size)) {
        closeMappingFile(handle);
        return 1;
    }
    if (size == 0) {
        closeMappingFile(handle);
        return 2;
    }
    void* mapping = createMapping(handle, writable, size);
    if (!mapping) {
        closeMappingFile(handle);
        return 3;
    }
    FileStamp opened;
    if (!fileStamp(handle, opened)) {
        closeMapping(mapping);
        closeMappingFile(handle);
        return 3;
    }
    uint8_t* view = mapView(mapping, writable, size);
    if (!view) {
        closeMapping(mapping);
        closeMappingFile(handle);
        return 4;
    }
    // The fields are set only after every step has succeeded, so a failed open leaves the object
    // closed and each failure branch releases its local handles itself.
    file.data = view;
    file.size = size;
    file.position = 0;
    file.file = handle;
    file.mapping = mapping;
    file.opened = opened;
    return 0;
}

bool mappedFileChanged(const MappedFile& file)
{
    if (!file.data)
        return false;
    FileStamp now;
    // A stamp that can no longer be read counts as a change.
    return viewLost(file.data) || !fileStamp(file.file, now) || now.size != file.opened.size ||
           now.modified != file.opened.modified;
}

int32_t closeMapped(MappedFile& file)
{
    if (file.data)
        unmapView(file.data, file.size);
    if (file.mapping)
        closeMapping(file.mapping);
    if (file.file)
        closeMappingFile(file.file);
    // Clearing the fields makes a second close harmless, such as the destructor's after an
    // explicit one.
    file.data = nullptr;
    file.size = 0;
    file.position = 0;
    file.file = nullptr;
    file.mapping = nullptr;
    file.opened = FileStamp{};
    return 0;
}

void releaseMappedPages(const MappedFile& file, uint64_t offset, uint64_t count)
{
    if (file.data == nullptr || offset >= file.size)
        return;
    // With size 100, offset 90 and count 50, only 10 bytes are released.
    releaseViewPages(file.data + offset, count < file.size - offset ? count : file.size - offset);
}

// Written as a subtraction so that a huge count cannot wrap around the test.
static bool fits(const MappedFile& file, uint64_t count)
{
    return file.position <= file.size && count <= file.size - file.position;
}

int32_t readMapped(MappedFile& file, void* destination, uint64_t count)
{
    if (!fits(file, count))
        return 1;
    // A closed file has no data pointer, yet a count of 0 passes the test; memcpy must not get a
    // null pointer.
    if (count > 0)
        std::memcpy(destination, file.data + file.position, static_cast<size_t>(count));
    file.position += count;
    return 0;
}

int32_t writeMapped(MappedFile& file, const void* source, uint64_t count)
{
    if (!fits(file, count))
        return 1;
    if (count > 0)
        std::memcpy(file.data + file.position, source, static_cast<size_t>(count));
    file.position += count;
    return 0;
}
