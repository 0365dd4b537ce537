// Tests of the star field: cell filling from the shared random table (at
// most 15 stars a cell, the cursor walk), scrolling by cell rows, the star
// light of a pixel and its blend into the background.
#include "render/star_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/portable_random.h"
#include "render/random_table.h"

namespace {

ViewSettings starSettings(int32_t width, uint8_t density)
{
    // Zeroing the whole record leaves the settings not named below at 0, so a test depends on
    // nothing but width and density.
    ViewSettings settings;
    std::memset(&settings, 0, sizeof settings);
    settings.outputWidth = width;
    settings.outputHeight = 200;
    settings.starsDensity = density;
    settings.starsBrightness = 100;
    return settings;
}

class StarFieldTest : public ::testing::Test {
protected:
    StarField field;
    void SetUp() override
    {
        // Filling cells depends on the table, the shared cursor and the seed, so all three are
        // fixed before each test. The cursor outlives a test, hence its reset in TearDown as well.
        initRandomTable();
        setRandomCursor(0);
        seedRandom(7);
    }
    void TearDown() override
    {
        releaseStarField(field);
        setRandomCursor(0);
    }
    // A field of 2 x 3 cells with no stars, for hand-placed ones.
    void buildEmpty() { ASSERT_TRUE(buildStarField(field, starSettings(64, 0))); }
    // Buffer row 1 holds the current cell row, row 0 the one above and row 2 the one below; x and
    // y count from the cell's corner. A radius of 0 ends a cell's list, so fill slots upward from
    // 0: placing slot 0 after slot 1 would cut slot 1 off.
    void place(int bufferRow, int cellColumn, int slot, float x, float y, float radius, float brightness)
    {
        StarCell& cell = const_cast<StarCell&>(starCellAt(field, bufferRow, cellColumn));
        cell.slots[slot] = {x, y, radius, brightness};
        cell.slots[slot + 1].radius = 0.0f;
    }
};

TEST_F(StarFieldTest, BuildSizesTheBufferAndLeavesTheRowAboveEmpty)
{
    ASSERT_TRUE(buildStarField(field, starSettings(65, 100)));
    // Cells are 32 pixels wide and a partial one counts: 65 pixels need 3.
    EXPECT_EQ(field.cellsPerRow, 3);
    EXPECT_EQ(field.currentBlock, 0);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(starCount(starCellAt(field, 0, c)), 0);
    EXPECT_FLOAT_EQ(field.sizeTable[0], 0.25f);
    EXPECT_FLOAT_EQ(field.sizeTable[50], static_cast<float>(0.25 + 0.75 * std::pow(0.5, 64)));
    // The power of 64 keeps most stars small: entry 50 is practically 0.25, and even entry 99
    // reaches only about 0.64.
    EXPECT_FLOAT_EQ(field.sizeTable[99], static_cast<float>(0.25 + 0.75 * std::pow(0.99, 64)));
}

TEST_F(StarFieldTest, NoCellEverHoldsMoreThanFifteenStars)
{
    for (uint8_t density : {100, 255}) {
        ASSERT_TRUE(buildStarField(field, starSettings(320, density)));
        int full = 0;
        for (int row = 0; row < 32 * 40; ++row) {
            // Called for each row, not just each 32nd, because every call also moves the random
            // cursor. Row 2 of the buffer is the one refilled when a new cell row begins.
            scrollStarField(field, row);
            if (row % 32 != 0)
                continue;
            for (int c = 0; c < field.cellsPerRow; ++c) {
                const StarCell& cell = starCellAt(field, 2, c);
                int n = starCount(cell);
                ASSERT_LE(n, maxStarsPerCell);
                // The end mark follows even a full cell, so a cell needs one slot more than
                // maxStarsPerCell.
                EXPECT_EQ(cell.slots[n].radius, 0.0f);
                full += n == maxStarsPerCell;
                for (int s = 0; s < n; ++s) {
                    EXPECT_GE(cell.slots[s].offsetX, 0.0f);
                    EXPECT_LE(cell.slots[s].offsetX, 32.0f);
                    EXPECT_GE(cell.slots[s].radius, 2.5f * 0.25f);
                    EXPECT_LE(cell.slots[s].radius, 2.5f);
                }
            }
        }
        if (density == 255) {
            // Makes sure the limit was actually reached; otherwise the checks above would pass
            // without testing it.
            EXPECT_GT(full, 0);
        }
        releaseStarField(field);
    }
}

TEST_F(StarFieldTest, ACellTakesItsCountDrawThenThreeValuesAStar)
{
    // Close to the end of the 4096 entries, so that the walk through the table is likely to wrap
    // round to entry 0.
    setRandomCursor(4090);
    seedRandom(11);
    int first = nextRandom();
    // Seeding again lets the build draw the same number that was just read into first.
    seedRandom(11);
    // One cell a row; density 1: count = trunc((r / 2 + 1 / 2) * 15).
    ASSERT_TRUE(buildStarField(field, starSettings(32, 100)));
    int i = (first + 4090) % 4096;
    // A table value of 0 gives trunc(7.5) = 7 stars and a value of 1 gives 15.
    int count = static_cast<int>((randomTable[i] * 0.5 + 0.5) * 15);
    const StarCell& cell = starCellAt(field, 1, 0);
    ASSERT_EQ(starCount(cell), count);
    i = (i + 1) % 4096;
    for (int s = 0; s < count; ++s) {
        // One draw sets both radius and brightness: the smallest entry, 0.25, gives radius 0.625
        // and brightness 0.5. The next two draws are x and y.
        float e = field.sizeTable[static_cast<int>(randomTable[i] * 99)];
        EXPECT_FLOAT_EQ(cell.slots[s].radius, 2.5f * e);
        EXPECT_FLOAT_EQ(cell.slots[s].brightness, std::sqrt(e));
        EXPECT_FLOAT_EQ(cell.slots[s].offsetX, static_cast<float>(randomTable[(i + 1) % 4096] * 32));
        EXPECT_FLOAT_EQ(cell.slots[s].offsetY, static_cast<float>(randomTable[(i + 2) % 4096] * 32));
        i = (i + 3) % 4096;
    }
}

TEST_F(StarFieldTest, ZeroDensityGivesNoStarsAndNoLight)
{
    ASSERT_TRUE(buildStarField(field, starSettings(128, 0)));
    for (int row = 0; row < 100; ++row) {
        scrollStarField(field, row);
        for (int column = 0; column < 128; column += 7)
            ASSERT_EQ(starIntensity(field, column, row), 0.0);
    }
}

TEST_F(StarFieldTest, ScrollStirsTheCursorAndShiftsRowsOnANewCellRow)
{
    ASSERT_TRUE(buildStarField(field, starSettings(96, 100)));
    StarCell middle[3], next[3];
    for (int c = 0; c < 3; ++c) {
        // Copied by value before scrolling, since the shift overwrites the buffer rows in place.
        middle[c] = starCellAt(field, 1, c);
        next[c] = starCellAt(field, 2, c);
    }
    int cursor = currentRandomCursor();
    scrollStarField(field, 31);
    // The row number is added to the cursor even when no cell row changes: 31 / 32 is still block
    // 0.
    EXPECT_EQ(currentRandomCursor(), (cursor + 31) % 4096);
    EXPECT_EQ(field.currentBlock, 0);
    EXPECT_EQ(std::memcmp(&starCellAt(field, 1, 0), middle, sizeof middle), 0);
    scrollStarField(field, 32);
    EXPECT_EQ(field.currentBlock, 1);
    // Compares three cells at once, which relies on the cells of a row lying next to each other in
    // memory.
    EXPECT_EQ(std::memcmp(&starCellAt(field, 0, 0), middle, sizeof middle), 0);
    EXPECT_EQ(std::memcmp(&starCellAt(field, 1, 0), next, sizeof next), 0);
}

TEST_F(StarFieldTest, StarLightFallsOffToTheRadius)
{
    buildEmpty();
    place(1, 0, 0, 10.0f, 10.0f, 2.0f, 0.5f);
    EXPECT_DOUBLE_EQ(starIntensity(field, 10, 10), 0.5);
    EXPECT_DOUBLE_EQ(starIntensity(field, 11, 10), 0.5 * 3.0 / 4.0);  // q = 1 of r^2 = 4
    EXPECT_DOUBLE_EQ(starIntensity(field, 12, 10), 0.0);              // on the radius
    EXPECT_DOUBLE_EQ(starIntensity(field, 12, 11), 0.0);              // beyond it
}

TEST_F(StarFieldTest, OverlappingStarsAddWithoutPassingOne)
{
    buildEmpty();
    place(1, 0, 0, 10.0f, 10.0f, 2.0f, 0.5f);
    place(1, 0, 1, 10.0f, 10.0f, 2.0f, 0.8f);
    // The second star adds its share of what is missing to 1: 0.5 + (1 - 0.5) x 0.8 = 0.9. The
    // cast keeps the float's rounding of 0.8 in the expected value.
    EXPECT_DOUBLE_EQ(starIntensity(field, 10, 10), 0.5 + 0.5 * static_cast<double>(0.8f));
}

TEST_F(StarFieldTest, StarsOfNeighbouringCellsShineAcrossTheBorder)
{
    buildEmpty();
    place(0, 0, 0, 30.0f, 31.0f, 2.5f, 1.0f);  // the cell row above: y = -1
    place(1, 1, 0, 1.0f, 5.0f, 2.5f, 1.0f);    // the cell to the right: x = 33
    EXPECT_GT(starIntensity(field, 30, 0), 0.0);
    // The star lies 2 pixels away in the next cell, so the light is 1 - 4 / 6.25 = 0.36; looking
    // at the pixel's own cell alone would give 0.
    EXPECT_GT(starIntensity(field, 31, 5), 0.0);
    EXPECT_DOUBLE_EQ(starIntensity(field, 33, 5), 1.0);
    EXPECT_EQ(starIntensity(field, 60, 20), 0.0);
}

TEST_F(StarFieldTest, ReleaseIsSafeTwiceAndOnANeverBuiltField)
{
    StarField never;
    releaseStarField(never);
    EXPECT_EQ(starIntensity(never, 0, 0), 0.0);
    ASSERT_TRUE(buildStarField(field, starSettings(64, 50)));
    releaseStarField(field);
    releaseStarField(field);
    EXPECT_EQ(field.cells, nullptr);
    // A width of 0 makes the build report failure. TearDown then releases the field once more.
    EXPECT_FALSE(buildStarField(field, starSettings(0, 50)));
}

TEST(StarLight, BrightensTheBackgroundByBrightnessAndTruncates)
{
    struct Case {
        double intensity;
        int brightness;
        Rgb24 expected;
    };
    const Rgb24 background = {10, 20, 30};
    // Each channel moves toward 255 by intensity x brightness / 100 of the distance: 10 + 0.5 x
    // 245 = 132.5 becomes 132, and at brightness 50, 10 + 0.25 x 245 = 71.25 becomes 71.
    // Brightness 200 overshoots to 500 and is clamped to 255.
    for (Case c : {Case{0.5, 100, {132, 137, 142}}, Case{0.5, 50, {71, 78, 86}}, Case{1.0, 200, {255, 255, 255}},
                   Case{0.0, 100, background}}) {
        EXPECT_TRUE(addStarLight(background, c.intensity, c.brightness) == c.expected)
            << c.intensity << " at " << c.brightness;
    }
}

}  // namespace
