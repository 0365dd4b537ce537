// The camera-path map: a flat world map (west edge 180 W, north edge 90 N)
// with the waypoints of a camera path as dots joined by lines; the mouse
// selects a waypoint and drags it to a new place. Win32 only.
//
// The parent (the Camera path dialog) owns the record and reads and writes
// selectedIndex; every press on a waypoint and every move of it is told by
// WM_COMMAND(controlId, 0).
#pragma once
#include "windows/ui/image_view.h"

struct ViewSettings;

constexpr int32_t cameraPathMapId = 1125;

struct CameraPathMap : ImageView {
    int32_t dragIndex = -1;        // the waypoint being dragged, -1 none
    ViewSettings* path = nullptr;  // cameraPointCount and cameraPoints shown and edited
    RECT lastRepaint = {0, 0, 500, 500};
    int32_t selectedIndex = -1;  // -1 none
};

// Remembers the record and creates the view with id 1125 and the procedure
// CameraPathMapProc: 0, or 1 when the window cannot be created.
int32_t createCameraPathMap(ViewSettings* path, HWND dialog, const RECT& area, CameraPathMap& map);

// The pixel of a waypoint on the map, and the place of a pixel.
POINT cameraPointPixel(const CameraPathMap& map, double latitude, double longitude);
void pixelToCameraPlace(const CameraPathMap& map, int32_t x, int32_t y, double* latitudeOut, double* longitudeOut);

// The highest waypoint whose pixel lies less than 5 pixels from the pointer
// in both directions; -1 when none.
int32_t hitTestCameraPoint(const CameraPathMap& map, int32_t px, int32_t py);

// full: the whole window again; otherwise only the selected waypoint with its
// two lines and neighbours, and what the previous partial repaint covered.
void repaintCameraPoint(CameraPathMap& map, bool full);

LRESULT CALLBACK CameraPathMapProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
