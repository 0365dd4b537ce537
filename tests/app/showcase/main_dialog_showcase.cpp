// The main dialog of the program with real maps, stepped through its views
// (both tabs, every view mode, map and globe, a dragged screen area) so that
// a person or a screenshot can look at each one. Not a test.
//
// usage: lumaterra_main_dialog_showcase PROGRAM-FOLDER DATA-FOLDER HANDSHAKE-FOLDER
//   For each view it writes HANDSHAKE-FOLDER\<n>-<name>.ready once the
//   previews are shown, and goes on when <n>.shot appears (at most 60 s).
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "base/data_folder.h"
#include "core/app_state.h"
#include "core/front_end_hooks.h"
#include "core/main_dialog.h"
#include "core/messages.h"
#include "core/render_slots.h"
#include "core/startup_jobs.h"
#include "platform/file_ops.h"
#include "render/random_table.h"
#include "render/render_job.h"
#include "resources/resource_ids.h"
#include "settings/preferences.h"
#include "settings/settings_files.h"
#include "settings/view_settings.h"
#include "ui/ui_classes.h"

namespace {

// Used as a path prefix; showView adds the backslash itself.
std::string handshake;
HWND dialog = nullptr;

// Keeps dispatching messages while it waits, so the dialog can paint and handle its timers. The
// unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
void waitFor(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        pumpMessages();
        Sleep(10);
    }
}

void waitForPreviews()
{
    // Gives a change just made time to start its preview; polled at once, both busy flags could
    // still be clear.
    waitFor(100);
    // Gives up after about 30 seconds (3000 waits of 10 ms) and goes on even if a preview is still
    // busy.
    for (int i = 0; i < 3000 && (mapPreview.busy || screenPreview.busy); i++)
        waitFor(10);
    waitFor(300);
}

// Tells the screenshot taker that the view is ready and waits for its shot.
void showView(int number, const char* name)
{
    waitForPreviews();
    // The ready file carries number and name but the answer only the number: view 2 writes
    // 2-screensaver.ready and waits for 2.shot.
    std::string ready = handshake + "\\" + std::to_string(number) + "-" + name + ".ready";
    std::string shot = handshake + "\\" + std::to_string(number) + ".shot";
    // The file stays empty, since its existence is the signal. If it cannot be created, the wait
    // for the shot still takes place.
    FILE* f = std::fopen(ready.c_str(), "w");
    if (f)
        std::fclose(f);
    // A shot file left in the folder from an earlier run ends this wait at once.
    for (int i = 0; i < 6000 && !fileExists(shot.c_str()); i++)
        waitFor(10);
}

void switchTab(int index)
{
    HWND tabs = GetDlgItem(dialog, IDC_MAIN_TABS);
    // Setting the tab by message sends no TCN_SELCHANGE, so the notification is built and sent by
    // hand below.
    TabCtrl_SetCurSel(tabs, index);
    NMHDR header = {tabs, IDC_MAIN_TABS, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(dialog, WM_NOTIFY, IDC_MAIN_TABS, reinterpret_cast<LPARAM>(&header));
}

void click(int id)
{
    SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0);
}

void selectProjection(int index)
{
    SendDlgItemMessageA(dialog, IDC_PROJECTION, CB_SETCURSEL, index, 0);
    // CB_SETCURSEL does not notify the parent either; without this message the dialog would not
    // learn of the new choice.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_PROJECTION, CBN_SELCHANGE), 0);
}

void dragScreenArea()
{
    HWND area = screenAreaSelector.window;
    int w = screenAreaSelector.width, h = screenAreaSelector.height;
    // Shrink the frame from its lower right corner, then move it up and left.
    SendMessageA(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(w - 1, h - 1));
    // Multiplying before dividing matters, as 6 / 10 alone is 0 in integers. For a 200 by 100
    // control the pointer goes from (199, 99) to (120, 60).
    SendMessageA(area, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(w * 6 / 10, h * 6 / 10));
    SendMessageA(area, WM_LBUTTONUP, 0, MAKELPARAM(w * 6 / 10, h * 6 / 10));
    SendMessageA(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(w * 3 / 10, h * 3 / 10));
    // In the same 200 by 100 control this second drag runs from (60, 30) to (90, 35).
    SendMessageA(area, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(w * 45 / 100, h * 35 / 100));
    SendMessageA(area, WM_LBUTTONUP, 0, MAKELPARAM(w * 45 / 100, h * 35 / 100));
}

// Starts from the program's own calls and replaces only those that request renders or check and
// apply the wallpaper and screen saver; the rest work as in the program.
MainDialogCalls quietCalls()
{
    MainDialogCalls calls = programMainDialogCalls();
    calls.requestRender = [](int32_t, int32_t, bool) { return 0; };
    calls.checkWallpaper = [] { return true; };
    calls.checkScreenSaver = [] { return true; };
    calls.applyWallpaper = [](int32_t) { return 0; };
    calls.applyScreenSaver = [](int32_t) {};
    return calls;
}

bool setUp(const char* programPath, const char* dataPath)
{
    if (!setProgramFolder(programPath) || !setDataFolder(dataPath))
        return false;
    programInstance = GetModuleHandleA(nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    initRandomTable();
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = 340;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
    metrics.lfMessageFont.lfWeight = FW_BOLD;
    boldDialogFont = CreateFontIndirectA(&metrics.lfMessageFont);
    registerUiClasses(boldDialogFont);
    if (extractAllMapsAtStartup() != 0 || prepareCloudMapsAtStartup() != 0)
        return false;
    screenWidth = 1280;
    screenHeight = 1024;
    setDesktopSize(screenWidth, screenHeight);
    // Needs the data folder set above, and must precede the tray icon change, which loading would
    // overwrite.
    loadSettings(programSettingsHooks());
    preferences.showTrayIcon = 0;
    // Installed before main creates the dialog, so the dialog never works with the unreplaced
    // calls.
    mainDialogCalls = quietCalls();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PROGRAM-FOLDER DATA-FOLDER HANDSHAKE-FOLDER\n", argv[0]);
        return 2;
    }
    handshake = argv[3];
    if (!setUp(argv[1], argv[2])) {
        std::fprintf(stderr, "the folders or the maps could not be prepared\n");
        return 1;
    }
    dialog = createMainDialog();
    if (!dialog)
        return 1;
    // Stops the dialog's main timer so that its periodic work does not run between the views.
    KillTimer(dialog, mainTimerId);
    ShowWindow(dialog, SW_SHOWNORMAL);
    showView(1, "wallpaper");
    switchTab(1);
    showView(2, "screensaver");
    switchTab(0);
    click(IDC_VIEW_FROM_SUN);
    showView(3, "from-sun");
    click(IDC_VIEW_CAMERA_PATH);
    showView(4, "camera-path");
    click(IDC_VIEW_RANDOM);
    showView(5, "random");
    // Back to the selected area, so the projection views and the drag below do not start from the
    // random mode.
    click(IDC_VIEW_SELECTED_AREA);
    selectProjection(projectionMap);
    showView(6, "map");
    selectProjection(projectionGlobe);
    showView(7, "globe");
    dragScreenArea();
    showView(8, "dragged");
    DestroyWindow(dialog);
    // A preview may still be rendering after its window is gone; it gets time to finish before the
    // process ends.
    waitForPreviews();
    return 0;
}
