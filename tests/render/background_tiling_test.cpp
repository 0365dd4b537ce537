// Tests of where a background picture falls on the output: the random offset
// drawn from the shared table, the tiling, and the preview's desktop scale.
#include "render/background.h"

#include <gtest/gtest.h>

#include "render/random_table.h"

namespace {

class BackgroundTiling : public ::testing::Test {
protected:
    void SetUp() override
    {
        initRandomTable();
        setRandomCursor(0);
    }
    void TearDown() override { setRandomCursor(0); }
};

TEST_F(BackgroundTiling, RandomOffsetReadsTwoEntriesAtTimePlusCursor)
{
    setRandomCursor(100);
    const int64_t now = 1766059200;
    const int i = static_cast<int>((now % 4096 + 100) % 4096);
    BackgroundOffset offset = randomBackgroundOffset(640, 480, now);
    EXPECT_EQ(offset.x, static_cast<int32_t>(639 * randomTable[i]));
    EXPECT_EQ(offset.y, static_cast<int32_t>(479 * randomTable[(i + 1) % 4096]));
    EXPECT_EQ(currentRandomCursor(), (i + 1) % 4096);
}

TEST_F(BackgroundTiling, RandomOffsetWrapsAtTheTableEndAndStaysInsideThePicture)
{
    // now + cursor = 4095: the second value comes from entry 0.
    setRandomCursor(4095);
    BackgroundOffset offset = randomBackgroundOffset(1000, 1000, 4096 * 3);
    EXPECT_EQ(offset.x, static_cast<int32_t>(999 * randomTable[4095]));
    EXPECT_EQ(offset.y, static_cast<int32_t>(999 * randomTable[0]));
    EXPECT_EQ(currentRandomCursor(), 0);
    for (int n = 0; n < 5000; ++n) {
        BackgroundOffset o = randomBackgroundOffset(7, 3, -n);
        ASSERT_GE(o.x, 0);
        ASSERT_LE(o.x, 6);
        ASSERT_GE(o.y, 0);
        ASSERT_LE(o.y, 2);
    }
    EXPECT_EQ(randomBackgroundOffset(1, 1, 5).x, 0);
}

TEST_F(BackgroundTiling, ASmallPictureRepeatsOverTheOutput)
{
    BackgroundLayer layer;
    layer.offset = {2, 1};
    struct Case {
        int column, row, x, y;
    };
    for (Case c :
         {Case{0, 0, 2, 1}, Case{1, 1, 0, 2}, Case{4, 2, 0, 0}, Case{1000, 1001, 0, 0}, Case{1001, 1000, 1, 2}}) {
        BackgroundOffset at = backgroundImagePosition(layer, 3, 3, c.column, c.row);
        EXPECT_EQ(at.x, c.x) << c.column << "," << c.row;
        EXPECT_EQ(at.y, c.y) << c.column << "," << c.row;
    }
}

TEST_F(BackgroundTiling, APreviewRepeatsThePictureAtTheDesktopScale)
{
    // A 1600 x 1200 desktop shown as a 400 x 300 preview: every preview
    // pixel steps 4 desktop pixels through a 10 x 10 picture.
    BackgroundLayer layer;
    layer.scaled = true;
    layer.scale = {1600, 1200, 400, 300};
    struct Case {
        int column, row, x, y;
    };
    for (Case c : {Case{0, 0, 0, 0}, Case{1, 1, 4, 4}, Case{2, 3, 8, 2}, Case{5, 0, 0, 0}, Case{399, 299, 6, 6}}) {
        BackgroundOffset at = backgroundImagePosition(layer, 10, 10, c.column, c.row);
        EXPECT_EQ(at.x, c.x) << c.column << "," << c.row;
        EXPECT_EQ(at.y, c.y) << c.column << "," << c.row;
    }
    layer.offset = {1, 0};  // the offset is added before scaling
    EXPECT_EQ(backgroundImagePosition(layer, 10, 10, 0, 0).x, 4);
    // A 1366-wide desktop in a 300-wide preview: integer arithmetic.
    layer.offset = {0, 0};
    layer.scale = {1366, 768, 300, 169};
    EXPECT_EQ(backgroundImagePosition(layer, 1000, 1000, 7, 7).x, 7 * 1366 / 300);
    EXPECT_EQ(backgroundImagePosition(layer, 1000, 1000, 7, 7).y, 7 * 768 / 169);
}

}  // namespace
