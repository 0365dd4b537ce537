// The Windows version code and the shells with one-line tooltips.
#include <gtest/gtest.h>

#include "windows/core/os_version_code.h"

// Checks how a platform and version pair maps to a one-byte code, then which of those codes
// isOldestShell accepts.
TEST(OsVersionCode, EveryRowOfTheTable)
{
    struct Case {
        uint32_t platform, major, minor;
        uint8_t code;
    };
    // NT 3.51, 6.1 and 10.0 all give 120, so a code neither names one version nor follows version
    // order.
    const Case cases[] = {
        {platformWindowsNt, 4, 0, 8},    {platformWindowsNt, 5, 0, 16},  {platformWindowsNt, 5, 1, 32},
        {platformWindowsNt, 5, 2, 64},   {platformWindowsNt, 6, 1, 120}, {platformWindowsNt, 10, 0, 120},
        {platformWindowsNt, 3, 51, 120}, {platformWindows9x, 4, 0, 1},   {platformWindows9x, 4, 10, 2},
        {platformWindows9x, 4, 90, 4},   {platformWindows9x, 3, 0, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(osVersionCodeFor(c.platform, c.major, c.minor), c.code) << c.major << "." << c.minor;
}

TEST(OsVersionCode, OnlyTheOldestShellsHaveOneLineTooltips)
{
    // In the table these are 9x 4.0, 9x 4.10 and NT 4.0; 8 passes while 4 fails, so no simple
    // upper limit works.
    for (int code : {1, 2, 8})
        EXPECT_TRUE(isOldestShell(static_cast<uint8_t>(code)));
    for (int code : {4, 7, 16, 32, 64, 120})
        EXPECT_FALSE(isOldestShell(static_cast<uint8_t>(code)));
}
