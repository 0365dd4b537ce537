// The test dialog with realistic content (rendered previews in the image
// views, a screen area, a viewpoint, the built-in camera path, the map and
// preset lists, the hyperlink), left open for a while so that a person or a
// screenshot can look at it. Not a test.
//
// usage: lumaterra_ui_showcase SECONDS PROGRAM-FOLDER PICTURE-FOLDER [edit|drag]
//   PICTURE-FOLDER holds LMScrPrv.bmp, LMMapPrv.bmp and LMCamImg.bmp; the
//   sizes the previews should have are printed first.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/data_folder.h"
#include "settings/presets.h"
#include "tests/test_folder.h"
#include "tests/windows/ui/test_dialog.h"
#include "tests/windows/ui/test_dialog_ids.h"
#include "windows/ui/file_lists.h"
#include "windows/ui/program_messages.h"

namespace {

// Radians per degree (pi / 180): multiplying turns degrees into radians, dividing goes back. The
// record's angles are in radians, so -12 * degree is about -0.209.
constexpr double degree = 0.017453292519943295;

// The edges of view.area are both inclusive, hence the + 1: left 10 and right 259 make a width of
// 250.
void printSize(const char* name, const ImageView& view)
{
    std::printf("%s %dx%d\n", name, static_cast<int>(view.area.right - view.area.left + 1),
                static_cast<int>(view.area.bottom - view.area.top + 1));
}

// The screen-area selector keeps the screen's shape, as in the main dialog.
void shrinkToScreenShape(AreaSelector& selector)
{
    int width = selector.area.right - selector.area.left + 1;
    int height = selector.area.bottom - selector.area.top + 1;
    // 1280 / 1024 is 5:4, and multiplying first keeps the integer division from losing the ratio.
    // A height of 200 gives 250; in an area 300 wide, left then moves in by 25 and right becomes
    // left + 249, which centres the frame.
    int fitted = height * 1280 / 1024;
    if (fitted < width) {
        selector.area.left += (width - fitted) / 2;
        selector.area.right = selector.area.left + fitted - 1;
    }
    placeImageView(selector, fitted, height);
}

// Adds one row per camera point in path order, so a row index is also an index into cameraPoints.
// The sign of an angle becomes its letter: a longitude of -122.4 degrees is written as 122.4 W.
void fillWaypointList(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_WAYPOINT_LIST);
    const ViewSettings& r = dialogState.record;
    for (int i = 0; i < r.cameraPointCount; ++i) {
        const CameraPoint& p = r.cameraPoints[i];
        char line[80];
        double lat = p.latitude / degree, lon = p.longitude / degree;
        std::snprintf(line, sizeof line, "%2d  %4.1f %c  %5.1f %c  %d", i + 1, lat < 0 ? -lat : lat,
                      lat < 0 ? 'S' : 'N', lon < 0 ? -lon : lon, lon < 0 ? 'W' : 'E', p.minutes);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
}

void openCellEdit(HWND dialog, int index)
{
    HWND list = GetDlgItem(dialog, IDC_WAYPOINT_LIST);
    RECT cell;
    SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&cell));
    // LB_GETTEXT takes no buffer size, so inPlaceEdit.text must have room for the whole row, up to
    // 79 characters and the terminating zero.
    SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(inPlaceEdit.text));
    beginInPlaceEdit(cell, dialog, inPlaceEdit, list);
}

// Coordinates are relative to the window's client area. SendMessageA returns only after the window
// has handled the message, so the steps of a drag stay in order.
void sendMouse(HWND window, UINT message, int x, int y, WPARAM keys)
{
    SendMessageA(window, message, keys, MAKELPARAM(x, y));
}

