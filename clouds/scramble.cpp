// The satellite file's scrambling function: a 32-bit integer mix of the byte
// index and the file length. Platform-independent.
#include "clouds/scramble.h"

uint8_t scrambleKey(uint32_t index, uint32_t length)
{
    uint32_t x = index * 0x9E3779B1u + length * 0x85EBCA77u + 0x6A09E667u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    return static_cast<uint8_t>(x);
}

void scrambleBytes(uint8_t* bytes, size_t length)
{
    uint32_t n = static_cast<uint32_t>(length);
    for (size_t i = 0; i < length; i++)
        bytes[i] ^= scrambleKey(static_cast<uint32_t>(i), n);
}
