// The image workers and requestRender (windows/core/render_slots.h). Win32 only:
// the workers are C-runtime threads, lowered to idle priority when the
// lowThreadPriority preference is set.
#include "windows/core/render_slots.h"

#include <windows.h>
#include <process.h>

#include "platform/clock.h"
#include "render/image_render.h"
#include "render/render_job.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"
#include "windows/core/app_state.h"
#include "windows/core/messages.h"
#include "windows/desktop/desktop_integration.h"

RenderSlot renderSlots[2];
std::atomic<int32_t> firstSlot{0};
std::atomic<uint8_t> wallpaperReady{0};
PreviewWorker mapPreview;
PreviewWorker screenPreview;
PreviewWorker cameraPicture;

namespace {

constexpr int maxWaits = 100;
constexpr DWORD waitMilliseconds = 50;

// Renders the picture of slot s from the copy of its live record that the
// main thread took for it.
unsigned __stdcall imageWorker(void* argument)
{
    int32_t s = static_cast<int32_t>(reinterpret_cast<intptr_t>(argument));
    RenderSlot& slot = renderSlots[s];
    ViewSettings& copy = slot.settings;
    int32_t result = 0;
    if (copy.updateEnabled) {
        const char* path = s == wallpaperCopy ? wallpaperImagePath : screenSaverImagePath;
        result = prepareImageRender(copy, slot.screenWidth, slot.screenHeight, slot.inputs.preferences,
                                    slot.inputs.nowSeconds);
        if (result == 0)
            result = renderViewWith(path, copy, slot.inputs, &slot.cancel);
        if (result == 0 && !slot.cancel && s == wallpaperCopy)
            wallpaperReady = 1;
    }
    slot.result = result;
    slot.finished++;
    slot.busy = 0;
    return 0;
}

// Takes what the worker of slot s renders from the live record, the
// preferences and the clock; the interval counts from the start of a render.
void takeRenderCopy(int32_t s)
{
    RenderSlot& slot = renderSlots[s];
    slot.inputs = renderInputsNow();
    viewCopies[s].lastRenderTime = slot.inputs.nowSeconds;
    slot.settings = viewCopies[s];
    slot.screenWidth = screenWidth;
    slot.screenHeight = screenHeight;
}

// Starts the worker of slot s; false when no thread could be made.
bool startImageWorker(int32_t s)
{
    uintptr_t thread = _beginthreadex(nullptr, 0, imageWorker, reinterpret_cast<void*>(static_cast<intptr_t>(s)),
                                      CREATE_SUSPENDED, nullptr);
    if (thread == 0)
        return false;
    HANDLE handle = reinterpret_cast<HANDLE>(thread);
    if (preferences.lowThreadPriority)
        SetThreadPriority(handle, THREAD_PRIORITY_IDLE);
    ResumeThread(handle);
    CloseHandle(handle);
    return true;
}

void markPending(int32_t which)
{
    if (which == 0 || which == 2)
        renderSlots[0].pending = 1;
    if (which == 1 || which == 2)
        renderSlots[1].pending = 1;
}

// Stops the running renders and marks them pending again, so that they start anew.
void cancelRunningRenders()
{
    int waits = 0;
    for (RenderSlot& slot : renderSlots) {
        while (slot.busy && waits < maxWaits) {
            slot.cancel = 1;
            slot.pending = 1;
            pumpMessages();
            Sleep(waitMilliseconds);
            waits++;
        }
    }
}

}  // namespace

int32_t requestRender(int32_t which, int32_t first, bool cancelRunning)
{
    markPending(which);
    firstSlot = first > 1 ? 0 : first;
    if (cancelRunning)
        cancelRunningRenders();
    if (renderSlots[0].busy || renderSlots[1].busy)
        return 0;
    const int32_t order[2] = {firstSlot == 1 ? 1 : 0, firstSlot == 1 ? 0 : 1};
    for (int32_t s : order) {
        RenderSlot& slot = renderSlots[s];
        if (!slot.pending || slot.busy)
            continue;
        slot.pending = 0;
        slot.cancel = 0;
        slot.busy = 1;
        // Cleared before the worker exists: a worker that ends at once
        // (a missing map) must not have its code wiped by its starter.
        slot.result = 0;
        takeRenderCopy(s);
        if (!startImageWorker(s)) {
            slot.busy = 0;
            slot.result = renderThreadNotStarted;
            return renderThreadNotStarted;
        }
        return 0;
    }
    return 0;
}

bool anyRenderBusy()
{
    return renderSlots[0].busy || renderSlots[1].busy || mapPreview.busy || screenPreview.busy;
}

void cancelAllRenders()
{
    renderSlots[0].cancel = 1;
    renderSlots[1].cancel = 1;
    mapPreview.cancel = 1;
    screenPreview.cancel = 1;
}
