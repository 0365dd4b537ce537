// The processors a program may use. Implemented in
// platform/posix/processors.cpp and platform/win32/processors.cpp.
#pragma once
#include <cstdint>

// How many processors the calling thread may run on: its affinity (as set by
// taskset, a container's cpuset or the process's affinity mask), not the
// machine's count. At least 1.
int32_t usableProcessorCount();
