// Scrambling of the second city file. Platform-independent.
#include "cities/city_scramble.h"

void scrambleCityBytes(uint8_t* bytes, uint64_t count)
{
    // Unsigned arithmetic wraps modulo 2^64, which keeps the low 8 bits exact.
    for (uint64_t i = 0; i < count; i++)
        bytes[i] ^= static_cast<uint8_t>(i * (count - i) + cityFileKey);
}
