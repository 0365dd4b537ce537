// Reading pixels at fractional or out-of-range positions: sampleMap reads a
// working map (mapped bytes, top row first, 1 or 3 bytes a pixel) as the
// nearest pixel or bilinearly; readClampedPixel reads a 24-bit bitmap with
// its coordinates held inside the picture. Pure functions over mapped bytes,
// safe on any number of threads. Platform-independent.
#pragma once
#include <cstdint>

// Writes bytesPerPixel (1 or 3) channel values of the map at (x, y) into out,
// in stored order (blue, green, red for 3). Nearest: the pixel at
// (trunc(x), trunc(y)). Bilinear (filterOn): the four pixels around, the
// right neighbour of the last column being column 0 and the lower neighbour
// of the last row row 0, each blend truncated. A column outside the map wraps
// around it (mapWidth is column 0) and a row is held to 0..mapHeight - 1, so
// no position reads outside the map. An empty map gives zeros.
void sampleMap(const uint8_t* map, int bytesPerPixel, int32_t mapWidth, int32_t mapHeight, double x, double y,
               bool filterOn, uint8_t* out);

// sampleMap in two steps, for views that share a column or a row between
// many pixels: where a position falls (its pixel and the fraction toward the
// next one), then the sample at those places. The map must not be empty.
struct MapIndex {
    int32_t index;
    double fraction;  // the weight of the next pixel in a bilinear blend
};
MapIndex mapColumnOf(double x, int32_t mapWidth);
MapIndex mapRowOf(double y, int32_t mapHeight);
void sampleBilinearAt(const uint8_t* map, int bytesPerPixel, int32_t mapWidth, int32_t mapHeight, MapIndex column,
                      MapIndex row, uint8_t* out);
// Inline, so that the nearest pixel, which most renders read, costs a read.
inline void sampleMapAt(const uint8_t* map, int bytesPerPixel, int32_t mapWidth, int32_t mapHeight, MapIndex column,
                        MapIndex row, bool filterOn, uint8_t* out)
{
    if (filterOn) {
        sampleBilinearAt(map, bytesPerPixel, mapWidth, mapHeight, column, row, out);
        return;
    }
    const uint8_t* p = map + (static_cast<int64_t>(row.index) * mapWidth + column.index) * bytesPerPixel;
    for (int c = 0; c < bytesPerPixel; ++c)
        out[c] = p[c];
}

// Bytes of one row of a 24-bit bitmap, in 64 bits for any width: width * 3
// padded to a multiple of 4.
int64_t bitmapRowBytes(int32_t width);

// The three bytes (blue, green, red) of the pixel at column x and stored row
// y (bottom row 0) of a whole 24-bit bitmap file in memory (54 header bytes,
// then the rows), with x held to 0..width - 1 and y to 0..height - 1.
const uint8_t* readClampedPixel(const uint8_t* bitmap, int32_t x, int32_t y, int32_t width, int32_t height);
