// Tests of the screen-saver picture's layout: the monitor list shifted to the
// virtual screen's corner, the choice of painting mode, and the fit of a
// picture into one monitor with black bars.
#include "windows/screensaver/saver_layout.h"

#include <gtest/gtest.h>

// Found by argument-dependent lookup, so beside SaverRect in the global namespace.
inline bool operator==(SaverRect a, SaverRect b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline void PrintTo(SaverRect r, std::ostream* out)
{
    *out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

TEST(MonitorList, ShiftsEveryMonitorByTheSmallestCorner)
{
    MonitorList list;
    beginMonitorList(&list);
    EXPECT_TRUE(addMonitor(&list, {0, 0, 1280, 1024}));
    EXPECT_TRUE(addMonitor(&list, {-1024, -200, 0, 568}));
    finishMonitorList(&list, {0, 0, 1, 1});
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.monitors[0], (SaverRect{1024, 200, 2304, 1224}));
    EXPECT_EQ(list.monitors[1], (SaverRect{0, 0, 1024, 768}));
}

TEST(MonitorList, OriginStartsAtZeroSoMonitorsRightOfThePrimaryStayPut)
{
    MonitorList list;
    beginMonitorList(&list);
    addMonitor(&list, {0, 0, 1280, 1024});
    addMonitor(&list, {1280, 0, 2560, 1024});
    finishMonitorList(&list, {0, 0, 1, 1});
    EXPECT_EQ(list.monitors[1], (SaverRect{1280, 0, 2560, 1024}));
}

TEST(MonitorList, WithoutMonitorsTheDesktopIsTheOnlyOne)
{
    MonitorList list;
    beginMonitorList(&list);
    finishMonitorList(&list, {0, 0, 1280, 1024});
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.monitors[0], (SaverRect{0, 0, 1280, 1024}));
}

TEST(MonitorList, StopsTheEnumerationAt256)
{
    MonitorList list;
    beginMonitorList(&list);
    for (int i = 0; i < maxSaverMonitors - 1; ++i)
        ASSERT_TRUE(addMonitor(&list, {i, 0, i + 1, 1}));
    EXPECT_FALSE(addMonitor(&list, {255, 0, 256, 1}));
    EXPECT_FALSE(addMonitor(&list, {256, 0, 257, 1}));
    EXPECT_EQ(list.count, maxSaverMonitors);
}

struct ModeCase {
    int32_t clientWidth, clientHeight, imageWidth, imageHeight, monitors;
    SaverPaintMode mode;
};

class PaintMode : public testing::TestWithParam<ModeCase> {};

TEST_P(PaintMode, FollowsWindowSizeMonitorCountAndPictureSize)
{
    const ModeCase& c = GetParam();
    EXPECT_EQ(chooseSaverPaintMode(c.clientWidth, c.clientHeight, c.imageWidth, c.imageHeight, c.monitors), c.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaintMode,
    testing::Values(ModeCase{152, 112, 2560, 1024, 2, SaverPaintMode::stretchWhole},  // display-settings preview
                    ModeCase{639, 479, 2560, 1024, 1, SaverPaintMode::stretchWhole},
                    ModeCase{639, 480, 2560, 1024, 2, SaverPaintMode::fitEachMonitor},  // both must be small
                    ModeCase{1280, 1024, 1280, 1024, 1, SaverPaintMode::tileUnscaled},
                    ModeCase{1280, 1024, 500, 400, 1, SaverPaintMode::tileUnscaled},  // one monitor: repeated
                    ModeCase{2048, 768, 2048, 768, 2, SaverPaintMode::tileUnscaled},  // rendered for both
                    ModeCase{2560, 1024, 1600, 1200, 2, SaverPaintMode::fitEachMonitor}));

struct FitCase {
    SaverRect monitor;
    int32_t imageWidth, imageHeight;
    SaverFit fit;
};

class MonitorFit : public testing::TestWithParam<FitCase> {};

TEST_P(MonitorFit, KeepsThePictureAspectWithEqualBlackBars)
{
    const FitCase& c = GetParam();
    SaverFit fit = fitImageToMonitor(c.monitor, c.imageWidth, c.imageHeight);
    EXPECT_EQ(fit.image, c.fit.image);
    ASSERT_EQ(fit.barCount, c.fit.barCount);
    for (int32_t i = 0; i < fit.barCount; ++i)
        EXPECT_EQ(fit.bars[i], c.fit.bars[i]) << "bar " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonitorFit,
    testing::Values(
        // 1600 x 1200 on 1280 x 1024: 1280 x 960 with 32 rows above and below.
        FitCase{{0, 0, 1280, 1024}, 1600, 1200, {{0, 32, 1280, 992}, {{0, 0, 1280, 32}, {0, 992, 1280, 1024}}, 2}},
        // The same on the second monitor, right of the first.
        FitCase{{1280, 0, 2560, 1024},
                1600,
                1200,
                {{1280, 32, 2560, 992}, {{1280, 0, 2560, 32}, {1280, 992, 2560, 1024}}, 2}},
        // A narrow picture: 800 x 1024 columns with 240 black columns each side.
        FitCase{{0, 0, 1280, 1024}, 800, 1024, {{240, 0, 1040, 1024}, {{0, 0, 240, 1024}, {1040, 0, 1280, 1024}}, 2}},
        // Same aspect: the picture fills the monitor.
        FitCase{{0, 0, 1024, 768}, 2048, 1536, {{0, 0, 1024, 768}, {}, 0}},
        // An odd remainder: 1024 x 768 monitor, 3000 x 1000 picture gives 341 rows and bars of 213;
        // the image takes the 342 rows between them so that no row is left unpainted.
        FitCase{{0, 0, 1024, 768}, 3000, 1000, {{0, 213, 1024, 555}, {{0, 0, 1024, 213}, {0, 555, 1024, 768}}, 2}}));

}  // namespace
