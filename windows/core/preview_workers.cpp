// The main dialog's two preview workers and the camera-path picture
// (windows/core/render_slots.h). Each render gets its own copy of the settings,
// prepared on the main thread when it is asked for; the worker renders from
// the thumbnail map and hands the file to its control. Win32 only.
#include <windows.h>
#include <process.h>

#include <cstring>
#include <memory>

#include "base/folders.h"
#include "base/path_format.h"
#include "mapdata/map_container.h"
#include "render/render_job.h"
#include "render/view_setup.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"
#include "windows/core/app_state.h"
#include "windows/core/main_dialog.h"
#include "windows/core/messages.h"
#include "windows/core/render_slots.h"
#include "windows/ui/camera_path_map.h"

namespace {

constexpr int maxWaits = 100;
constexpr DWORD waitMilliseconds = 50;

// What one preview render needs: its settings, its file and its control.
struct PreviewJob {
    ViewSettings settings;
    char path[maxPathLength];
    PreviewWorker* worker;
    ImageView* view;
};

bool formPreviewPath(char* path, const char* name)
{
    return formatPath(path, maxPathLength, "%s\\%s", dataFolder, name);
}

// The built-in map-preview record with the shown copy's map, for a picture
// of the whole map as large as the control allows.
ViewSettings wholeMapSettings(int32_t width, int32_t height)
{
    ViewSettings s = previewTemplate();
    std::memcpy(s.mapName, viewCopies[activeCopy].mapName, sizeof s.mapName);
    s.mapWidth = thumbnailWidth;
    s.mapHeight = thumbnailHeight;
    s.outputWidth = width;
    s.outputHeight = height;
    fitOutputToMap(s);
    fillRenderTime(s, preferences);
    prepareView(s);
    return s;
}

// The shown copy at the screen-area selector's size, its zoom scaled so
// that the picture from the thumbnail map shows the same part of the Earth
// as the picture at the screen's size from the working map.
ViewSettings screenPreviewSettings(int32_t width, int32_t height)
{
    const ViewSettings& live = viewCopies[activeCopy];
    ViewSettings s = live;
    double scale = 1;
    if (screenWidth > 0 && width > 0 && live.mapWidth > 0)
        scale = (static_cast<double>(live.mapWidth) / thumbnailWidth) / (static_cast<double>(screenWidth) / width);
    s.mapWidth = thumbnailWidth;
    s.mapHeight = thumbnailHeight;
    s.outputWidth = width;
    s.outputHeight = height;
    s.zoom = live.zoom * scale;
    fillRenderTime(s, preferences);
    prepareView(s);
    return s;
}

unsigned __stdcall mapPreviewWorker(void* argument)
{
    std::unique_ptr<PreviewJob> job(static_cast<PreviewJob*>(argument));
    PreviewWorker& worker = *job->worker;
    int32_t result = renderView(job->path, job->settings, &worker.cancel);
    if (result != 0)
        loadViewImage("", *job->view);
    else if (!worker.cancel)
        result = loadViewImage(job->path, *job->view);
    worker.result = result;
    worker.finished++;
    worker.busy = 0;
    return 0;
}

unsigned __stdcall screenPreviewWorker(void* argument)
{
    std::unique_ptr<PreviewJob> job(static_cast<PreviewJob*>(argument));
    PreviewWorker& worker = *job->worker;
    int32_t result = renderView(job->path, job->settings, &worker.cancel);
    if (!worker.cancel) {  // a cancelled render leaves the control as it was
        if (result != 0)
            loadViewImage("", *job->view);
        else
            result = loadViewImage(job->path, *job->view);
    }
    worker.result = result;
    worker.finished++;
    worker.busy = 0;
    return 0;
}

// Cancels a running preview of the worker and waits for it, then starts
// the job on a thread of its own.
int32_t startPreview(PreviewWorker& worker, std::unique_ptr<PreviewJob> job, unsigned(__stdcall* body)(void*))
{
    for (int i = 0; i < maxWaits && worker.busy; i++) {
        worker.cancel = 1;
        pumpMessages();
        Sleep(waitMilliseconds);
    }
    worker.result = 0;
    worker.cancel = 0;
    worker.busy = 1;
    uintptr_t thread = _beginthreadex(nullptr, 0, body, job.get(), CREATE_SUSPENDED, nullptr);
    if (thread == 0) {
        worker.busy = 0;
        worker.result = renderThreadNotStarted;
        return renderThreadNotStarted;
    }
    job.release();  // the worker owns it now
    HANDLE handle = reinterpret_cast<HANDLE>(thread);
    if (preferences.lowThreadPriority)
        SetThreadPriority(handle, THREAD_PRIORITY_IDLE);
    ResumeThread(handle);
    CloseHandle(handle);
    return worker.result;
}

std::unique_ptr<PreviewJob> newJob(PreviewWorker& worker, ImageView& view, const char* fileName)
{
    auto job = std::make_unique<PreviewJob>();
    job->worker = &worker;
    job->view = &view;
    if (!formPreviewPath(job->path, fileName))
        job->path[0] = 0;
    return job;
}

}  // namespace

int32_t startMapPreview()
{
    std::unique_ptr<PreviewJob> job = newJob(mapPreview, viewpointSelector, "LMMapPrv.bmp");
    job->settings = wholeMapSettings(viewpointSelector.width, viewpointSelector.height);
    return startPreview(mapPreview, std::move(job), mapPreviewWorker);
}

int32_t startScreenPreview()
{
    std::unique_ptr<PreviewJob> job = newJob(screenPreview, screenAreaSelector, "LMScrPrv.bmp");
    job->settings = screenPreviewSettings(screenAreaSelector.width, screenAreaSelector.height);
    return startPreview(screenPreview, std::move(job), screenPreviewWorker);
}

int32_t renderCameraImage(CameraPathMap& map)
{
    cameraPicture.busy = 1;
    ViewSettings s = wholeMapSettings(map.width, map.height);
    char path[maxPathLength] = "";
    formPreviewPath(path, "LMCamImg.bmp");
    int32_t result = renderView(path, s, &cameraPicture.cancel);
    if (result != 0)
        loadViewImage("", map);
    else
        result = loadViewImage(path, map);
    clearViewMessage(map);
    cameraPicture.result = result;
    cameraPicture.busy = 0;
    return result;
}
