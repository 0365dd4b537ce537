// The program's stand-in for the C library's rand/srand: the same numbers
// (0..32767) on every platform, so that both builds draw identical pictures.
// The state is per thread, like the Windows C runtime's, so renders running
// side by side never disturb each other. Platform-independent.
#pragma once
#include <cstdint>

constexpr int randomMax = 32767;

void seedRandom(uint32_t seed);

// The next value of the calling thread's sequence, 0..randomMax.
int nextRandom();
