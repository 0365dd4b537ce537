// The processors of the calling thread's affinity mask on POSIX systems.
#include "platform/processors.h"

#include <sched.h>

#include <thread>

int32_t usableProcessorCount()
{
#ifdef CPU_COUNT
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        int count = CPU_COUNT(&set);
        if (count > 0)
            return count;
    }
#endif
    unsigned machine = std::thread::hardware_concurrency();
    return machine > 0 ? static_cast<int32_t>(machine) : 1;
}
