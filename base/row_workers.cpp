// Bands of rows on the process's helper threads, reported in order by the
// calling thread. Implements base/row_workers.h. Platform-independent.
//
// The helpers are made once, on first use, and kept for the life of the
// process: a render every few minutes would otherwise pay for a dozen new
// threads each time, and each new thread for its own stack and heap arena.
// Between jobs they sleep on a condition variable. The pool is never
// destroyed: at exit its threads are asleep and the system ends them, so
// that no exit path waits for a thread (nor, on Windows, for the loader's
// lock that a thread's end takes).
#include "base/row_workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/processors.h"
#include "platform/thread_priority.h"

namespace {

// Fewer threads for small pictures: waking a thread costs more than a few rows.
constexpr int32_t minRowsPerThread = 32;

// The bands are split into as many consecutive parts as threads may take
// part. Each thread works through a part of its own from the top and then
// helps with the parts of others: the threads working at one moment lie far
// apart in the picture and in its maps, so that they seldom fault pages in
// the same page table (the system serialises those faults), and each
// thread's next band continues where its last one ended, in pages it has
// just mapped and map rows it has just read. Taking all bands in one order
// from the top, fifteen threads started together in the same few megabytes:
// a 1080p render took 5 to 8 % more processor time for the same wall time,
// a 4K one 3 %.
struct BandQueue {
    int32_t rows = 0, bandRows = 1, bands = 0;
    int32_t parts = 1;
    std::unique_ptr<std::atomic<int32_t>[]> nextOfPart;  // the next band of each part
    std::atomic<bool> stopped{false};
    std::unique_ptr<std::atomic<uint8_t>[]> done;  // one flag a band
};

// One call of runRowBands as the helpers see it.
struct Job {
    BandQueue* queue;
    const std::function<bool(int32_t, int32_t)>* work;
    int32_t wanted;       // helpers that may still join
    int32_t working = 0;  // helpers inside it now
    int32_t joined = 0;   // helpers that have joined it: the part of the next one
};

// The helpers of one priority: those of a caller at idle priority run at
// idle priority for good (a thread cannot always raise itself back), so each
// priority has threads of its own.
struct Pool {
    std::mutex lock;
    std::condition_variable jobWaiting;  // to the helpers: a job wants help
    std::condition_variable helpersOut;  // to the callers: a job's helpers left it
    std::vector<Job*> jobs;              // the jobs that want more helpers, oldest first
    int32_t threads = 0;
};

std::atomic<int32_t> threadsStarted{0};

Pool& poolOf(bool lowPriority)
{
    static Pool* pools = new Pool[2];  // for the life of the process
    return pools[lowPriority ? 1 : 0];
}

int32_t firstBandOfPart(const BandQueue& q, int32_t part)
{
    return static_cast<int32_t>(static_cast<int64_t>(q.bands) * part / q.parts);
}

// Splits the bands into parts consecutive parts; false without the memory
// for them.
bool splitIntoParts(BandQueue& q, int32_t parts)
{
    q.nextOfPart.reset(new (std::nothrow) std::atomic<int32_t>[parts]);
    if (!q.nextOfPart)
        return false;
    q.parts = parts;
    for (int32_t part = 0; part < parts; part++)
        q.nextOfPart[part].store(firstBandOfPart(q, part), std::memory_order_relaxed);
    return true;
}

// The next band for the thread of part `part`: its own part's next band,
// else the next one of the parts after it; q.bands when every band is taken.
int32_t takeBand(BandQueue& q, int32_t part)
{
    for (int32_t i = 0; i < q.parts; i++) {
        int32_t other = (part + i) % q.parts;
        int32_t band = q.nextOfPart[other].fetch_add(1, std::memory_order_relaxed);
        if (band < firstBandOfPart(q, other + 1))
            return band;
    }
    return q.bands;
}

// Takes bands, its own part's first, until none is left or one asks to stop.
void workBands(BandQueue& q, int32_t part, const std::function<bool(int32_t, int32_t)>& work, int32_t* firstUnreported,
               const std::function<void(int32_t)>* reported)
{
    for (;;) {
        if (q.stopped.load(std::memory_order_relaxed))
            return;
        int32_t band = takeBand(q, part);
        if (band >= q.bands)
            return;
        int32_t first = band * q.bandRows;
        int32_t end = first + q.bandRows < q.rows ? first + q.bandRows : q.rows;
        if (!work(first, end)) {
            q.stopped.store(true, std::memory_order_relaxed);
            return;
        }
        q.done[band].store(1, std::memory_order_release);
        if (reported == nullptr)
            continue;
        // The calling thread reports the rows of every band finished below the first unreported one.
        while (*firstUnreported < q.bands && q.done[*firstUnreported].load(std::memory_order_acquire) != 0) {
            int32_t from = *firstUnreported * q.bandRows;
            int32_t to = from + q.bandRows < q.rows ? from + q.bandRows : q.rows;
            for (int32_t row = from; row < to; row++)
                (*reported)(row);
            ++*firstUnreported;
        }
    }
}

void stopWanting(Pool& pool, Job* job)
{
    pool.jobs.erase(std::remove(pool.jobs.begin(), pool.jobs.end(), job), pool.jobs.end());
}

// A helper's life: asleep until a job wants help, then its bands, then asleep again.
void helperLoop(Pool& pool, bool lowPriority, int32_t creatorProcessor, int32_t index)
{
    moveToSpreadProcessor(creatorProcessor, index);
    if (lowPriority)
        lowerCurrentThreadPriority();
    std::unique_lock<std::mutex> held(pool.lock);
    for (;;) {
        pool.jobWaiting.wait(held, [&] { return !pool.jobs.empty(); });
        Job* job = pool.jobs.front();
        job->working++;
        int32_t part = ++job->joined;  // the calling thread has part 0
        if (--job->wanted == 0)
            stopWanting(pool, job);
        held.unlock();
        workBands(*job->queue, part, *job->work, nullptr, nullptr);
        held.lock();
        if (--job->working == 0)
            pool.helpersOut.notify_all();
    }
}

// Starts helpers until the pool has `count` (fewer when the system refuses);
// called with the pool's lock held.
void growPool(Pool& pool, bool lowPriority, int32_t count)
{
    const int32_t creatorProcessor = currentProcessor();
    while (pool.threads < count) {
        try {
            std::thread(helperLoop, std::ref(pool), lowPriority, creatorProcessor, pool.threads).detach();
        } catch (const std::system_error&) {
            return;  // fewer helpers: the others take more bands
        } catch (const std::bad_alloc&) {
            return;
        }
        pool.threads++;
        threadsStarted.fetch_add(1, std::memory_order_relaxed);
    }
}

}  // namespace

