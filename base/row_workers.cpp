// Bands of rows on worker threads, reported in order by the calling thread.
// Implements base/row_workers.h. Platform-independent.
#include "base/row_workers.h"

#include <atomic>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/processors.h"
#include "platform/thread_priority.h"

namespace {

// Fewer threads for small pictures: starting a thread costs more than a few rows.
constexpr int32_t minRowsPerThread = 32;

struct BandQueue {
    int32_t rows = 0, bandRows = 1, bands = 0;
    std::atomic<int32_t> next{0};
    std::atomic<bool> stopped{false};
    std::unique_ptr<std::atomic<uint8_t>[]> done;  // one flag a band
};

// Takes bands until none is left or one asks to stop; true when it did any.
void workBands(BandQueue& q, const std::function<bool(int32_t, int32_t)>& work, int32_t* firstUnreported,
               const std::function<void(int32_t)>* reported)
{
    for (;;) {
        if (q.stopped.load(std::memory_order_relaxed))
            return;
        int32_t band = q.next.fetch_add(1, std::memory_order_relaxed);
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

}  // namespace

int32_t resolveThreadCount(int32_t threads)
{
    return threads > 0 ? threads : usableProcessorCount();
}

bool runRowBands(const RowWorkers& workers, int32_t rows, int32_t bandRows,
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
    if (!q.done)
        return work(0, rows);  // no memory for the flags: one thread does it all, unreported
    for (int32_t b = 0; b < q.bands; b++)
        q.done[b].store(0, std::memory_order_relaxed);

    int32_t helpers = resolveThreadCount(workers.threads) - 1;
    if (helpers > q.bands - 1)
        helpers = q.bands - 1;
    if (helpers > rows / minRowsPerThread - 1)
        helpers = rows / minRowsPerThread - 1;
    std::vector<std::thread> threads;
    const bool lowPriority = currentThreadPriorityIsLow();
    for (int32_t t = 0; t < helpers; t++) {
        try {
            threads.emplace_back([&q, &work, lowPriority] {
                if (lowPriority)
                    lowerCurrentThreadPriority();
                workBands(q, work, nullptr, nullptr);
            });
        } catch (const std::system_error&) {
            break;  // fewer threads: the others take more bands
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    int32_t firstUnreported = 0;
    const std::function<void(int32_t)>* report = reported ? &reported : nullptr;
    workBands(q, work, &firstUnreported, report);
    for (std::thread& t : threads)
        t.join();
    bool finished = !q.stopped.load();
    if (finished && report != nullptr)
        for (int32_t row = firstUnreported * q.bandRows; row < rows; row++)
            reported(row);
    return finished;
}
