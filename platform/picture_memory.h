// Memory for a whole picture as it is rendered: zeroed and taken straight
// from the system rather than the heap, so that it is given back whole
// once the picture is written and never sits in the heap's free lists.
// Implemented in platform/posix/picture_memory.cpp and
// platform/win32/picture_memory.cpp.
#pragma once
#include <cstdint>

// size bytes of zeroed, writable memory; null when the system has none.
uint8_t* allocatePictureMemory(uint64_t size);

// Gives back memory of allocatePictureMemory (null is ignored).
void freePictureMemory(uint8_t* data, uint64_t size);
