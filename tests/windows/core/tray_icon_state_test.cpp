// The tray icon's frame for a progress value and its tooltip.
#include <gtest/gtest.h>

#include "windows/core/tray_icon_state.h"

TEST(TrayIconState, ProgressPicksTheFrame)
{
    struct Case {
        int32_t progress, icon;
    };
    // The values fit 202 + progress * 12 / 100 in whole numbers: 8 gives 202, 9 gives 203 and 99
    // gives 213. From 100 up, and below 0, the idle icon 201 is shown.
    const Case cases[] = {{0, 202},  {8, 202},   {9, 203},   {50, 208}, {91, 212}, {92, 213},
                          {99, 213}, {100, 201}, {101, 201}, {-7, 201}, {-1, 201}, {-2, 201}};
    for (const Case& c : cases)
        EXPECT_EQ(trayIconIdFor(c.progress), c.icon) << c.progress;
}

TEST(TrayIconState, AddAndRemoveShowTheIdleIcon)
{
    // -1 and -2 are commands, not progress. Another negative value such as -3 modifies the icon
    // and counts as 100, which is idle.
    EXPECT_EQ(trayActionFor(-1), trayAdd);
    EXPECT_EQ(trayActionFor(-2), trayRemove);
    EXPECT_EQ(trayActionFor(40), trayModify);
    EXPECT_EQ(trayActionFor(-3), trayModify);
    EXPECT_EQ(trayProgressFor(-3), 100);
    EXPECT_EQ(trayProgressFor(40), 40);
}

TEST(TrayIconState, TooltipTellsTheLastCloudDownload)
{
    EXPECT_EQ(trayTooltip(false, 0, 1, 0, 0), "Lumaterra\nClouds: Random");
    EXPECT_EQ(trayTooltip(true, 0, 1, 0, 0), "Lumaterra - Clouds: Random");
    EXPECT_EQ(trayTooltip(false, 1, 1, 0, 0), "Lumaterra\nClouds: n/a");
    EXPECT_EQ(trayTooltip(true, 2, 0, 0, 0), "Lumaterra - Clouds: n/a");
    // The chosen cloud type's time: type 1 reads the second, type 0 the first.
    std::string satellite = trayTooltip(false, 1, 1, 0, 1781784000);
    std::string synthetic = trayTooltip(false, 1, 0, 0, 1781784000);
    EXPECT_EQ(synthetic, "Lumaterra\nClouds: n/a");
    ASSERT_EQ(satellite.rfind("Lumaterra\nClouds: ", 0), 0u);
    // The text before the time is 18 characters long, the line break counting as one. The time
    // must be 18 long too; below, its separators are compared but not its digits.
    std::string when = satellite.substr(18);
    EXPECT_EQ(when.size(), 18u) << when;  // dd.mm.yyyy - hh:mm
    EXPECT_EQ(when.substr(2, 1) + when.substr(5, 1) + when.substr(10, 3) + when.substr(15, 1), ".. - :");
    EXPECT_LE(satellite.size(), 63u);
}
