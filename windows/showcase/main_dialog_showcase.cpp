// The main dialog of the program with real maps, stepped through its views
// (both tabs, every view mode, map and globe, a dragged screen area) so that
// a person or a screenshot can look at each one. Not a test.
//
// usage: lumaterra_main_dialog_showcase PROGRAM-FOLDER DATA-FOLDER HANDSHAKE-FOLDER
//   For each view it writes HANDSHAKE-FOLDER\<n>-<name>.ready once the
//   previews are shown, and goes on when <n>.shot appears (at most 60 s).
#include "windows/showcase/showcase_program.h"

#include "windows/resources/resource_ids.h"

namespace {

std::string handshake;
HWND dialog = nullptr;

// Shows a view once its previews are done.
void showView(int number, const char* name)
{
    waitForPreviews(100);
    handOverForShot(handshake, number, name);
}

void switchTab(int index)
{
    HWND tabs = GetDlgItem(dialog, IDC_MAIN_TABS);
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
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_PROJECTION, CBN_SELCHANGE), 0);
}

void dragScreenArea()
{
    HWND area = screenAreaSelector.window;
    int w = screenAreaSelector.width, h = screenAreaSelector.height;
    // Shrink the frame from its lower right corner, then move it up and left.
    SendMessageA(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(w - 1, h - 1));
    SendMessageA(area, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(w * 6 / 10, h * 6 / 10));
    SendMessageA(area, WM_LBUTTONUP, 0, MAKELPARAM(w * 6 / 10, h * 6 / 10));
    SendMessageA(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(w * 3 / 10, h * 3 / 10));
    SendMessageA(area, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(w * 45 / 100, h * 35 / 100));
    SendMessageA(area, WM_LBUTTONUP, 0, MAKELPARAM(w * 45 / 100, h * 35 / 100));
}

}  // namespace

int main(int argc, char** argv)
{
    if (int failed = openShowcaseMainDialog(argc, argv, quietShowcaseHooks(), handshake, dialog))
        return failed;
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
    click(IDC_VIEW_SELECTED_AREA);
    selectProjection(projectionMap);
    showView(6, "map");
    selectProjection(projectionGlobe);
    showView(7, "globe");
    dragScreenArea();
    showView(8, "dragged");
    DestroyWindow(dialog);
    waitForPreviews(100);
    return 0;
}
