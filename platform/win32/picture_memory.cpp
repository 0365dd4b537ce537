// Picture memory on Windows: committed pages of VirtualAlloc, zeroed by the
// system and backed as they are first written. (Large pages would need a
// privilege that ordinary users lack.)
#include "platform/picture_memory.h"

#include <windows.h>

uint8_t* allocatePictureMemory(uint64_t size)
{
    if (size == 0 || size > SIZE_MAX)
        return nullptr;
    return static_cast<uint8_t*>(
        VirtualAlloc(nullptr, static_cast<SIZE_T>(size), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void freePictureMemory(uint8_t* data, uint64_t)
{
    if (data != nullptr)
        VirtualFree(data, 0, MEM_RELEASE);
}
