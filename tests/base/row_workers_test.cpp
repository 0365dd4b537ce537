// Tests of the row workers: every row is worked once whatever the number of
// threads, the rows are reported once each, in order, on the calling
// thread, and a band that asks to stop stops the rest.
#include "base/row_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(RowWorkers, EveryRowOnceAndReportedInOrderOnTheCallingThread)
{
    for (int32_t threads : {1, 4, 0}) {
        const int32_t rows = 1000;
        std::vector<std::atomic<int>> worked(rows);
        std::vector<int32_t> reported;
        std::thread::id caller = std::this_thread::get_id();
        bool reportsOnCaller = true;
        bool finished = runRowBands(
            RowWorkers{threads}, rows, 7,
            [&](int32_t first, int32_t end) {
                for (int32_t row = first; row < end; row++)
                    worked[row]++;
                return true;
            },
            [&](int32_t row) {
                reported.push_back(row);
                reportsOnCaller = reportsOnCaller && std::this_thread::get_id() == caller;
            });
        EXPECT_TRUE(finished);
        for (int32_t row = 0; row < rows; row++)
            EXPECT_EQ(worked[row].load(), 1) << row << ", " << threads << " threads";
        ASSERT_EQ(reported.size(), static_cast<size_t>(rows));
        for (int32_t row = 0; row < rows; row++)
            EXPECT_EQ(reported[row], row);
        EXPECT_TRUE(reportsOnCaller);
    }
}

TEST(RowWorkers, ABandThatStopsEndsTheWork)
{
    std::atomic<int> bandsAfterStop{0};
    std::atomic<bool> stopped{false};
    std::vector<int32_t> reported;
    bool finished = runRowBands(
        RowWorkers{4}, 4000, 10,
        [&](int32_t first, int32_t) {
            if (stopped.load())
                bandsAfterStop++;
            if (first == 100) {
                stopped.store(true);
                return false;
            }
            return true;
        },
        [&](int32_t row) { reported.push_back(row); });
    EXPECT_FALSE(finished);
    EXPECT_LT(bandsAfterStop.load(), 10);  // at most the bands already taken by the other threads
    EXPECT_LT(reported.size(), 4000u);
    EXPECT_TRUE(runRowBands(
        RowWorkers{3}, 0, 5, [](int32_t, int32_t) { return false; }, nullptr));
}

}  // namespace
