// Tests of the row workers: every row is worked once whatever the number of
// threads, the rows are reported once each, in order, on the calling
// thread, and a band that asks to stop stops the rest; the helper threads
// are made once and kept, survive a stopped job, serve two callers at once
// and let the process exit while they sleep.
#include "base/row_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __linux__
#include <dirent.h>
#include <sched.h>
#endif

#include "platform/thread_priority.h"

namespace {

// Runs every row of a job on `threads` threads; true when each row was
// worked once and reported once, in order, on the calling thread.
bool everyRowOnce(int32_t threads, int32_t rows, int32_t bandRows)
{
    std::vector<std::atomic<int>> worked(rows);
    std::vector<int32_t> reported;
    std::thread::id caller = std::this_thread::get_id();
    bool reportsOnCaller = true;
    bool finished = runRowBands(
        RowWorkers{threads}, rows, bandRows,
        [&](int32_t first, int32_t end) {
            for (int32_t row = first; row < end; row++)
                worked[row]++;
            return true;
        },
        [&](int32_t row) {
            reported.push_back(row);
            reportsOnCaller = reportsOnCaller && std::this_thread::get_id() == caller;
        });
    bool once = true;
    for (int32_t row = 0; row < rows; row++)
        once = once && worked[row].load() == 1 && row < static_cast<int32_t>(reported.size()) && reported[row] == row;
    return finished && once && reported.size() == static_cast<size_t>(rows) && reportsOnCaller;
}

#ifdef __linux__
// The threads of this process as the system counts them.
int threadsOfProcess()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}
#endif

TEST(RowWorkers, EveryRowOnceAndReportedInOrderOnTheCallingThread)
{
    struct Case {
        int32_t threads, rows, bandRows;
    };
    // Parts of unequal sizes, fewer bands than threads, one band, a last band cut short.
    for (Case c : {Case{1, 1000, 7}, Case{4, 1000, 7}, Case{0, 1000, 7}, Case{3, 100, 1}, Case{16, 64, 30},
                   Case{4, 40, 40}, Case{5, 1003, 10}})
        EXPECT_TRUE(everyRowOnce(c.threads, c.rows, c.bandRows))
            << c.threads << " threads, " << c.rows << " rows in bands of " << c.bandRows;
}

