// The random screen area of the image worker, case by case from known draws
// of the shared random table.
#include <gtest/gtest.h>

#include "render/image_render.h"
#include "render/random_table.h"
#include "settings/view_settings.h"

namespace {

struct Area {
    double left, top, right, bottom;
};

ViewSettings withArea(Area a, bool position, bool size)
{
    ViewSettings s = wallpaperDefaults();
    s.screenArea[0] = a.left;
    s.screenArea[1] = a.top;
    s.screenArea[2] = a.right;
    s.screenArea[3] = a.bottom;
    s.randomizeAreaPosition = position ? 1 : 0;
    s.randomizeAreaSize = size ? 1 : 0;
    return s;
}

// The index of the table entry i / 4095.
int32_t indexOfValue(int32_t i)
{
    for (int32_t k = 0; k < randomTableSize; k++)
        if (randomTable[k] == i / 4095.0)
            return k;
    return -1;
}

}  // namespace

TEST(ScreenArea, RandomizedAsAsked)
{
    initRandomTable();
    struct Case {
        const char* what;
        Area area;
        bool position, size;
        int32_t drawIndex;  // the first draw is drawIndex / 4095
        Area expected;      // computed by hand from the draws, the second draw being the next table entry
        int32_t draws;
    };
    // A first draw of 0.5 gives the size 0.5 x 0.9 + 0.1 = 0.55 (0.5 is entry
    // 2047.5 / 4095: the case takes the nearest entry and checks its size).
    const Case cases[] = {
        {"neither flag: untouched", {0.1, 0.2, 0.3, 0.4}, false, false, 100, {0.1, 0.2, 0.3, 0.4}, 0},
        {"position of the whole picture: stays", {0, 0, 1, 1}, true, false, 100, {0, 0, 1, 1}, 2},
        {"size of a wide area keeps its ratio and centre",
         {0.25, 0.25, 0.75, 0.5},
         false,
         true,
         4095,
         {0.0, 0.125, 1.0, 0.625},
         1},
        {"size of a tall area", {0.4, 0.3, 0.6, 0.7}, false, true, 4095, {0.25, 0.0, 0.75, 1.0}, 1},
        {"size near the edge is pushed back inside", {0.9, 0.0, 1.0, 0.1}, false, true, 4095, {0.0, 0.0, 1.0, 1.0}, 1},
        {"smallest size", {0.25, 0.25, 0.75, 0.5}, false, true, 0, {0.45, 0.35, 0.55, 0.4}, 1},
    };
    for (const Case& c : cases) {
        int32_t index = indexOfValue(c.drawIndex);
        ASSERT_GE(index, 0);
        setRandomCursor(index);
        ViewSettings s = withArea(c.area, c.position, c.size);
        randomizeScreenArea(s);
        EXPECT_NEAR(s.screenArea[0], c.expected.left, 1e-9) << c.what;
        EXPECT_NEAR(s.screenArea[1], c.expected.top, 1e-9) << c.what;
        EXPECT_NEAR(s.screenArea[2], c.expected.right, 1e-9) << c.what;
        EXPECT_NEAR(s.screenArea[3], c.expected.bottom, 1e-9) << c.what;
        EXPECT_EQ(currentRandomCursor(), wrapRandomIndex(index + c.draws)) << c.what;
    }
}

TEST(ScreenArea, SizeFromADrawOfAHalf)
{
    initRandomTable();
    // 0.55 wide and 0.275 high from a 0.5 x 0.25 area, as the draw 0.5 gives.
    int32_t index = indexOfValue(2048);
    setRandomCursor(index);
    ViewSettings s = withArea({0.25, 0.25, 0.75, 0.5}, false, true);
    randomizeScreenArea(s);
    double size = (2048 / 4095.0) * 0.9 + 0.1;
    EXPECT_NEAR(size, 0.55, 0.0002);
    EXPECT_NEAR(s.screenArea[2] - s.screenArea[0], size, 1e-9);
    EXPECT_NEAR(s.screenArea[3] - s.screenArea[1], size / 2, 1e-9);
}

TEST(ScreenArea, PositionDrawsXThenY)
{
    initRandomTable();
    int32_t index = indexOfValue(0);
    setRandomCursor(index);
    double second = randomValueAt(index + 1);
    ViewSettings s = withArea({0.25, 0.25, 0.75, 0.5}, true, false);
    randomizeScreenArea(s);
    // x from the draw 0: the area starts at the left edge; y from the second draw.
    EXPECT_NEAR(s.screenArea[0], 0.0, 1e-12);
    EXPECT_NEAR(s.screenArea[2], 0.5, 1e-12);
    double centreY = 0.75 * second + 0.125;
    EXPECT_NEAR(s.screenArea[1], centreY - 0.125, 1e-12);
    EXPECT_NEAR(s.screenArea[3], centreY + 0.125, 1e-12);
}
