// The processors a program may use. Implemented in
// platform/posix/processors.cpp and platform/win32/processors.cpp.
#pragma once
#include <cstdint>

// How many processors the calling thread may run on: its affinity (as set by
// taskset, a container's cpuset or the process's affinity mask), not the
// machine's count. At least 1.
int32_t usableProcessorCount();

// The processor the calling thread runs on now, -1 where the system does not tell.
int32_t currentProcessor();

// Moves the calling thread onto the `spread`-th processor of its affinity
// after `besides` (the processor its creator ran on), then gives it back its
// whole affinity: the scheduler of some systems leaves a new thread on its
// creator's processor for tens of milliseconds while others idle. Where the
// affinity cannot be read or set, the thread stays where it is.
void moveToSpreadProcessor(int32_t besides, int32_t spread);
