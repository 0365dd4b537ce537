// A colour of three 8-bit channels, as the renderer passes pixels between its
// stages (channel order red, green, blue, whatever order a file stores).
// Platform-independent.
#pragma once
#include <cstdint>

struct Rgb24 {
    uint8_t red, green, blue;
};

constexpr bool operator==(Rgb24 a, Rgb24 b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
