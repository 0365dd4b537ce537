// The processors of the calling thread's affinity mask on POSIX systems,
// and a new thread's first move onto a processor of its own.
#include "platform/processors.h"

#include <sched.h>

#include <cstring>
#include <thread>
#include <vector>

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

int32_t currentProcessor()
{
#ifdef CPU_COUNT
    return sched_getcpu();
#else
    return -1;
#endif
}

void moveToSpreadProcessor(int32_t besides, int32_t spread)
{
#ifdef CPU_COUNT
    cpu_set_t whole;
    CPU_ZERO(&whole);
    if (sched_getaffinity(0, sizeof whole, &whole) != 0 || CPU_COUNT(&whole) < 2)
        return;
    // The processors after `besides` first, then those before it, `besides` last.
    std::vector<int> order;
    for (int cpu = besides + 1; cpu < CPU_SETSIZE; cpu++)
        if (CPU_ISSET(cpu, &whole))
            order.push_back(cpu);
    for (int cpu = 0; cpu <= besides && cpu < CPU_SETSIZE; cpu++)
        if (CPU_ISSET(cpu, &whole))
            order.push_back(cpu);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(order[static_cast<size_t>(spread) % order.size()], &one);
    // Taking the thread's affinity down to one processor moves it there at
    // once; its whole affinity back lets it go anywhere afterwards.
    if (sched_setaffinity(0, sizeof one, &one) != 0 || sched_setaffinity(0, sizeof whole, &whole) == 0)
        return;
    // The affinity allowed changed meanwhile (a cpuset): every processor the
    // system still allows, rather than one for good.
    cpu_set_t every;
    std::memset(&every, 0xFF, sizeof every);
    sched_setaffinity(0, sizeof every, &every);
#else
    (void)besides;
    (void)spread;
#endif
}
