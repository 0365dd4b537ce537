// The processors of the process's affinity mask on Windows.
#include "platform/processors.h"

#include <windows.h>

#include <thread>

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
