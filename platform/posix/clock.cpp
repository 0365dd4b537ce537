// POSIX implementation of platform/clock.h.
#include "platform/clock.h"

#include <ctime>
#include <time.h>

// Answers time requests straight from the system clocks and the C library, keeping no state
// between calls.
int64_t utcNowSeconds()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec);
}

UtcTime utcBreakdown(int64_t seconds)
{
    time_t t = static_cast<time_t>(seconds);
    struct tm parts = {};
    gmtime_r(&t, &parts);
    return UtcTime{parts.tm_sec,  parts.tm_min,  parts.tm_hour,
                   parts.tm_mday, parts.tm_mon,  parts.tm_year,
                   parts.tm_wday, parts.tm_yday, 0};
}

// Setting the time of day does not move this clock, so differences between ticks stay usable as
// durations.
uint64_t tickMilliseconds()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec / 1000000);
}

void sleepMilliseconds(uint32_t milliseconds)
{
    struct timespec wait = {static_cast<time_t>(milliseconds / 1000),
                            static_cast<long>(milliseconds % 1000) * 1000000L};
    // An interrupted nanosleep stores the remaining time in wait, so a signal does not shorten the
    // sleep.
    while (nanosleep(&wait, &wait) != 0) {
    }
}
