// Win32 implementation of platform/local_time.h (the C runtime's 64-bit
// local time, which follows the system's time zone).
#include "platform/local_time.h"

#include <ctime>

bool localBreakdown(int64_t seconds, UtcTime* local)
{
    __time64_t t = static_cast<__time64_t>(seconds);
    struct tm parts = {};
    if (_localtime64_s(&parts, &t) != 0)
        return false;
    *local = UtcTime{parts.tm_sec,  parts.tm_min,  parts.tm_hour, parts.tm_mday, parts.tm_mon,
                     parts.tm_year, parts.tm_wday, parts.tm_yday, parts.tm_isdst};
    return true;
}