// The frame dragged to the right and down, then the origin held in a
// Ctrl-drag (its line shows), the viewpoint and a waypoint moved.
void dragControls()
{
    HWND area = screenSelector.window;
    // x0 to y1 are fractions of the selector's size. With x0 = 0.12, x1 = 0.68 and a width of 250,
    // the centre is at pixel 100.
    int cx = static_cast<int>((screenSelector.x0 + screenSelector.x1) / 2 * screenSelector.width);
    int cy = static_cast<int>((screenSelector.y0 + screenSelector.y1) / 2 * screenSelector.height);
    sendMouse(area, WM_LBUTTONDOWN, cx, cy, MK_LBUTTON);
    sendMouse(area, WM_MOUSEMOVE, cx + 20, cy - 10, MK_LBUTTON);
    sendMouse(area, WM_LBUTTONUP, cx + 20, cy - 10, 0);
    // This press starts where the first drag let go. No button-up follows, which leaves the drag
    // in progress while the window is shown.
    sendMouse(area, WM_LBUTTONDOWN, cx + 20, cy - 10, MK_LBUTTON | MK_CONTROL);
    sendMouse(area, WM_MOUSEMOVE, cx + 45, cy + 20, MK_LBUTTON | MK_CONTROL);
    sendMouse(viewpointSelector.window, WM_LBUTTONDOWN, 40, 70, MK_LBUTTON);
    sendMouse(viewpointSelector.window, WM_LBUTTONUP, 40, 70, 0);
    // The dot's pixel is worked out from the stored position, so the press lands on the waypoint.
    // The path must have at least 14 points.
    POINT dot = cameraPointPixel(cameraMap, dialogState.record.cameraPoints[13].latitude,
                                 dialogState.record.cameraPoints[13].longitude);
    sendMouse(cameraMap.window, WM_LBUTTONDOWN, dot.x, dot.y, MK_LBUTTON);
    sendMouse(cameraMap.window, WM_MOUSEMOVE, dot.x + 10, dot.y + 30, MK_LBUTTON);
    sendMouse(cameraMap.window, WM_LBUTTONUP, dot.x + 10, dot.y + 30, 0);
}

// Handles messages while waiting, so the window keeps painting and reacting. With 0 seconds it
// returns almost at once.
void runFor(int seconds)
{
    DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    while (GetTickCount() < end) {
        pumpMessages();
        Sleep(20);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: lumaterra_ui_showcase SECONDS PROGRAM-FOLDER PICTURE-FOLDER [edit]\n");
        return 2;
    }
    // The built-in presets and paths are written to this test folder, not to the picture folder.
    // The data folder has to be set before they are written, and they must exist before
    // loadCameraPath asks for one by name.
    TestFolder data;
    setProgramFolder(argv[2]);
    setDataFolder(data.root().c_str());
    writeBuiltInPresets();
    writeBuiltInCameraPaths();

    dialogState.record = wallpaperDefaults();
    ViewSettings& r = dialogState.record;
    double area[4] = {0.12, 0.18, 0.68, 0.86};
    std::memcpy(r.screenArea, area, sizeof area);
    r.viewpointX = 0.53;
    r.viewpointY = 0.3;
    r.updateMinutes = 10;
    r.sunViewLatitudeOffset = -12 * degree;
    r.sunViewLongitudeOffset = 35 * degree;
    loadCameraPath("Around the World in 80 Minutes", r);
    dialogState.colorA = RGB(0, 0, 48);
    dialogState.colorB = RGB(255, 196, 0);

    HWND dialog = openTestDialog();
    if (!dialog)
        return 1;
    // Done before the sizes are printed, so that the size given for LMScrPrv is the fitted one.
    shrinkToScreenShape(screenSelector);
    printSize("LMScrPrv", screenSelector);
    printSize("LMMapPrv", viewpointSelector);
    printSize("LMCamImg", cameraMap);
    // Output to a pipe is buffered; without the flush a script would see the sizes only when the
    // program ends.
    std::fflush(stdout);
    std::string pictures = argv[3];
    loadViewImage((pictures + "\\LMScrPrv.bmp").c_str(), screenSelector);
    loadViewImage((pictures + "\\LMMapPrv.bmp").c_str(), viewpointSelector);
    loadViewImage((pictures + "\\LMCamImg.bmp").c_str(), cameraMap);
    fillMapList(dialog);
    SendDlgItemMessageA(dialog, IDC_MAP_LIST, CB_SETCURSEL, 0, 0);
    fillFileList(GetDlgItem(dialog, IDC_PRESET_LIST), presetExtension);
    fillWaypointList(dialog);
    // LB_SETCURSEL sends the dialog no selection notification, so the map's index and the list's
    // row are set separately and must agree. Both count from 0: this is the row numbered 14.
    cameraMap.selectedIndex = 13;
    SendDlgItemMessageA(dialog, IDC_WAYPOINT_LIST, LB_SETCURSEL, 13, 0);
    SendMessageA(dialog, UM_LOAD, 0, 0);
    ShowWindow(dialog, SW_SHOW);
    SetWindowPos(dialog, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
    if (argc > 4 && std::strcmp(argv[4], "edit") == 0)
        openCellEdit(dialog, 12);
    if (argc > 4 && std::strcmp(argv[4], "drag") == 0)
        dragControls();
    runFor(std::atoi(argv[1]));
    closeTestDialog(dialog);
    return 0;
}
