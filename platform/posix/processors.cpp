// The processors of the calling thread's affinity mask, and pages made ready
// for writing with madvise, on POSIX systems (Linux where it matters).
#include "platform/processors.h"

#include <sched.h>
#include <sys/mman.h>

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

void preparePagesForWriting(uint8_t* data, uint64_t size)
{
#ifdef __linux__
    // The value of Linux 5.14 and later, for C libraries whose headers lack
    // it; older kernels refuse it with EINVAL, which leaves the usual faults.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
    if (data && size > 0)
        madvise(data, static_cast<size_t>(size), MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)size;
#endif
}
