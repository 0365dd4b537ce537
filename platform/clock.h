// Clocks, ticks and sleeping: the platform layer's time services.
// Implemented once per platform in platform/posix/clock.cpp and
// platform/win32/clock.cpp; the engine sees only this header.
#pragma once
#include <cstdint>

// Broken-down UTC time, the C library's struct tm field order, nine 32-bit
// signed integers (this is the layout stored in a view settings record).
struct UtcTime {
    int32_t second;  // 0..59
    int32_t minute;  // 0..59
    int32_t hour;    // 0..23
    int32_t day;     // day of month 1..31
    int32_t month;   // 0..11
    int32_t yearsSince1900;
    int32_t weekday;           // 0..6, 0 = Sunday
    int32_t dayOfYear;         // 0..365
    int32_t isDaylightSaving;  // always 0 for UTC
};
static_assert(sizeof(UtcTime) == 36);

// Seconds since 1970-01-01 00:00 UTC, in 64 bits.
int64_t utcNowSeconds();

// The UTC breakdown of a moment given in seconds since 1970 (64-bit safe).
UtcTime utcBreakdown(int64_t seconds);

// A monotonic millisecond tick count, for time-outs and progress pacing.
uint64_t tickMilliseconds();

void sleepMilliseconds(uint32_t milliseconds);
