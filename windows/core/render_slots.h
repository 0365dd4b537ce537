// The render workers of the Windows program: the two image renders
// (slot 0 the wallpaper, slot 1 the screen-saver picture), of which at most
// one runs at a time, and the preview workers of the main dialog. Every
// flag has one writer at a time by protocol, so no locks are taken; the
// waits are bounded (100 x 50 ms) and keep dispatching window messages.
// Win32 only.
#pragma once
#include <atomic>
#include <cstdint>

#include "render/render_job.h"
#include "settings/view_settings.h"

struct RenderSlot {
    std::atomic<int32_t> pending{0};  // wanted and not yet started
    std::atomic<uint8_t> busy{0};     // the worker runs
    std::atomic<uint8_t> cancel{0};   // asks the running render to stop
    std::atomic<int32_t> result{0};   // code of the last render or wallpaper installation
    // What the worker renders, taken on the main thread when the render is
    // requested and read only by the worker while it runs.
    ViewSettings settings = {};
    RenderInputs inputs = {};
    int32_t screenWidth = 0, screenHeight = 0;
    std::atomic<uint32_t> finished{0};  // renders ended since the start, cancelled ones included
};

// The state of one preview worker (map preview, screen preview, camera picture).
struct PreviewWorker {
    std::atomic<uint8_t> busy{0};
    std::atomic<uint8_t> cancel{0};
    std::atomic<int32_t> result{0};
    std::atomic<uint32_t> finished{0};  // renders ended since the start, cancelled ones included
};

extern RenderSlot renderSlots[2];
extern std::atomic<int32_t> firstSlot;
extern std::atomic<uint8_t> wallpaperReady;  // set by a finished wallpaper render, cleared once installed
extern PreviewWorker mapPreview;
extern PreviewWorker screenPreview;
extern PreviewWorker cameraPicture;

constexpr int32_t renderThreadNotStarted = 3;

// which: 0 wallpaper, 1 screen saver, 2 both, -1 none (only what is
// pending starts). first: the slot started first when both are pending (1
// only for 1). cancelRunning: a running render is stopped and started
// again. Starts at most one worker; 0, or 3 when no thread could be started.
int32_t requestRender(int32_t which, int32_t first, bool cancelRunning);

// True while any of the four workers runs.
bool anyRenderBusy();

// Sets the cancel flag of all four workers.
void cancelAllRenders();

struct CameraPathMap;

// The previews of the main dialog (windows/core/preview_workers.cpp), rendered from
// the 300 x 150 thumbnail map: the map preview "LMMapPrv.bmp" under the
// viewpoint selector, the screen preview "LMScrPrv.bmp" under the
// screen-area selector, each on a worker of its own. A running preview is
// cancelled (and waited for) first. 0, or 3 when no thread could be started.
int32_t startMapPreview();
int32_t startScreenPreview();
// The camera-path picture "LMCamImg.bmp" for the camera-path map, rendered
// on the calling thread; the render's or the picture's result.
int32_t renderCameraImage(CameraPathMap& map);
