// Nearest and bilinear sampling of working maps, and clamped reads of
// bitmap pixels. Platform-independent.
#include "render/map_sampling.h"

#include <cmath>

namespace {}  // namespace

// The column of position x and its fraction: trunc(x) inside the map;
// outside it the position wraps around the map's width (x = mapWidth, the
// 180 E edge, is column 0).
MapIndex mapColumnOf(double x, int32_t mapWidth)
{
    if (!(x >= 0.0 && x < mapWidth)) {
        if (!std::isfinite(x))
            return {0, 0.0};
        x = std::fmod(x, static_cast<double>(mapWidth));
        if (x < 0.0)
            x += mapWidth;
        if (x >= mapWidth)
            x = 0.0;
    }
    int32_t column = static_cast<int32_t>(x);
    return {column, x - column};
}

// The row of position y and its fraction: trunc(y), held to the map (y =
// mapHeight, the South Pole, is the last row with no blend).
MapIndex mapRowOf(double y, int32_t mapHeight)
{
    if (y >= 0.0 && y < mapHeight) {
        int32_t row = static_cast<int32_t>(y);
        return {row, y - row};
    }
    return {y >= mapHeight ? mapHeight - 1 : 0, 0.0};
}

void sampleBilinearAt(const uint8_t* map, int bytesPerPixel, int32_t mapWidth, int32_t mapHeight, MapIndex column,
                      MapIndex row, uint8_t* out)
{
    const int64_t rowBytes = static_cast<int64_t>(mapWidth) * bytesPerPixel;
    const int32_t x0 = column.index, y0 = row.index;
    int32_t x1 = x0 + 1 == mapWidth ? 0 : x0 + 1;
    int32_t y1 = y0 + 1 == mapHeight ? 0 : y0 + 1;
    const double fx = column.fraction, fy = row.fraction;
    const uint8_t* p00 = map + y0 * rowBytes + static_cast<int64_t>(x0) * bytesPerPixel;
    const uint8_t* p10 = map + y0 * rowBytes + static_cast<int64_t>(x1) * bytesPerPixel;
    const uint8_t* p01 = map + y1 * rowBytes + static_cast<int64_t>(x0) * bytesPerPixel;
    const uint8_t* p11 = map + y1 * rowBytes + static_cast<int64_t>(x1) * bytesPerPixel;
    for (int c = 0; c < bytesPerPixel; ++c) {
        int top = static_cast<int>(p00[c] * (1.0 - fx) + p10[c] * fx);
        int bottom = static_cast<int>(p01[c] * (1.0 - fx) + p11[c] * fx);
        out[c] = static_cast<uint8_t>(static_cast<int>(top * (1.0 - fy) + bottom * fy));
    }
}

void sampleMap(const uint8_t* map, int bytesPerPixel, int32_t mapWidth, int32_t mapHeight, double x, double y,
               bool filterOn, uint8_t* out)
{
    if (map == nullptr || mapWidth <= 0 || mapHeight <= 0) {
        for (int c = 0; c < bytesPerPixel; ++c)
            out[c] = 0;
        return;
    }
    sampleMapAt(map, bytesPerPixel, mapWidth, mapHeight, mapColumnOf(x, mapWidth), mapRowOf(y, mapHeight), filterOn,
                out);
}

int64_t bitmapRowBytes(int32_t width)
{
    return (static_cast<int64_t>(width) * 24 + 31) / 32 * 4;
}

const uint8_t* readClampedPixel(const uint8_t* bitmap, int32_t x, int32_t y, int32_t width, int32_t height)
{
    x = x < 0 ? 0 : (x >= width ? width - 1 : x);
    y = y < 0 ? 0 : (y >= height ? height - 1 : y);
    return bitmap + 54 + y * bitmapRowBytes(width) + 3 * static_cast<int64_t>(x);
}
