// Tests of the processor count: it follows the affinity the program runs
// under (taskset, a container's cpuset), not the machine's processors.
#include "platform/processors.h"

#include <gtest/gtest.h>

#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

#include "base/row_workers.h"

namespace {

#ifdef _WIN32
using Affinity = DWORD_PTR;
Affinity currentAffinity()
{
    // The call requires a place for the system mask too, but only the process mask is used.
    DWORD_PTR process = 0, system = 0;
    GetProcessAffinityMask(GetCurrentProcess(), &process, &system);
    return process;
}
bool restrictTo(const std::vector<int>& processors)
{
    // Processors 0 and 2 give mask 5. The 1 is widened before the shift, as a plain int would be
    // too narrow for high processor numbers.
    DWORD_PTR mask = 0;
    for (int p : processors)
        mask |= DWORD_PTR(1) << p;
    return SetProcessAffinityMask(GetCurrentProcess(), mask) != 0;
}
void restore(Affinity saved)
{
    SetProcessAffinityMask(GetCurrentProcess(), saved);
}
#else
using Affinity = cpu_set_t;
Affinity currentAffinity()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // Process id 0 means the calling thread, so on Linux the test narrows its own thread, while
    // Windows narrows the whole process.
    sched_getaffinity(0, sizeof set, &set);
    return set;
}
bool restrictTo(const std::vector<int>& processors)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int p : processors)
        CPU_SET(p, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}
void restore(Affinity saved)
{
    sched_setaffinity(0, sizeof saved, &saved);
}
#endif

// The processors of the current affinity, lowest first.
std::vector<int> allowedProcessors(const Affinity& affinity)
{
    std::vector<int> allowed;
#ifdef _WIN32
    for (int p = 0; p < static_cast<int>(8 * sizeof affinity); p++)
        if (affinity & (DWORD_PTR(1) << p))
            allowed.push_back(p);
#else
    for (int p = 0; p < CPU_SETSIZE; p++)
        if (CPU_ISSET(p, &affinity))
            allowed.push_back(p);
#endif
    return allowed;
}

TEST(Processors, CountFollowsTheAffinity)
{
    Affinity saved = currentAffinity();
    std::vector<int> allowed = allowedProcessors(saved);
    ASSERT_FALSE(allowed.empty());
    EXPECT_EQ(usableProcessorCount(), static_cast<int32_t>(allowed.size()));
    for (size_t count : {size_t(1), size_t(2)}) {
        if (count > allowed.size())
            continue;
        // Takes the highest ones: from 0, 1, 2, 3 a count of 2 gives 2 and 3.
        std::vector<int> some(allowed.end() - count, allowed.end());  // not only processor 0
        // A system that refuses the change skips the round without failing, and there is nothing
        // to restore.
        if (!restrictTo(some))
            continue;
        EXPECT_EQ(usableProcessorCount(), static_cast<int32_t>(count));
        // Zero asks for the usable count; an explicit 5 is kept even when fewer processors are
        // allowed.
        EXPECT_EQ(resolveThreadCount(0), static_cast<int32_t>(count));
        EXPECT_EQ(resolveThreadCount(5), 5);
        // The checks above are EXPECT, so a failure still gets here and the next round starts from
        // the full set.
        restore(saved);
    }
    EXPECT_EQ(usableProcessorCount(), static_cast<int32_t>(allowed.size()));
}

}  // namespace
