// Giving the memory a finished step freed back to the system, so that the
// next step of a long job does not start on top of its leftovers.
// Implemented in platform/posix/heap.cpp and platform/win32/heap.cpp.
#pragma once

void returnFreedHeapMemory();
