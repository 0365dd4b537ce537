// The decoders behind the image codec interface (image_codec.h), one per
// format, all working on an encoded buffer in memory, and the row helpers
// they share. Internal to the kit: callers hold the kit's lock. Platform-
// independent.
#pragma once
#include "mapdata/image_codec.h"

#include <cstddef>
#include <cstdint>

// The largest side and the largest pixel buffer the kit allocates; anything
// larger is refused as damaged or absurd rather than tried.
constexpr int64_t kitMaxSide = 32768;
constexpr int64_t kitMaxPixelBytes = int64_t(1) << 30;

// kitOk when an image of that size and depth may be allocated, else kitTooLarge.
int32_t checkImageSize(int64_t width, int64_t height, int32_t bitsPerPixel);
// Bytes in one bitmap row of that width and depth, padded to 4 bytes.
int64_t bitmapRowBytes(int64_t width, int32_t bitsPerPixel);
// The row that is row y counted from the top (rows are stored bottom-up).
uint8_t* imageRowFromTop(KitImage& image, int32_t y);
// True when the image is allocated with this size.
bool imageHasSize(const KitImage& image, int32_t width, int32_t height);

// Stores count palette indices into row y (from the top) of the image,
// starting at column firstColumn, in the image's depth: indices as they are
// for 8 bits, packed for 1 bit (false when an index is above 1), colours of
// the palette for 24 bits. The caller keeps the range inside the image.
bool storeIndexedRow(KitImage& image, int32_t y, int32_t firstColumn, const uint8_t* indices, int32_t count,
                     const KitPaletteEntry* palette);
// Copies a palette of count entries (at most 256) into an indexed image; a
// 24-bit image keeps none.
void setImagePalette(KitImage& image, const KitPaletteEntry* palette, int32_t count);
// An 8-bit image's palette as the grey ramp 0..255.
void setGreyPalette(KitImage& image);

int32_t bmpInfo(const uint8_t* data, size_t size, KitImageInfo* infoOut);
int32_t bmpDecode(const uint8_t* data, size_t size, KitImage& image);
int32_t jpegInfo(const uint8_t* data, size_t size, KitImageInfo* infoOut);
int32_t jpegDecode(const uint8_t* data, size_t size, KitImage& image);
int32_t pngInfo(const uint8_t* data, size_t size, KitImageInfo* infoOut);
int32_t pngDecode(const uint8_t* data, size_t size, KitImage& image);
int32_t gifInfo(const uint8_t* data, size_t size, KitImageInfo* infoOut);
int32_t gifDecode(const uint8_t* data, size_t size, KitImage& image);
