// Memory for a whole picture as it is rendered: zeroed, taken straight from
// the system rather than the heap, in the system's large pages where it has
// them, so that the threads writing the rows take a few page faults instead
// of one every 4 KB. Implemented in platform/posix/picture_memory.cpp and
// platform/win32/picture_memory.cpp.
#pragma once
#include <cstdint>

// size bytes of zeroed, writable memory; null when the system has none.
uint8_t* allocatePictureMemory(uint64_t size);

// Gives back memory of allocatePictureMemory (null is ignored).
void freePictureMemory(uint8_t* data, uint64_t size);
