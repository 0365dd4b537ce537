// The shared random table and its cursor. Platform-independent; the shuffle
// uses the program's stand-in for the C library's rand.
#include "render/random_table.h"

#include "base/portable_random.h"

double randomTable[randomTableSize];
std::atomic<int32_t> randomCursor{0};

void initRandomTable()
{
    for (int32_t i = 0; i < randomTableSize; ++i)
        randomTable[i] = static_cast<double>(i) / (randomTableSize - 1);
    // The C library's generator is not seeded before the shuffle; seed 1 is
    // its unseeded state, so the table is the same on every start.
    seedRandom(1);
    for (int32_t n = 0; n < randomTableSize; ++n) {
        int32_t a = static_cast<int32_t>(static_cast<double>(nextRandom()) / randomMax * (randomTableSize - 1));
        int32_t b = static_cast<int32_t>(static_cast<double>(nextRandom()) / randomMax * (randomTableSize - 1));
        double swap = randomTable[a];
        randomTable[a] = randomTable[b];
        randomTable[b] = swap;
    }
}

int32_t wrapRandomIndex(int64_t index)
{
    int64_t wrapped = index % randomTableSize;
    return static_cast<int32_t>(wrapped < 0 ? wrapped + randomTableSize : wrapped);
}

double randomValueAt(int64_t index)
{
    return randomTable[wrapRandomIndex(index)];
}

int32_t currentRandomCursor()
{
    return wrapRandomIndex(randomCursor.load(std::memory_order_relaxed));
}

void setRandomCursor(int64_t index)
{
    randomCursor.store(wrapRandomIndex(index), std::memory_order_relaxed);
}

double drawRandom()
{
    int32_t cursor = currentRandomCursor();
    setRandomCursor(cursor + 1);
    return randomTable[cursor];
}

void advanceRandom(int64_t count)
{
    setRandomCursor(static_cast<int64_t>(currentRandomCursor()) + wrapRandomIndex(count));
}
