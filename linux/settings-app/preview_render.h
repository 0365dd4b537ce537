// The live preview's renders: one worker thread per preview renders the
// newest request with the engine in memory; a request made while a render
// runs cancels that render. The finished picture comes back to the main
// loop as a cairo image, and only the newest one is shown. Linux only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <cairo.h>

#include "render/render_job.h"
#include "settings/view_settings.h"

// A finished preview render on the main thread: the picture (null when the
// render failed) and the render's code.
using PreviewShown = void (*)(void* context, cairo_surface_t* picture, int32_t code);

struct PreviewWorker;

struct PreviewRenderer {
    std::shared_ptr<PreviewWorker> worker;
};

// Starts the worker; shown is called on the main thread with context.
void startPreviewRenderer(PreviewRenderer& renderer, PreviewShown shown, void* context);

// Renders the view (its run-time fields filled by prepareImageRender) with
// these inputs; an earlier request still waiting or rendering is dropped.
void requestPreview(PreviewRenderer& renderer, const ViewSettings& prepared, const RenderInputs& inputs);

// Stops the worker (a render under way is cancelled) and waits for it; a
// result still on its way to the main loop is dropped.
void stopPreviewRenderer(PreviewRenderer& renderer);

// A cairo picture from a rendered bitmap file image (54 header bytes, then
// the rows bottom-up, blue-green-red); null when the image is too short.
cairo_surface_t* surfaceFromBitmap(const uint8_t* bitmap, size_t size, int32_t width, int32_t height);
