// The local-time breakdown of a moment, for texts that show the user's own
// clock. Implemented in platform/posix/local_time.cpp and
// platform/win32/local_time.cpp.
#pragma once
#include <cstdint>

#include "platform/clock.h"

// The local breakdown (struct tm field order) of seconds since 1970 UTC;
// false when the moment cannot be broken down.
bool localBreakdown(int64_t seconds, UtcTime* local);