int32_t resolveThreadCount(int32_t threads)
{
    return threads > 0 ? threads : usableProcessorCount();
}

int32_t rowWorkerThreadsStarted()
{
    return threadsStarted.load(std::memory_order_relaxed);
}

namespace {

// runRowBands with at most one helper per rowsPerHelper rows.
bool runBands(const RowWorkers& workers, int32_t rows, int32_t bandRows, int32_t rowsPerHelper,
              const std::function<bool(int32_t first, int32_t end)>& work,
              const std::function<void(int32_t row)>& reported)
{
    if (rows <= 0)
        return true;
    BandQueue q;
    q.rows = rows;
    q.bandRows = bandRows > 0 ? bandRows : 1;
    q.bands = (rows + q.bandRows - 1) / q.bandRows;
    q.done.reset(new (std::nothrow) std::atomic<uint8_t>[q.bands]);
    int32_t helpers = resolveThreadCount(workers.threads) - 1;
    helpers = std::min({helpers, q.bands - 1, rows / rowsPerHelper - 1});
    if (!q.done || !splitIntoParts(q, helpers > 0 ? helpers + 1 : 1))
        return work(0, rows);  // no memory to share the bands out: one thread does it all, unreported
    for (int32_t b = 0; b < q.bands; b++)
        q.done[b].store(0, std::memory_order_relaxed);

    const bool lowPriority = currentThreadPriorityIsLow();
    Pool& pool = poolOf(lowPriority);
    Job job = {&q, &work, helpers};
    if (helpers > 0) {
        std::lock_guard<std::mutex> held(pool.lock);
        // Helpers busy with another caller's job join this one when they are
        // done there; meanwhile this thread takes the bands itself.
        growPool(pool, lowPriority, helpers);
        pool.jobs.push_back(&job);
    }
    // As many helpers as the job wants: a job of four tasks after a render
    // on fifteen threads would otherwise wake ten helpers for nothing.
    for (int32_t k = 0; k < helpers; k++)
        pool.jobWaiting.notify_one();

    int32_t firstUnreported = 0;
    const std::function<void(int32_t)>* report = reported ? &reported : nullptr;
    workBands(q, 0, work, &firstUnreported, report);
    if (helpers > 0) {
        // No helper joins from now on; those inside finish the band they hold.
        std::unique_lock<std::mutex> held(pool.lock);
        stopWanting(pool, &job);
        pool.helpersOut.wait(held, [&] { return job.working == 0; });
    }
    bool finished = !q.stopped.load();
    if (finished && report != nullptr)
        for (int32_t row = firstUnreported * q.bandRows; row < rows; row++)
            reported(row);
    return finished;
}

}  // namespace

bool runRowBands(const RowWorkers& workers, int32_t rows, int32_t bandRows,
                 const std::function<bool(int32_t first, int32_t end)>& work,
                 const std::function<void(int32_t row)>& reported)
{
    return runBands(workers, rows, bandRows, minRowsPerThread, work, reported);
}

void runTasks(const RowWorkers& workers, int32_t count, const std::function<void(int32_t task)>& task)
{
    auto tasks = [&](int32_t first, int32_t end) {
        for (int32_t k = first; k < end; k++)
            task(k);
        return true;
    };
    runBands(workers, count, 1, 1, tasks, nullptr);
}
