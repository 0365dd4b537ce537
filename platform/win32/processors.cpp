// The processors of the process's affinity mask on Windows.
#include "platform/processors.h"

#include <windows.h>

#include <thread>
#include <vector>

int32_t usableProcessorCount()
{
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        int32_t count = 0;
        for (DWORD_PTR mask = process; mask != 0; mask &= mask - 1)
            count++;
        return count;
    }
    unsigned machine = std::thread::hardware_concurrency();
    return machine > 0 ? static_cast<int32_t>(machine) : 1;
}

int32_t currentProcessor()
{
    return static_cast<int32_t>(GetCurrentProcessorNumber());
}

void moveToSpreadProcessor(int32_t besides, int32_t spread)
{
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || (process & (process - 1)) == 0)
        return;
    // The processors after `besides` first, then those before it, `besides` last.
    constexpr int bits = 8 * sizeof(DWORD_PTR);
    std::vector<int> order;
    for (int cpu = besides + 1; cpu < bits; cpu++)
        if (process >> cpu & 1)
            order.push_back(cpu);
    for (int cpu = 0; cpu <= besides && cpu < bits; cpu++)
        if (process >> cpu & 1)
            order.push_back(cpu);
    DWORD_PTR one = static_cast<DWORD_PTR>(1) << order[static_cast<size_t>(spread) % order.size()];
    // Taking the thread's affinity down to one processor moves it there; the
    // mask it had before lets it go anywhere afterwards.
    DWORD_PTR before = SetThreadAffinityMask(GetCurrentThread(), one);
    if (before != 0)
        SetThreadAffinityMask(GetCurrentThread(), before);
}
