// The screen-area selector (mode 0: a red frame over the screen preview,
// moved and resized with the mouse, the origin point moved with Ctrl) and the
// viewpoint selector (mode 1: a red dot over the map preview, dragged with
// the mouse), both on the image view. Win32 only.
//
// The parent reads and writes the selection fields directly and hears from
// the control by WM_COMMAND(controlId, lParam): lParam 1 while the origin
// (mode 0) or the viewpoint (mode 1) moves, 0 when the button is released or
// the frame is reset by a double click.
#pragma once
#include "windows/ui/image_view.h"

struct ViewSettings;

enum AreaSelectorMode : int32_t { selectScreenArea = 0, selectViewpoint = 1 };

// Hit flags of a pointer on the frame: near an edge within 4 pixels.
enum FrameEdge : int32_t { edgeLeft = 1, edgeTop = 2, edgeRight = 4, edgeBottom = 8, outsideFrame = -1 };

struct AreaSelector : ImageView {
    int32_t mode = selectScreenArea;
    RECT lastDrawn = {-9999, 0, 0, 0};  // what the overlay last covered; left -9999: nothing yet
    int32_t dragState = -1;             // -1 no mouse action, else the hit flags of the press (0 inside)
    POINT pressPoint = {};
    POINT grabOffset = {};  // pointer minus the grabbed feature
    POINT pointer = {};
    uint8_t originMode = 0;                 // Ctrl-dragging the origin point
    double x0 = 0, y0 = 0, x1 = 1, y1 = 1;  // the frame as fractions; mode 1: (x0, y0) is the point
    double originX = 0, originY = 0;
};

// createImageView with the procedure AreaSelectorProc, then the mode and the
// initial frame (0, 0, 1, 1) or point (0.5, 0.5), origin (0, 0). 0 or 1.
int32_t createAreaSelector(AreaSelector& selector, const RECT& area, int32_t mode, int32_t controlId, HWND parent);

// The hit test of a pointer in client coordinates: the sum of the edge flags,
// 0 inside the frame, -1 (outsideFrame) outside it.
int32_t hitTestFrame(const AreaSelector& selector, int32_t px, int32_t py);

// Between the control and a view settings record: the screen area and the
// origin (mode 0), the viewpoint (mode 1). Loading repaints.
void loadScreenArea(AreaSelector& selector, const ViewSettings& settings);
void storeScreenArea(const AreaSelector& selector, ViewSettings& settings);
void loadViewpoint(AreaSelector& selector, const ViewSettings& settings);
void storeViewpoint(const AreaSelector& selector, ViewSettings& settings);

LRESULT CALLBACK AreaSelectorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
