// Picture memory on POSIX systems: an anonymous mapping whose start lies on
// a 2 MB boundary, its whole 2 MB pieces offered to Linux's transparent huge
// pages (madvise); the rest, and systems without them, in small pages. The
// size is not rounded up to a large page: the process holds no more memory
// than the picture needs.
#include "platform/picture_memory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr uint64_t largePage = uint64_t(2) << 20;

uint64_t pageSize()
{
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<uint64_t>(size) : 4096;
}

uint64_t roundUp(uint64_t value, uint64_t unit)
{
    return (value + unit - 1) / unit * unit;
}

}  // namespace

uint8_t* allocatePictureMemory(uint64_t size)
{
    if (size == 0 || size > UINT64_MAX / 2)
        return nullptr;
    const uint64_t length = roundUp(size, pageSize());
    // Room to move the start to a large page's boundary; the slack is given back.
    const uint64_t reserved = length + (length >= largePage ? largePage : 0);
    void* mapped =
        mmap(nullptr, static_cast<size_t>(reserved), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    uint8_t* start = static_cast<uint8_t*>(mapped);
    if (reserved > length) {
        uint8_t* aligned = reinterpret_cast<uint8_t*>(roundUp(reinterpret_cast<uintptr_t>(start), largePage));
        if (aligned > start)
            munmap(start, static_cast<size_t>(aligned - start));
        uint8_t* end = aligned + length;
        uint8_t* reservedEnd = start + reserved;
        if (reservedEnd > end)
            munmap(end, static_cast<size_t>(reservedEnd - end));
        start = aligned;
#ifdef MADV_HUGEPAGE
        // Only a hint: without transparent huge pages the small pages come as before.
        madvise(start, static_cast<size_t>(length / largePage * largePage), MADV_HUGEPAGE);
#endif
    }
    return start;
}

void freePictureMemory(uint8_t* data, uint64_t size)
{
    if (data != nullptr && size > 0)
        munmap(data, static_cast<size_t>(roundUp(size, pageSize())));
}
