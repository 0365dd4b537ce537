// POSIX implementation of platform/local_time.h.
#include "platform/local_time.h"

#include <ctime>

bool localBreakdown(int64_t seconds, UtcTime* local)
{
    time_t t = static_cast<time_t>(seconds);
    struct tm parts = {};
    if (!localtime_r(&t, &parts))
        return false;
    *local = UtcTime{parts.tm_sec,  parts.tm_min,  parts.tm_hour, parts.tm_mday, parts.tm_mon,
                     parts.tm_year, parts.tm_wday, parts.tm_yday, parts.tm_isdst};
    return true;
}
