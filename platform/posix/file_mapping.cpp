// POSIX implementation of platform/file_mapping.h: open, mmap and munmap.
// A file handle is the descriptor plus one (so that none is null); a mapping
// handle is a duplicate of the file's descriptor, which mmap maps from.
#include "platform/file_mapping.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/native_path.h"

namespace {

void* handleOf(int descriptor)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(descriptor) + 1);
}

int descriptorOf(void* handle)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(handle) - 1);
}

// Extends the file for real (not as a hole) where the file system allows, so
// that a full disk fails here instead of while the view is written.
bool growFile(int descriptor, uint64_t size)
{
    int failure = posix_fallocate(descriptor, 0, static_cast<off_t>(size));
    if (failure == 0)
        return true;
    if (failure != EOPNOTSUPP && failure != EINVAL)
        return false;
    return ftruncate(descriptor, static_cast<off_t>(size)) == 0;
}

}  // namespace

void* openMappingFile(const char* path, bool writable)
{
    int flags = writable ? (O_RDWR | O_CREAT) : O_RDONLY;
    int descriptor = open(nativePath(path).c_str(), flags | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return nullptr;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return nullptr;
    }
    return handleOf(descriptor);
}

bool mappingFileSize(void* file, uint64_t& size)
{
    struct stat info;
    if (fstat(descriptorOf(file), &info) != 0)
        return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

void* createMapping(void* file, bool writable, uint64_t size)
{
    uint64_t current = 0;
    if (!mappingFileSize(file, current))
        return nullptr;
    // Pages past the end of a file cannot be touched without a fault, so a
    // read-only mapping must lie within the file.
    if (current < size && (!writable || !growFile(descriptorOf(file), size)))
        return nullptr;
    int copy = fcntl(descriptorOf(file), F_DUPFD_CLOEXEC, 0);
    return copy < 0 ? nullptr : handleOf(copy);
}

uint8_t* mapView(void* mapping, bool writable, uint64_t size)
{
    int protection = writable ? (PROT_READ | PROT_WRITE) : PROT_READ;
    void* view = mmap(nullptr, static_cast<size_t>(size), protection, MAP_SHARED, descriptorOf(mapping), 0);
    return view == MAP_FAILED ? nullptr : static_cast<uint8_t*>(view);
}

void unmapView(uint8_t* data, uint64_t size)
{
    munmap(data, static_cast<size_t>(size));
}

void closeMapping(void* mapping)
{
    close(descriptorOf(mapping));
}

void closeMappingFile(void* file)
{
    close(descriptorOf(file));
}
