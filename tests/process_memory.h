// The address space this process uses now and the most it has used since it
// started (VmSize and VmPeak on Linux; the committed bytes and their peak on
// Windows), for tests that bound what one input may cost. Wine commits inside
// address space it reserved at start-up and does not count it, so under Wine
// the bound is not measured; the native runs measure it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#endif

struct ProcessMemory {
    uint64_t now = 0;
    uint64_t peak = 0;
};

inline ProcessMemory processMemory()
{
    ProcessMemory memory;
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        memory.now = counters.PagefileUsage;
        memory.peak = counters.PeakPagefileUsage;
    }
#else
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return memory;
    char line[256];
    unsigned long long kilobytes;
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmSize: %llu kB", &kilobytes) == 1)
            memory.now = kilobytes * 1024;
        else if (std::sscanf(line, "VmPeak: %llu kB", &kilobytes) == 1)
            memory.peak = kilobytes * 1024;
    }
    std::fclose(status);
#endif
    return memory;
}

// The most the process can have used for a job that ran between `before`
// and now beyond what it used before it: 0 when its peak did not rise.
inline uint64_t peakRiseSince(const ProcessMemory& before)
{
    ProcessMemory after = processMemory();
    if (after.peak <= before.peak)
        return 0;
    return after.peak - before.now;
}
