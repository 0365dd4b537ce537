// The scrambling of "Cities.dat": byte i of an m-byte file is combined by
// exclusive or with the low 8 bits of i * (m - i) + cityFileKey. The same
// operation scrambles and unscrambles; the program and the city-file builder
// both use this one definition. Platform-independent.
#pragma once
#include <cstdint>

constexpr uint8_t cityFileKey = 0x6B;

// Scrambles (or unscrambles) count bytes in place, the whole file at once.
void scrambleCityBytes(uint8_t* bytes, uint64_t count);
