// Tests of the shared random table: the shuffle keeps every value once, the
// draws walk the table with wrapping, and no cursor value reads outside it.
#include "render/random_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class RandomTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        initRandomTable();
        setRandomCursor(0);
    }
    void TearDown() override { setRandomCursor(0); }
};

TEST_F(RandomTable, HoldsEveryValueOnceAfterTheShuffle)
{
    std::vector<int> seen(randomTableSize, 0);
    for (double value : randomTable) {
        double scaled = value * (randomTableSize - 1);
        // Each entry is index / 4095, so scaling back and rounding recovers the index; the exact
        // comparison below then rules out any value in between.
        int index = static_cast<int>(scaled + 0.5);
        // These two checks stop the test, because the index is used to write into the vector.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, randomTableSize);
        EXPECT_EQ(value, static_cast<double>(index) / (randomTableSize - 1));
        ++seen[index];
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), randomTableSize);
    // The ends 0.0 and 1.0 both occur, so a draw can be exactly 1.
    EXPECT_EQ(seen.front(), 1);
    EXPECT_EQ(seen.back(), 1);
}

TEST_F(RandomTable, IsShuffledTheSameWayOnEveryStart)
{
    std::vector<double> first(randomTable, randomTable + randomTableSize);
    initRandomTable();
    EXPECT_TRUE(std::equal(first.begin(), first.end(), randomTable));
    int inPlace = 0;
    for (int i = 0; i < randomTableSize; ++i)
        inPlace += randomTable[i] == static_cast<double>(i) / (randomTableSize - 1);
    // An unshuffled table would have all 4096 entries in place; fewer than half shows that the
    // shuffle took effect.
    EXPECT_LT(inPlace, randomTableSize / 2);
}

TEST_F(RandomTable, FullRoundOfDrawsReturnsEveryEntryAndTheCursorToItsStart)
{
    for (int start : {0, 1, 2047, 4095}) {
        setRandomCursor(start);
        std::vector<double> drawn;
        for (int n = 0; n < randomTableSize; ++n)
            drawn.push_back(drawRandom());
        EXPECT_EQ(currentRandomCursor(), start);
        EXPECT_EQ(drawn.front(), randomTable[start]);
        std::vector<double> table(randomTable, randomTable + randomTableSize);
        // The draws are the table rotated to the start position, so both sides are sorted before
        // comparing. The table is sorted as a copy, which leaves the shared one in its order.
        std::sort(drawn.begin(), drawn.end());
        std::sort(table.begin(), table.end());
        EXPECT_EQ(drawn, table) << "start " << start;
    }
}

TEST_F(RandomTable, DrawWrapsFromTheLastEntryToTheFirst)
{
    setRandomCursor(4095);
    EXPECT_EQ(drawRandom(), randomTable[4095]);
    EXPECT_EQ(currentRandomCursor(), 0);
    EXPECT_EQ(drawRandom(), randomTable[0]);
}

TEST_F(RandomTable, CursorFoundOutOfRangeIsWrappedBeforeUse)
{
    struct Case {
        int32_t stored;
        int32_t used;
    };
    // 5000 wraps to 5000 - 4096 = 904. In C++ the remainder of -4097 is -1, which needs another
    // 4096 to become 4095. INT32_MIN is a multiple of 4096 and gives 0.
    for (Case c : {Case{4096, 0}, Case{5000, 904}, Case{-1, 4095}, Case{-4097, 4095}, Case{INT32_MAX, 4095},
                   Case{INT32_MIN, 0}}) {
        // Storing directly goes round setRandomCursor, so the readers themselves must do the
        // wrapping.
        randomCursor.store(c.stored);
        EXPECT_EQ(currentRandomCursor(), c.used) << c.stored;
        EXPECT_EQ(drawRandom(), randomTable[c.used]) << c.stored;
        EXPECT_EQ(randomCursor.load(), (c.used + 1) % randomTableSize) << c.stored;
    }
}

TEST_F(RandomTable, AdvanceAndIndexWrapInBothDirections)
{
    // 4000 + 200 - 4096 = 104, and 104 - 105 = -1 wraps to 4095.
    setRandomCursor(4000);
    advanceRandom(200);
    EXPECT_EQ(currentRandomCursor(), 104);
    advanceRandom(-105);
    EXPECT_EQ(currentRandomCursor(), 4095);
    randomCursor.store(INT32_MAX);
    // Adding the two raw values would overflow 64 bits, so each has to be wrapped first: 4095 +
    // 4095 leaves 4094.
    advanceRandom(INT64_MAX);
    EXPECT_EQ(randomCursor.load(), (4095 + INT64_MAX % 4096) % 4096);
    EXPECT_EQ(randomValueAt(4096 + 7), randomTable[7]);
    EXPECT_EQ(randomValueAt(-1), randomTable[4095]);
    // INT64_MIN has no positive counterpart, so wrapping cannot rely on negating the index.
    EXPECT_EQ(wrapRandomIndex(INT64_MIN), 0);
}

}  // namespace
