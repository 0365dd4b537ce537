// Tests of the status report: the stored line and progress, the installed
// display, reports from several threads, and the status time text.
#include "base/status_report.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Drives the status report through its setter, reader and display hook. The installed display
// appends to two vectors that outlive a test, so they are cleared before use. The stored line is
// shared as well, and the tests that write it finish by reporting "Idle" with progress 0.
std::vector<std::string> shownTexts;
std::vector<int32_t> shownProgress;
void recordDisplay(const char* text, int32_t progress)
{
    shownTexts.push_back(text);
    shownProgress.push_back(progress);
}

std::string storedText()
{
    char text[statusTextCapacity];
    int32_t progress;
    readStatus(text, &progress);
    return text;
}

TEST(StatusReport, NoTextKeepsTheStoredLineAndTheDisplaySeesEachReport)
{
    shownTexts.clear();
    shownProgress.clear();
    setStatusDisplay(recordDisplay);
    reportStatus("Downloading...", 0);
    reportStatus(nullptr, 42);
    reportStatus(nullptr, -1);
    setStatusDisplay(nullptr);
    // With the display removed, this report reaches the stored line but not the vectors, which
    // therefore stay at three entries.
    reportStatus("not shown", 7);
    EXPECT_EQ(shownTexts, (std::vector<std::string>{"Downloading...", "Downloading...", "Downloading..."}));
    EXPECT_EQ(shownProgress, (std::vector<int32_t>{0, 42, -1}));
    char text[statusTextCapacity];
    int32_t progress;
    readStatus(text, &progress);
    EXPECT_STREQ(text, "not shown");
    EXPECT_EQ(progress, 7);
    reportStatus("Idle", 0);
}

TEST(StatusReport, KeepsAtMost259Characters)
{
    std::string longText(400, 's');
    reportStatus(longText.c_str(), 0);
    EXPECT_EQ(storedText(), std::string(259, 's'));
    reportStatus("Idle", 0);
}

TEST(StatusReport, ReportsFromSeveralThreadsLeaveOneWholeText)
{
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([t] {
            // Each thread repeats a letter of its own, so a text mixed from two reports would
            // contain a second letter and differ from 200 copies of its first.
            std::string text(200, static_cast<char>('a' + t));
            for (int i = 0; i < 2000; ++i)
                reportStatus(text.c_str(), i % 101);
        });
    for (std::thread& worker : workers)
        worker.join();
    std::string text = storedText();
    ASSERT_EQ(text.size(), 200u);
    EXPECT_EQ(text, std::string(200, text[0]));
    reportStatus("Idle", 0);
}

TEST(StatusTime, NoMomentIsNotAvailableOtherwiseDayMonthYearHoursMinutes)
{
    EXPECT_EQ(formatStatusTime(0), "n/a");
    std::string shown = formatStatusTime(1797595200);  // 18 Dec 2026, 12:00 UTC
    // The text is in local time, so the hour is left open and the day may differ: at UTC+14 the
    // moment is already 02:00 on the 19th.
    EXPECT_TRUE(std::regex_match(shown, std::regex(R"((17|18|19)\.12\.2026 - \d\d:\d\d)"))) << shown;
}

}  // namespace
