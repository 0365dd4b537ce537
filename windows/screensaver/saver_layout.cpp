// The screen-saver picture's layout over the monitors. Platform-independent;
// see windows/screensaver/saver_layout.h.
#include "windows/screensaver/saver_layout.h"

namespace {

constexpr int32_t previewMaxWidth = 640;
constexpr int32_t previewMaxHeight = 480;

int32_t widthOf(SaverRect r)
{
    return r.right - r.left;
}
int32_t heightOf(SaverRect r)
{
    return r.bottom - r.top;
}

}  // namespace

void beginMonitorList(MonitorList* list)
{
    list->count = 0;
    list->originLeft = 0;
    list->originTop = 0;
}

bool addMonitor(MonitorList* list, SaverRect monitor)
{
    // A full list is left untouched, origin included.
    if (list->count >= maxSaverMonitors)
        return false;
    list->monitors[list->count++] = monitor;
    if (monitor.left < list->originLeft)
        list->originLeft = monitor.left;
    if (monitor.top < list->originTop)
        list->originTop = monitor.top;
    // Already false when the last free slot is filled; storeMonitor passes the result on, which
    // ends the enumeration.
    return list->count < maxSaverMonitors;
}

void finishMonitorList(MonitorList* list, SaverRect desktop)
{
    // The origin is final only after the last addMonitor, so the shift waits until here. With
    // monitors starting at -1280 and 0, the origin is -1280 and they move to 0 and 1280.
    for (int32_t i = 0; i < list->count; ++i) {
        SaverRect& m = list->monitors[i];
        m.left -= list->originLeft;
        m.right -= list->originLeft;
        m.top -= list->originTop;
        m.bottom -= list->originTop;
    }
    // Tested after the loop, so the desktop rectangle is stored unshifted.
    if (list->count == 0) {
        list->monitors[0] = desktop;
        list->count = 1;
    }
}

SaverPaintMode chooseSaverPaintMode(int32_t clientWidth, int32_t clientHeight, int32_t imageWidth, int32_t imageHeight,
                                    int32_t monitorCount)
{
    // Both sides must be below the limits; a client of 640 by 400 goes on to the tests below.
    if (clientWidth < previewMaxWidth && clientHeight < previewMaxHeight)
        return SaverPaintMode::stretchWhole;
    if (monitorCount == 1 || (clientWidth == imageWidth && clientHeight == imageHeight))
        return SaverPaintMode::tileUnscaled;
    return SaverPaintMode::fitEachMonitor;
}

SaverFit fitImageToMonitor(SaverRect monitor, int32_t imageWidth, int32_t imageHeight)
{
    // The default is the whole monitor without bars, kept for empty sizes, equal ratios and bars
    // that would be under one pixel.
    SaverFit fit = {monitor, {}, 0};
    int32_t mw = widthOf(monitor), mh = heightOf(monitor);
    if (imageWidth <= 0 || imageHeight <= 0 || mw <= 0 || mh <= 0)
        return fit;
    double a = static_cast<double>(imageWidth) / imageHeight;
    double m = static_cast<double>(mw) / mh;
    // A wider picture gets bars above and below: 1600 by 800 on 1280 by 1024 has ratio 2, so
    // height 640, bars of 192 and picture rows 192 to 832.
    if (a > m) {
        int32_t height = static_cast<int32_t>(mw / a);
        int32_t bar = (mh - height) / 2;
        if (bar <= 0)
            return fit;
        fit.bars[0] = {monitor.left, monitor.top, monitor.right, monitor.top + bar};
        fit.bars[1] = {monitor.left, monitor.bottom - bar, monitor.right, monitor.bottom};
        // Measured from the bars rather than from the computed height, so an odd leftover pixel
        // goes to the picture and no gap remains.
        fit.image = {monitor.left, monitor.top + bar, monitor.right, monitor.bottom - bar};
        fit.barCount = 2;
    } else if (m > a) {
        // A narrower picture gets side bars: a square one on 1920 by 1080 is 1080 wide, with bars
        // of 420.
        int32_t width = static_cast<int32_t>(mh * a);
        int32_t bar = (mw - width) / 2;
        if (bar <= 0)
            return fit;
        fit.bars[0] = {monitor.left, monitor.top, monitor.left + bar, monitor.bottom};
        fit.bars[1] = {monitor.right - bar, monitor.top, monitor.right, monitor.bottom};
        fit.image = {monitor.left + bar, monitor.top, monitor.right - bar, monitor.bottom};
        fit.barCount = 2;
    }
    return fit;
}
