// Tests of the portable stand-in for the C library's rand.
#include "base/portable_random.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Checks the seeded generator through its values: a known sequence, the range, and the separation
// of threads. Each test seeds first, because the values drawn depend on the seed and the number of
// draws since.
TEST(PortableRandom, SameSequenceForTheSameSeedOnEveryPlatform)
{
    seedRandom(1);
    // The first values of the classic 214013/2531011 generator from seed 1.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(nextRandom(), value);
}

TEST(PortableRandom, ValuesCoverTheWholeRange)
{
    seedRandom(12345);
    int low = randomMax, high = 0;
    for (int i = 0; i < 200000; i++) {
        int v = nextRandom();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, randomMax);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, 10);
    EXPECT_GT(high, randomMax - 10);
}

TEST(PortableRandom, EachThreadHasItsOwnSequence)
{
    seedRandom(7);
    int first = nextRandom();
    std::thread other([] {
        seedRandom(99);
        nextRandom();
    });
    other.join();
    seedRandom(7);
    EXPECT_EQ(nextRandom(), first);
    seedRandom(7);
    nextRandom();
    int second = nextRandom();
    seedRandom(7);
    // The other thread seeds between this thread's seed and its draws, so a shared state would
    // make the next values follow seed 1000.
    std::thread again([] { seedRandom(1000); });
    again.join();
    nextRandom();
    EXPECT_EQ(nextRandom(), second);
}

}  // namespace
