// The camera-path map of camera_path_map.h: waypoints drawn over the map
// picture, their hit test and dragging. Win32 only.
#include "windows/ui/camera_path_map.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "settings/view_settings.h"
#include "windows/ui/program_messages.h"

namespace {

// Draws the waypoints of a record over an image view's picture and lets the mouse move them,
// converting linearly between angles in radians and pixels. CameraPathMapProc routes painting to
// drawOverlay and mouse messages to the drag handlers: a press sets dragIndex, each move writes
// the new place straight into the record and tells the parent, and release ends the drag. Drawing,
// hit test and repaint share path and selectedIndex.
constexpr double pi = 3.14159265358979323846;
// Compared with a strict less-than, so a dot is hit up to 4 pixels from its centre.
constexpr int dotGrip = 5;

// The points in use; a damaged record's count never reaches past the array.
int pointCount(const CameraPathMap& map)
{
    // Without a record the count is 0, which also stops drawing, hit test and dragging before they
    // touch path.
    if (!map.path)
        return 0;
    return std::min<int>(map.path->cameraPointCount, maxCameraPoints);
}

POINT pixelOf(const CameraPathMap& map, int index)
{
    const CameraPoint& point = map.path->cameraPoints[index];
    return cameraPointPixel(map, point.latitude, point.longitude);
}

RECT dotBox(POINT at)
{
    // GDI leaves out the right and bottom edge, so +6 centres an 11 pixel box: x = 100 covers 95
    // to 105.
    return {at.x - 5, at.y - 5, at.x + 6, at.y + 6};
}

HPEN linePen(const CameraPathMap& map, int index)
{
    // The pen belongs to the line that ends at this waypoint; selection wins over the red of a
    // non-zero minutes value.
    if (index == map.selectedIndex)
        return map.greenPen;
    return map.path->cameraPoints[index].minutes != 0 ? map.redPen : map.bluePen;
}

void drawOverlay(ImageView& view, HDC dc)
{
    CameraPathMap& map = static_cast<CameraPathMap&>(view);
    int count = pointCount(map);
    HGDIOBJ oldPen = SelectObject(dc, map.blackPen);
    HGDIOBJ oldBrush = SelectObject(dc, map.redBrush);
    POINT previous = {};
    for (int i = 0; i < count; ++i) {
        POINT at = pixelOf(map, i);
        // The line comes before its own dot, so the dot covers the line's end.
        if (i > 0) {
            SelectObject(dc, linePen(map, i));
            MoveToEx(dc, previous.x, previous.y, nullptr);
            LineTo(dc, at.x, at.y);
        }
        SelectObject(dc, map.blackPen);
        SelectObject(dc, i == map.selectedIndex ? map.greenBrush : map.redBrush);
        RECT box = dotBox(at);
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        previous = at;
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void onMouseMove(CameraPathMap& map, int px, int py)
{
    if (map.dragIndex < 0 || map.dragIndex >= pointCount(map))
        return;
    // Under capture the pointer can be outside the window; clamping keeps the angles within the
    // map's edges.
    px = std::clamp(px, 0, map.width);
    py = std::clamp(py, 0, map.height);
    CameraPoint& point = map.path->cameraPoints[map.dragIndex];
    pixelToCameraPlace(map, px, py, &point.latitude, &point.longitude);
    repaintCameraPoint(map, false);
    notifyParent(map, 0);
}

void onButtonDown(CameraPathMap& map, int px, int py)
{
    // Capture keeps moves and the release coming when the pointer leaves the window.
    SetCapture(map.window);
    map.dragIndex = hitTestCameraPoint(map, px, py);
    if (map.dragIndex < 0)
        return;
    // Selected before the move, because the partial repaint follows selectedIndex, not dragIndex.
    map.selectedIndex = map.dragIndex;
    onMouseMove(map, px, py);
}

void onButtonUp(CameraPathMap& map)
{
    map.dragIndex = -1;
    if (GetCapture() == map.window)
        ReleaseCapture();
}

}  // namespace

int32_t createCameraPathMap(ViewSettings* path, HWND dialog, const RECT& area, CameraPathMap& map)
{
    map.path = path;
    map.dragIndex = -1;
    return createImageView(map, cameraPathMapId, area, dialog, CameraPathMapProc) != 0 ? 1 : 0;
}

POINT cameraPointPixel(const CameraPathMap& map, double latitude, double longitude)
{
    // On a 512 by 256 map longitude 0 gives x = 256 and latitude pi/4 gives y = 64; fractions are
    // cut off.
    return {static_cast<LONG>((longitude + pi) * map.width / (2 * pi)),
            static_cast<LONG>((latitude - pi / 2) * map.height / -pi)};
}

void pixelToCameraPlace(const CameraPathMap& map, int32_t x, int32_t y, double* latitudeOut, double* longitudeOut)
{
    *longitudeOut = x * 2 * pi / map.width - pi;
    *latitudeOut = pi / 2 - y * pi / map.height;
}

int32_t hitTestCameraPoint(const CameraPathMap& map, int32_t px, int32_t py)
{
    // Backwards, because later dots are drawn over earlier ones and the topmost should win.
    for (int i = pointCount(map) - 1; i >= 0; --i) {
        POINT at = pixelOf(map, i);
        if (std::abs(at.x - px) < dotGrip && std::abs(at.y - py) < dotGrip)
            return i;
    }
    return -1;
}

void repaintCameraPoint(CameraPathMap& map, bool full)
{
    if (!map.window)
        return;
    int count = pointCount(map);
    int selected = map.selectedIndex;
    if (full || selected < 0 || selected >= count) {
        InvalidateRect(map.window, nullptr, TRUE);
        return;
    }
    // A straight line stays inside the box around its two end dots, so joining the neighbours'
    // boxes covers both lines.
    RECT box = dotBox(pixelOf(map, selected));
    if (selected > 0) {
        RECT before = dotBox(pixelOf(map, selected - 1));
        UnionRect(&box, &box, &before);
    }
    if (selected + 1 < count) {
        RECT after = dotBox(pixelOf(map, selected + 1));
        UnionRect(&box, &box, &after);
    }
    RECT both;
    // The previous box is included to wipe the dot and lines from their old place; only the new
    // box is remembered, so the area does not grow during a drag.
    UnionRect(&both, &box, &map.lastRepaint);
    InvalidateRect(map.window, &both, FALSE);
    map.lastRepaint = box;
}

LRESULT CALLBACK CameraPathMapProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CameraPathMap* map =
        static_cast<CameraPathMap*>(reinterpret_cast<ImageView*>(GetWindowLongPtrA(window, GWLP_USERDATA)));
    if (!map)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
        paintViewWindow(*map, window, message, wParam, drawOverlay);
        return 0;
    case WM_LBUTTONDOWN:
        onButtonDown(*map, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        // The signed macros matter under capture: -3 stays -3, where LOWORD would give 65533.
        onMouseMove(*map, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        onButtonUp(*map);
        return 0;
    case UM_IMAGESIZE:
        placeImageView(*map, LOWORD(wParam), HIWORD(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
