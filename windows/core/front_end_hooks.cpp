// The Windows program's side of the engine's hooks (windows/core/front_end_hooks.h).
// Win32 only.
#include "windows/core/front_end_hooks.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "clouds/cloud_download.h"
#include "mapdata/map_container.h"
#include "mapdata/working_map_list.h"
#include "render/render_job.h"
#include "settings/settings_files.h"
#include "windows/core/app_state.h"
#include "windows/core/render_slots.h"
#include "windows/core/tray_icon.h"
#include "windows/desktop/desktop_integration.h"
#include "windows/resources/resource_ids.h"
#include "windows/ui/status_window.h"

namespace {

// The progress hook returns nothing, so the code that updateTrayIcon gives back is dropped.
void showRenderProgress(int32_t percent)
{
    updateTrayIcon(percent);
}

// With false for cancelRunning, a render under way is not asked to stop for the new one.
void renderCopyAgain(int32_t copy)
{
    requestRender(copy, 0, false);
}

bool statusPageOpen()
{
    return statusWindow.load() != nullptr;
}

// The handle is loaded once into a local, so that the null test and the call use the same value
// even if statusWindow changes in between.
void showStatusDirectly(const char* text)
{
    if (HWND window = statusWindow.load())
        SetDlgItemTextA(window, IDC_STATUS_TEXT, text);
}

// SendMessageA returns after the page has handled UM_LOAD, so a caller on another thread waits for
// it.
void refreshStatusPage()
{
    if (HWND window = statusWindow.load())
        SendMessageA(window, UM_LOAD, 0, 0);
}

int32_t startWithWindowsHook(bool enable)
{
    return setStartWithWindows(enable);
}

}  // namespace

void installFrontEndHooks()
{
    setRenderProgressDisplay(showRenderProgress);
    installStatusWindowDisplay();
    CloudDownloadHooks frontEnd;
    frontEnd.listMapNames = copyWorkingMapNames;
    frontEnd.requestRender = renderCopyAgain;
    frontEnd.statusPageOpen = statusPageOpen;
    frontEnd.showStatusDirectly = showStatusDirectly;
    frontEnd.refreshStatusPage = refreshStatusPage;
    setCloudDownloadHooks(frontEnd);
}

const SettingsHooks& programSettingsHooks()
{
    // Built by the lambda at the first call and then kept, so the reference stays valid until the
    // program ends.
    static SettingsHooks hooks = [] {
        SettingsHooks h;
        h.readWorkingMapSize = readWorkingMapSize;
        h.setStartWithWindows = startWithWindowsHook;
        return h;
    }();
    return hooks;
}
