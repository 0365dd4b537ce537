// Win32 implementation of platform/clock.h.
#include "platform/clock.h"

#include <windows.h>
#include <ctime>

// Reads the system's UTC time and its uptime counter, splits seconds into calendar fields and
// suspends the calling thread.
int64_t utcNowSeconds()
{
    return static_cast<int64_t>(_time64(nullptr));
}

UtcTime utcBreakdown(int64_t seconds)
{
    __time64_t t = static_cast<__time64_t>(seconds);
    struct tm parts = {};
    _gmtime64_s(&parts, &t);
    // Months count from 0 and years from 1900, as in tm; UTC has no daylight saving, hence the
    // final 0.
    return UtcTime{parts.tm_sec,  parts.tm_min,  parts.tm_hour,
                   parts.tm_mday, parts.tm_mon,  parts.tm_year,
                   parts.tm_wday, parts.tm_yday, 0};
}

uint64_t tickMilliseconds()
{
    return static_cast<uint64_t>(GetTickCount64());
}

void sleepMilliseconds(uint32_t milliseconds)
{
    Sleep(milliseconds);
}
