// Work over the rows of a picture on several threads: the rows are handed
// out in bands to helper threads and to the calling thread, which alone
// reports them, once each and in row order, so that progress looks as it
// did on one thread. The helpers are made on first use and kept, asleep
// between jobs, for the life of the process; callers on several threads at
// once share them. Platform-independent (std::thread; the Windows build
// uses the posix-threads toolchain).
//
// A band's work returns false to stop everything (a cancelled render): no
// band is started afterwards and runRowBands returns false.
#pragma once
#include <cstdint>
#include <functional>

// The helper threads run at the calling thread's priority: at idle priority
// for a caller that runs there (a background worker of the program).
struct RowWorkers {
    int32_t threads;  // 0: one per processor the process may run on
};

// The number of threads that `threads` stands for (at least 1): 0 is one per
// processor of the calling thread's affinity, not of the whole machine.
int32_t resolveThreadCount(int32_t threads);

// How many helper threads the process has started so far (they are kept:
// a second job on as many threads starts none).
int32_t rowWorkerThreadsStarted();

// Runs work(first, end) for consecutive bands of bandRows rows (the last one
// may be shorter), on as many threads as the workers say but at most one per
// 32 rows, until rows are done; then, or as the bands below are
// finished, reported(row) for every row from 0 upward on the calling thread
// (if given). False when a band returned false.
bool runRowBands(const RowWorkers& workers, int32_t rows, int32_t bandRows,
                 const std::function<bool(int32_t first, int32_t end)>& work,
                 const std::function<void(int32_t row)>& reported);

// Runs task(k) once for every k from 0 to count - 1, on the calling thread
// and as many helpers as the workers say (at most one a task): for a few
// pieces of set-up work that need not wait for one another.
void runTasks(const RowWorkers& workers, int32_t count, const std::function<void(int32_t task)>& task);
