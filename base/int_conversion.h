// Converting a double to a 32-bit integer toward zero without leaving the
// range: a record from a damaged file can put a position or size beyond 32
// bits, or make it no number at all, and a plain conversion of such a value
// is undefined. Platform-independent.
#pragma once
#include <cmath>
#include <cstdint>

// Toward zero; held to the nearest end of the range, no number gives 0.
inline int32_t truncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}