// Waits until done() or 30 seconds have passed.
template <typename Done>
void waitUntil(Done done)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A helper begins with the second half of the bands, far from the calling
// thread's first one, and then helps with what is left of the first half,
// in order.
TEST(RowWorkers, AHelperStartsFarFromTheCallerAndThenTakesWhatIsLeft)
{
    constexpr int32_t rows = 640, bandRows = 10, bands = rows / bandRows;
    std::thread::id caller = std::this_thread::get_id();
    std::mutex lock;
    std::vector<int32_t> helperBands;
    std::atomic<int32_t> bandsDone{0}, callerBand{-1};
    runRowBands(
        RowWorkers{2}, rows, bandRows,
        [&](int32_t first, int32_t) {
            if (std::this_thread::get_id() == caller) {
                // The caller's band waits until the helper has done every other one.
                callerBand = first / bandRows;
                waitUntil([&] { return bandsDone.load() == bands - 1; });
            } else {
                // The helper's, until the caller has one.
                waitUntil([&] { return callerBand.load() >= 0; });
                std::lock_guard<std::mutex> held(lock);
                helperBands.push_back(first / bandRows);
            }
            bandsDone++;
            return true;
        },
        nullptr);
    EXPECT_EQ(callerBand.load(), 0);
    std::vector<int32_t> expected;
    for (int32_t band = bands / 2; band < bands; band++)
        expected.push_back(band);
    for (int32_t band = 1; band < bands / 2; band++)
        expected.push_back(band);
    EXPECT_EQ(helperBands, expected);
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

TEST(RowWorkers, ASecondJobReusesTheHelpers)
{
    int32_t before = rowWorkerThreadsStarted();
    ASSERT_TRUE(everyRowOnce(4, 2000, 10));
    int32_t started = rowWorkerThreadsStarted();
    EXPECT_LE(started - before, 3);  // at most the three helpers of that job
#ifdef __linux__
    int threads = threadsOfProcess();
#endif
    for (int round = 0; round < 3; round++)
        ASSERT_TRUE(everyRowOnce(4, 2000, 10)) << round;
    ASSERT_TRUE(everyRowOnce(2, 2000, 10));
    EXPECT_EQ(rowWorkerThreadsStarted(), started);
#ifdef __linux__
    EXPECT_EQ(threadsOfProcess(), threads);
#endif
}

TEST(RowWorkers, AStoppedJobLeavesTheHelpersUsable)
{
    int32_t before = rowWorkerThreadsStarted();
    for (int round = 0; round < 3; round++) {
        EXPECT_FALSE(runRowBands(
            RowWorkers{4}, 4000, 10, [](int32_t first, int32_t) { return first < 500; }, nullptr));
        EXPECT_TRUE(everyRowOnce(4, 4000, 10)) << round;
    }
    EXPECT_LE(rowWorkerThreadsStarted() - before, 3);
}

TEST(RowWorkers, TwoCallersAtOnceShareTheHelpers)
{
    int32_t before = rowWorkerThreadsStarted();
    std::atomic<bool> first{false}, second{false};
    std::thread other([&] {
        for (int round = 0; round < 20; round++)
            first = everyRowOnce(4, 3000, 7) && (round == 0 || first);
    });
    for (int round = 0; round < 20; round++)
        second = everyRowOnce(4, 3000, 7) && (round == 0 || second);
    other.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_LE(rowWorkerThreadsStarted() - before, 3);  // one set for both: no more helpers than one job asks
}

// The priority of the helper that shares a two-band job with the calling
// thread: the first band waits until the other thread has taken the second.
bool helperPriorityIsLow()
{
    std::atomic<int> started{0};
    std::atomic<bool> helperLow{false};
    std::thread::id caller = std::this_thread::get_id();
    runRowBands(
        RowWorkers{2}, 64, 32,
        [&](int32_t, int32_t) {
            if (std::this_thread::get_id() != caller)
                helperLow = currentThreadPriorityIsLow();
            started++;
            while (started.load() < 2)
                std::this_thread::yield();
            return true;
        },
        nullptr);
    return helperLow;
}

TEST(RowWorkers, HelpersRunAtTheCallersPriority)
{
    bool normal = true, idle = false;
    std::thread([&] { normal = helperPriorityIsLow(); }).join();
    std::thread([&] {
        ASSERT_TRUE(lowerCurrentThreadPriority());
        idle = helperPriorityIsLow();
    }).join();
    EXPECT_FALSE(normal);
    EXPECT_TRUE(idle);
    std::thread([&] { normal = helperPriorityIsLow(); }).join();  // the idle helpers serve idle callers only
    EXPECT_FALSE(normal);
}

TEST(RowWorkers, EveryTaskRunsOnce)
{
    for (int32_t count : {0, 1, 3, 40}) {
        std::vector<std::atomic<int>> ran(static_cast<size_t>(count));
        runTasks(RowWorkers{4}, count, [&](int32_t task) { ran[task]++; });
        for (int32_t task = 0; task < count; task++)
            EXPECT_EQ(ran[task].load(), 1) << task << " of " << count;
    }
}

#ifdef __linux__
// A new helper is moved off its creator's processor when it starts (some
// schedulers leave it there for tens of milliseconds) and then runs with
// the whole affinity of its creator again, never pinned to one processor:
// in a process of its own, whose main thread may run on two processors.
TEST(RowWorkers, NewHelpersKeepTheirCreatorsWholeAffinity)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 3)
        GTEST_SKIP() << "needs three processors";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The second and third processors the test may use.
            cpu_set_t two;
            CPU_ZERO(&two);
            for (int cpu = 0, seen = 0; cpu < CPU_SETSIZE && seen < 3; cpu++)
                if (CPU_ISSET(cpu, &allowed) && seen++ > 0)
                    CPU_SET(cpu, &two);
            bool same = sched_setaffinity(0, sizeof two, &two) == 0;
            std::atomic<int> inside{0};
            std::thread::id caller = std::this_thread::get_id();
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            bool finished = runRowBands(
                RowWorkers{2}, 64, 32,
                [&](int32_t, int32_t) {
                    inside++;
                    // Both threads hold a band: the helper is in.
                    while (inside.load() < 2 && std::chrono::steady_clock::now() < deadline)
                        std::this_thread::yield();
                    if (std::this_thread::get_id() != caller) {
                        cpu_set_t helper;
                        same = same && sched_getaffinity(0, sizeof helper, &helper) == 0 && CPU_EQUAL(&helper, &two);
                    }
                    return true;
                },
                nullptr);
            std::exit(finished && same && rowWorkerThreadsStarted() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

// A process whose helpers sleep between jobs ends at exit, without waiting
// for them (the test runs in a process of its own).
TEST(RowWorkers, TheProcessExitsWithTheHelpersAlive)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool worked = everyRowOnce(4, 2000, 10) && rowWorkerThreadsStarted() > 0;
            std::exit(worked ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
