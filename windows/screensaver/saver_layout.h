// Where the screen-saver picture goes: the monitors as the module keeps them
// (shifted so that the virtual screen starts at 0, 0), the choice between
// stretching, tiling and fitting each monitor, and the fit of the picture
// into one monitor with black bars. Platform-independent arithmetic; the
// Win32 module draws what it gives.
#pragma once
#include <cstdint>

constexpr int32_t maxSaverMonitors = 256;

struct SaverRect {
    int32_t left, top, right, bottom;
};

struct MonitorList {
    SaverRect monitors[maxSaverMonitors];
    int32_t count;       // valid rectangles; at least 1 after finishMonitorList
    int32_t originLeft;  // smallest left and top seen, starting at 0
    int32_t originTop;
};

// Empties the list and sets the origin to 0, 0.
void beginMonitorList(MonitorList* list);
// Stores one monitor rectangle in screen coordinates and lowers the origin.
// False once the list is full: the enumeration should stop.
bool addMonitor(MonitorList* list, SaverRect monitor);
// Shifts every rectangle by minus the origin; with none stored, the desktop
// rectangle becomes the only monitor.
void finishMonitorList(MonitorList* list, SaverRect desktop);

enum class SaverPaintMode {
    stretchWhole,    // a small window (the preview): the whole picture into the whole client area
    tileUnscaled,    // one monitor, or a picture of the client's size: copied unscaled, repeated
    fitEachMonitor,  // several monitors: the whole picture into each, with black bars
};

SaverPaintMode chooseSaverPaintMode(int32_t clientWidth, int32_t clientHeight, int32_t imageWidth, int32_t imageHeight,
                                    int32_t monitorCount);

// The picture fitted into one monitor at its own aspect ratio: the rectangle
// it is stretched into and up to two black bars (above and below, or left
// and right) that fill the rest.
struct SaverFit {
    SaverRect image;
    SaverRect bars[2];
    int32_t barCount;
};

SaverFit fitImageToMonitor(SaverRect monitor, int32_t imageWidth, int32_t imageHeight);
