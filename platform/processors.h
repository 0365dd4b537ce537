// The processors a program may use, and readying memory it is about to fill.
// Implemented in platform/posix/processors.cpp and
// platform/win32/processors.cpp.
#pragma once
#include <cstdint>

// How many processors the calling thread may run on: its affinity (as set by
// taskset, a container's cpuset or the process's affinity mask), not the
// machine's count. At least 1.
int32_t usableProcessorCount();

// Asks the system to back size bytes of a writable shared file view at data
// with pages now, in one call, rather than page by page as threads first
// write them. Only a hint: where the system cannot, the pages come as before.
void preparePagesForWriting(uint8_t* data, uint64_t size);
