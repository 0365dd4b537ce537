// A linear congruential generator with the classic constants 214013 and
// 2531011, taking bits 16..30 of the state. Platform-independent.
#include "base/portable_random.h"

namespace {
thread_local uint32_t randomState = 1;
}

void seedRandom(uint32_t seed)
{
    randomState = seed;
}

int nextRandom()
{
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7fffu);
}
