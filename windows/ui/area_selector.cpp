// The screen-area and viewpoint selectors of area_selector.h: hit test,
// pressing, dragging, painting and the partial repaints. Win32 only.
#include "windows/ui/area_selector.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "settings/view_settings.h"
#include "windows/ui/program_messages.h"

namespace {

// Turns mouse messages into a selection kept as fractions of the view, so that it does not depend
// on the view's size in pixels, and paints it over the image. A press stores the hit test in
// dragState and the distance to the grabbed feature in grabOffset; onMouseMove then resizes the
// frame, moves it, or moves the origin or the dot accordingly, until the release sets dragState
// back to -1. Each such step repaints the old and the new overlay together. The load and store
// functions copy the fractions from and to a settings record.
constexpr int edgeGrip = 4;          // pixels around an edge that grab it
constexpr double minimumSide = 0.1;  // the frame's least width and height, as fractions
constexpr int markerJump = 5;        // a press farther than this from the dot moves the dot to the pointer

// Within [low, high]; an empty range (a frame narrower than the least side
// from a damaged record) gives low, never undefined behaviour.
double keepWithin(double value, double low, double high)
{
    return std::max(low, std::min(value, high));
}

int pixelX(const AreaSelector& s, double fraction)
{
    // Cuts towards zero: 0.5 of 301 pixels is 150. A fraction of 1 gives the width itself, one
    // past the last pixel, which suits the excluded right side of a RECT.
    return static_cast<int>(fraction * s.width);
}
int pixelY(const AreaSelector& s, double fraction)
{
    return static_cast<int>(fraction * s.height);
}

RECT frameBox(const AreaSelector& s)
{
    return {pixelX(s, s.x0), pixelY(s, s.y0), pixelX(s, s.x1), pixelY(s, s.y1)};
}

RECT markerBox(const AreaSelector& s)
{
    int px = pixelX(s, s.x0), py = pixelY(s, s.y0);
    // The right and bottom sides of a RECT are excluded, so px = 100 gives 95 to 105, 11 pixels
    // with the point in the middle.
    return {px - 5, py - 5, px + 6, py + 6};
}

void drawOverlay(ImageView& view, HDC dc)
{
    AreaSelector& s = static_cast<AreaSelector&>(view);
    if (s.mode == selectScreenArea) {
        RECT frame = frameBox(s);
        // Draws only a border one pixel wide, so the preview inside the frame stays visible.
        FrameRect(dc, &frame, s.redBrush);
        if (s.originMode) {
            HGDIOBJ oldPen = SelectObject(dc, s.redPen);
            MoveToEx(dc, s.pressPoint.x, s.pressPoint.y, nullptr);
            LineTo(dc, s.pointer.x, s.pointer.y);
            SelectObject(dc, oldPen);
        }
        return;
    }
    RECT marker = markerBox(s);
    HGDIOBJ oldPen = SelectObject(dc, s.blackPen);
    HGDIOBJ oldBrush = SelectObject(dc, s.redBrush);
    Ellipse(dc, marker.left, marker.top, marker.right, marker.bottom);
    // The old objects go back into the device context so that the selector's brush and pen do not
    // stay selected in it.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

// What the overlay covers now, with a pixel to spare on every side.
RECT overlayBox(const AreaSelector& s)
{
    RECT box;
    if (s.mode == selectScreenArea) {
        box = frameBox(s);
        if (s.originMode) {
            // The pointer may be left of or above the press, hence the minima and maxima. Without
            // the + 1 a level or upright line would give an empty rectangle, which UnionRect
            // ignores.
            RECT line = {std::min(s.pressPoint.x, s.pointer.x), std::min(s.pressPoint.y, s.pointer.y),
                         std::max(s.pressPoint.x, s.pointer.x) + 1, std::max(s.pressPoint.y, s.pointer.y) + 1};
            UnionRect(&box, &box, &line);
        }
    } else {
        int px = pixelX(s, s.x0), py = pixelY(s, s.y0);
        box = {px - 5, py - 5, px + 7, py + 7};
    }
    InflateRect(&box, 1, 1);
    return box;
}

// The old and the new overlay are painted again; nothing stale stays.
void repaintOverlay(AreaSelector& s)
{
    RECT now = overlayBox(s);
    // Where the overlay was last painted is not known, so the whole view is painted.
    if (s.lastDrawn.left == -9999) {
        InvalidateRect(s.window, nullptr, FALSE);
    } else {
        RECT both;
        UnionRect(&both, &s.lastDrawn, &now);
        InvalidateRect(s.window, &both, FALSE);
    }
    s.lastDrawn = now;
}

// Keeps the distance between the pointer and what it grabbed, so that a press alone does not shift
// it. With the left edge at 100 and a press at 102 the offset is 2; a move to 152 then puts the
// edge at 150.
void setGrabOffset(AreaSelector& s, int px, int py)
{
    RECT frame = frameBox(s);
    int flags = s.dragState == outsideFrame ? (edgeLeft | edgeTop | edgeRight | edgeBottom) : s.dragState;
    s.grabOffset = {0, 0};
    if (flags & edgeLeft)
        s.grabOffset.x = px - frame.left;
    if (flags & edgeRight)
        s.grabOffset.x = px - frame.right;
    if (flags & edgeTop)
        s.grabOffset.y = py - frame.top;
    if (flags & edgeBottom)
        s.grabOffset.y = py - frame.bottom;
    // Any edge, or a press outside, is settled by now; what follows is for a press inside the
    // frame.
    if (s.dragState != 0)
        return;
    // The offset refers to the point that the move will set: the origin, or the frame's centre,
    // from which moveFrame works.
    if (s.originMode)
        s.grabOffset = {px - pixelX(s, s.originX), py - pixelY(s, s.originY)};
    else
        s.grabOffset = {px - pixelX(s, (s.x0 + s.x1) / 2), py - pixelY(s, (s.y0 + s.y1) / 2)};
}

void resizeFrame(AreaSelector& s, double gx, double gy)
{
    // The opposite edge stays put and limits the dragged one: with x1 at 0.5, a left edge pulled
    // to 0.7 stops at 0.4. A corner has two flags and so changes both directions.
    if (s.dragState & edgeLeft)
        s.x0 = keepWithin(gx / s.width, 0.0, s.x1 - minimumSide);
    if (s.dragState & edgeTop)
        s.y0 = keepWithin(gy / s.height, 0.0, s.y1 - minimumSide);
    if (s.dragState & edgeRight)
        s.x1 = keepWithin(gx / s.width, s.x0 + minimumSide, 1.0);
    if (s.dragState & edgeBottom)
        s.y1 = keepWithin(gy / s.height, s.y0 + minimumSide, 1.0);
}

void moveFrame(AreaSelector& s, double gx, double gy)
{
    // The half sides are taken before the frame moves, so that its size survives the stop at a
    // border. A frame 0.4 wide with its centre dragged to 0.1 would span -0.1 to 0.3 and becomes 0
    // to 0.4.
    double hw = (s.x1 - s.x0) / 2, hh = (s.y1 - s.y0) / 2;
    double cx = gx / s.width, cy = gy / s.height;
    s.x0 = cx - hw;
    s.x1 = cx + hw;
    s.y0 = cy - hh;
    s.y1 = cy + hh;
    if (s.x0 < 0) {
        s.x0 = 0;
        s.x1 = 2 * hw;
    }
    if (s.y0 < 0) {
        s.y0 = 0;
        s.y1 = 2 * hh;
    }
    if (s.x1 > 1) {
        s.x1 = 1;
        s.x0 = 1 - 2 * hw;
    }
    if (s.y1 > 1) {
        s.y1 = 1;
        s.y0 = 1 - 2 * hh;
    }
}

// The button state comes from the message itself: the logical left button
// (also with swapped buttons) at the moment of the message.
void onMouseMove(AreaSelector& s, WPARAM keys, int px, int py)
{
    // The divisions below need a view with a size.
    if (s.width <= 0 || s.height <= 0)
        return;
    // Without a drag, or after a press outside the frame, a move changes nothing in this mode. The
    // viewpoint mode looks at the button instead.
    if (s.mode == selectScreenArea && s.dragState < 0)
        return;
    // Signed, because a captured mouse also reports positions left of and above the view.
    int16_t gx = static_cast<int16_t>(px - s.grabOffset.x);
    int16_t gy = static_cast<int16_t>(py - s.grabOffset.y);
    s.pointer = {px, py};
    if (s.mode == selectScreenArea) {
        if (s.dragState > 0) {
            resizeFrame(s, gx, gy);
        } else if (s.originMode) {
            // Unlike the frame and the dot, the origin is not held within 0 to 1.
            s.originX = static_cast<double>(gx) / s.width;
            s.originY = static_cast<double>(gy) / s.height;
            notifyParent(s, 1);
        } else {
            moveFrame(s, gx, gy);
        }
    } else {
        if (!(keys & MK_LBUTTON))
            return;
        // The offset stays as the press set it, so this choice holds for the whole drag: near the
        // dot it follows at its distance, otherwise it sits under the pointer.
        if (std::abs(s.grabOffset.x) > markerJump || std::abs(s.grabOffset.y) > markerJump) {
            gx = static_cast<int16_t>(px);
            gy = static_cast<int16_t>(py);
        }
        s.x0 = keepWithin(static_cast<double>(gx) / s.width, 0.0, 1.0);
        s.y0 = keepWithin(static_cast<double>(gy) / s.height, 0.0, 1.0);
        // The hit test may have called this press outside the frame; for the dot it is a drag all
        // the same, and the test below must let it repaint.
        s.dragState = 0;
        notifyParent(s, 1);
    }
    if (s.dragState != -1)
        repaintOverlay(s);
}

void onButtonDown(AreaSelector& s, WPARAM keys, int px, int py)
{
    // A second press during a drag must not replace the hit flags and the offset.
    if (s.dragState >= 0)
        return;
    // With the capture, moves and the release arrive even when the pointer has left the window.
    SetCapture(s.window);
    SetFocus(s.window);
    s.dragState = hitTestFrame(s, px, py);
    // Ctrl counts only for a press inside the frame; on an edge it resizes as usual.
    s.originMode = s.dragState == 0 && (keys & MK_CONTROL) ? 1 : 0;
    s.pressPoint = {px, py};
    setGrabOffset(s, px, py);
    // Handles the press as a first move: a distant dot jumps at once, and pointer is set to the
    // press, so the origin line starts with no length.
    onMouseMove(s, keys, px, py);
}

void onButtonUp(AreaSelector& s)
{
    // Read before originMode is cleared, as the line must still be wiped out afterwards.
    bool lineShown = s.originMode != 0;
    s.dragState = -1;
    // Makes the first repaint of the next drag cover the whole view.
    s.lastDrawn = {-9999, 0, 0, 0};
    s.originMode = 0;
    if (GetCapture() == s.window)
        ReleaseCapture();
    if (lineShown)
        InvalidateRect(s.window, nullptr, FALSE);  // the origin line goes
    notifyParent(s, 0);
}

void onDoubleClick(AreaSelector& s)
{
    // The viewpoint has no reset; a double click leaves the dot where it is.
    if (s.mode != selectScreenArea)
        return;
    s.x0 = s.y0 = 0;
    s.x1 = s.y1 = 1;
    s.originX = s.originY = 0;
    InvalidateRect(s.window, nullptr, FALSE);
    notifyParent(s, 0);
}

LPCSTR cursorForHit(int32_t hit)
{
    // The hit is a sum of flags, so corners have cases of their own. Outside the frame, and for
    // sums such as left and right on a very narrow frame, the arrow remains.
    switch (hit) {
    case 0:
        return IDC_SIZEALL;
    case edgeLeft:
    case edgeRight:
        return IDC_SIZEWE;
    case edgeTop:
    case edgeBottom:
        return IDC_SIZENS;
    case edgeLeft | edgeTop:
    case edgeRight | edgeBottom:
        return IDC_SIZENWSE;
    case edgeTop | edgeRight:
    case edgeLeft | edgeBottom:
        return IDC_SIZENESW;
    default:
        return IDC_ARROW;
    }
}

void setCursor(AreaSelector& s)
{
    LPCSTR cursor = IDC_ARROW;
    if (s.mode == selectScreenArea) {
        // WM_SETCURSOR carries no position, so the pointer is asked for and converted to client
        // coordinates.
        POINT at;
        GetCursorPos(&at);
        ScreenToClient(s.window, &at);
        cursor = cursorForHit(hitTestFrame(s, at.x, at.y));
    }
    SetCursor(LoadCursorA(nullptr, cursor));
}

}  // namespace

// The outside test comes first, so that an edge is grabbed only along the frame and not on its
// extension. For a large frame with its left at 100 and a pointer at mid height, 90 is outside, 97
// to 103 give edgeLeft, and 120 gives 0. Near the top left corner both flags add up to 3.
int32_t hitTestFrame(const AreaSelector& s, int32_t px, int32_t py)
{
    RECT frame = frameBox(s);
    if (px < frame.left - edgeGrip || px > frame.right + edgeGrip || py < frame.top - edgeGrip ||
        py > frame.bottom + edgeGrip)
        return outsideFrame;
    int32_t flags = 0;
    if (std::abs(px - frame.left) < edgeGrip)
        flags |= edgeLeft;
    if (std::abs(py - frame.top) < edgeGrip)
        flags |= edgeTop;
    if (std::abs(px - frame.right) < edgeGrip)
        flags |= edgeRight;
    if (std::abs(py - frame.bottom) < edgeGrip)
        flags |= edgeBottom;
    return flags;
}

int32_t createAreaSelector(AreaSelector& selector, const RECT& area, int32_t mode, int32_t controlId, HWND parent)
{
    // On failure the selection fields are left untouched.
    if (createImageView(selector, controlId, area, parent, AreaSelectorProc) != 0)
        return 1;
    selector.mode = mode;
    selector.dragState = -1;
    selector.lastDrawn = {-9999, 0, 0, 0};
    selector.x0 = selector.y0 = mode == selectViewpoint ? 0.5 : 0.0;
    selector.x1 = selector.y1 = 1;
    selector.originX = selector.originY = 0;
    InvalidateRect(selector.window, nullptr, TRUE);
    return 0;
}

void loadScreenArea(AreaSelector& selector, const ViewSettings& settings)
{
    selector.x0 = settings.screenArea[0];
    selector.y0 = settings.screenArea[1];
    selector.x1 = settings.screenArea[2];
    selector.y1 = settings.screenArea[3];
    selector.originX = settings.originX;
    selector.originY = settings.originY;
    // The fields may be loaded before the window exists. The test matters because InvalidateRect
    // without a window repaints all windows of the desktop.
    if (selector.window)
        InvalidateRect(selector.window, nullptr, FALSE);
}

void storeScreenArea(const AreaSelector& selector, ViewSettings& settings)
{
    settings.screenArea[0] = selector.x0;
    settings.screenArea[1] = selector.y0;
    settings.screenArea[2] = selector.x1;
    settings.screenArea[3] = selector.y1;
    settings.originX = selector.originX;
    settings.originY = selector.originY;
}

void loadViewpoint(AreaSelector& selector, const ViewSettings& settings)
{
    selector.x0 = settings.viewpointX;
    selector.y0 = settings.viewpointY;
    // The far corner is not part of the viewpoint, but the hit test still reads it.
    selector.x1 = selector.y1 = 1;
    if (selector.window)
        InvalidateRect(selector.window, nullptr, FALSE);
}

void storeViewpoint(const AreaSelector& selector, ViewSettings& settings)
{
    settings.viewpointX = selector.x0;
    settings.viewpointY = selector.y0;
}

LRESULT CALLBACK AreaSelectorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The user data holds an ImageView pointer, so it is turned into that type first and only then
    // cast down to the selector. It is null for messages that come before it is set, and those get
    // the default handling.
    AreaSelector* selector =
        static_cast<AreaSelector*>(reinterpret_cast<ImageView*>(GetWindowLongPtrA(window, GWLP_USERDATA)));
    if (!selector)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
        paintViewWindow(*selector, window, message, wParam, drawOverlay);
        return 0;
    case WM_SETCURSOR:
        // Borders and other parts outside the client area keep the system's cursors.
        if (LOWORD(lParam) != HTCLIENT)
            break;
        setCursor(*selector);
        return TRUE;
    case WM_LBUTTONDOWN:
        onButtonDown(*selector, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(*selector, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        onButtonUp(*selector);
        return 0;
    case WM_LBUTTONDBLCLK:
        onDoubleClick(*selector);
        return 0;
    case UM_IMAGESIZE:
        placeImageView(*selector, LOWORD(wParam), HIWORD(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
