// Picture memory on POSIX systems: an anonymous mapping of its own, zeroed
// by the system page by page as the threads first write their rows, and
// given back whole when the picture is written. Small pages on purpose:
// offered to transparent huge pages, a render on one or two threads took 3
// to 7 % more processor time (each 2 MB page is cleared at once by the
// thread that touches it first), for a small gain on fifteen.
#include "platform/picture_memory.h"

#include <sys/mman.h>

uint8_t* allocatePictureMemory(uint64_t size)
{
    if (size == 0 || size > SIZE_MAX)
        return nullptr;
    void* mapped = mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return mapped == MAP_FAILED ? nullptr : static_cast<uint8_t*>(mapped);
}

void freePictureMemory(uint8_t* data, uint64_t size)
{
    if (data != nullptr && size > 0)
        munmap(data, static_cast<size_t>(size));
}
