// The preview worker (linux/settings-app/preview_render.h).
#include "linux/settings-app/preview_render.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <glib.h>
#include <mutex>
#include <thread>
#include <vector>

#include "mapdata/bitmap_file.h"

// A job holds its own copies of the view and inputs, so the main thread can go on changing its
// settings while the worker renders.
struct PreviewJob {
    ViewSettings view;
    RenderInputs inputs;
    uint64_t generation;
};

// Shared by the renderer, the thread and each result on its way, so it outlives
// stopPreviewRenderer() until the last result is dropped. The lock guards the job, its flags and
// newest; cancel is atomic because the render reads it without the lock.
struct PreviewWorker {
    std::mutex lock;
    std::condition_variable wake;
    bool hasJob = false;
    bool stopping = false;
    PreviewJob job;
    uint64_t newest = 0;  // the generation of the newest request
    std::atomic<uint8_t> cancel{0};
    std::thread thread;
    // Main thread only.
    bool alive = true;
    PreviewShown shown = nullptr;
    void* context = nullptr;
};

namespace {

struct PreviewResult {
    std::shared_ptr<PreviewWorker> worker;
    uint64_t generation;
    cairo_surface_t* picture;
    int32_t code;
};

// Runs on the main loop. A newer request may have come after the render finished, so the
// generation is compared once more: result 5 is dropped when newest is already 6.
gboolean deliverResult(gpointer data)
{
    PreviewResult* result = static_cast<PreviewResult*>(data);
    PreviewWorker& w = *result->worker;
    bool newest;
    {
        std::lock_guard<std::mutex> hold(w.lock);
        newest = result->generation == w.newest;
    }
    if (w.alive && newest && w.shown)
        w.shown(w.context, result->picture, result->code);
    // The picture is released right after the call, so shown must take its own reference to keep
    // it.
    if (result->picture)
        cairo_surface_destroy(result->picture);
    delete result;
    return G_SOURCE_REMOVE;
}

void runWorker(std::shared_ptr<PreviewWorker> worker)
{
    PreviewWorker& w = *worker;
    for (;;) {
        PreviewJob job;
        {
            std::unique_lock<std::mutex> hold(w.lock);
            // The condition is tested under the lock, so a request made before the wait began is
            // not missed and a false wake-up does no harm. Stopping wins over a waiting job.
            w.wake.wait(hold, [&] { return w.hasJob || w.stopping; });
            if (w.stopping)
                return;
            job = w.job;
            w.hasJob = false;
            // Cleared in the same locked step that takes the job. Cleared later, it could erase
            // the cancel of a request that had just come in.
            w.cancel.store(0);
        }
        std::vector<uint8_t> bitmap;
        bool cancelled = false;
        int32_t code = renderViewInMemory(job.view, job.inputs, &w.cancel, bitmap, &cancelled);
        if (cancelled)
            continue;
        cairo_surface_t* picture = nullptr;
        if (code == 0)
            picture = surfaceFromBitmap(bitmap.data(), bitmap.size(), job.view.outputWidth, job.view.outputHeight);
        // g_idle_add may be called from any thread. A failed render is sent too, with a null
        // picture and its code.
        g_idle_add(deliverResult, new PreviewResult{worker, job.generation, picture, code});
    }
}

}  // namespace

void startPreviewRenderer(PreviewRenderer& renderer, PreviewShown shown, void* context)
{
    renderer.worker = std::make_shared<PreviewWorker>();
    renderer.worker->shown = shown;
    renderer.worker->context = context;
    renderer.worker->thread = std::thread(runWorker, renderer.worker);
}

void requestPreview(PreviewRenderer& renderer, const ViewSettings& prepared, const RenderInputs& inputs)
{
    PreviewWorker& w = *renderer.worker;
    std::lock_guard<std::mutex> hold(w.lock);
    // There is one slot and no queue: requests 3, 4 and 5 made during a render leave only 5 to be
    // rendered.
    w.job.view = prepared;
    w.job.inputs = inputs;
    w.job.generation = ++w.newest;
    w.hasJob = true;
    w.cancel.store(1);  // the render under way is of an older request
    w.wake.notify_one();
}

void stopPreviewRenderer(PreviewRenderer& renderer)
{
    if (!renderer.worker)
        return;
    PreviewWorker& w = *renderer.worker;
    w.alive = false;
    {
        std::lock_guard<std::mutex> hold(w.lock);
        w.stopping = true;
        w.cancel.store(1);
        w.wake.notify_one();
    }
    // The lock is released before joining, because the worker needs it to see stopping. The thread
    // must be joined before the last reference goes, since destroying a running std::thread ends
    // the program.
    w.thread.join();
    renderer.worker.reset();
}

cairo_surface_t* surfaceFromBitmap(const uint8_t* bitmap, size_t size, int32_t width, int32_t height)
{
    const size_t stride = bitmapStride(width);
    if (width <= 0 || height <= 0 || size < bitmapPixelsOffset + stride * height)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Cairo returns an error surface rather than null, and that too must be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    uint8_t* pixels = cairo_image_surface_get_data(surface);
    const int outStride = cairo_image_surface_get_stride(surface);
    for (int32_t y = 0; y < height; y++) {
        // The bitmap's last row is the picture's top: with height 3, y = 0 reads row 2. The two
        // strides differ, as the input has 3 bytes a pixel and the output 4.
        const uint8_t* in = bitmap + bitmapPixelsOffset + (height - 1 - y) * stride;
        uint8_t* out = pixels + static_cast<size_t>(y) * outStride;
        for (int32_t x = 0; x < width; x++) {
            out[4 * x] = in[3 * x];  // blue, green, red, then the unused byte
            out[4 * x + 1] = in[3 * x + 1];
            out[4 * x + 2] = in[3 * x + 2];
            out[4 * x + 3] = 0xFF;
        }
    }
    // Cairo must be told that the pixels were written directly, as it was asked to finish its own
    // drawing by the flush before.
    cairo_surface_mark_dirty(surface);
    return surface;
}
