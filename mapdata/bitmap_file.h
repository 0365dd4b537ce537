// The 24-bit bitmap file every rendered picture uses: a 14-byte file header
// "BM", a 40-byte information header, then rows of blue, green, red from the
// bottom of the picture upward, each padded to a multiple of 4 bytes.
// Platform-independent; the placeholder's drawing goes through
// platform/text_raster.h.
#pragma once
#include <cstdint>

struct MappedFile;

constexpr uint32_t bitmapFileHeaderBytes = 14;
constexpr uint32_t bitmapInfoHeaderBytes = 40;
constexpr uint32_t bitmapPixelsOffset = bitmapFileHeaderBytes + bitmapInfoHeaderBytes;  // 54

// Bytes per row: ((width x 24 + 31) / 32) x 4.
uint32_t bitmapStride(int32_t width);
// The file size of a width x height picture: 54 + height x stride.
uint64_t bitmapFileSize(int32_t width, int32_t height);
// The file offset of the pixel in column x of row y counted from the top.
uint64_t bitmapPixelOffset(int32_t width, int32_t height, int32_t x, int32_t y);

// A picture being made, handed from stage to stage (shading, smoothing,
// labels, encoding) without going through a file: the stored rows of a
// 24-bit bitmap, bottom row first, stride bytes apart, blue, green, red.
// The memory belongs to whoever made the view.
struct PictureView {
    uint8_t* rows;  // the first stored row (the bottom of the picture)
    int32_t width, height;
    uint32_t stride;
};

// The pixel in column x of row y counted from the top.
inline uint8_t* pictureAt(const PictureView& picture, int32_t x, int32_t y)
{
    return picture.rows + static_cast<uint64_t>(picture.height - 1 - y) * picture.stride + 3 * static_cast<uint64_t>(x);
}

// The 54 header bytes of a width x height bitmap file.
void fillBitmapHeaders(uint8_t* headers, int32_t width, int32_t height);

// Writes both headers from position 0 and leaves the position at 54.
// 0, or bitmapHeaderNotWritten when a header does not fit.
constexpr int32_t bitmapHeaderNotWritten = 41;
int32_t writeBitmapHeaders(MappedFile& file, int32_t width, int32_t height);

// Writes a width x height picture (the desktop's size) to path: black, with
// the product name "Lumaterra" in grey in the middle, in a serif face a
// twelfth of the height high. 0, or one of the failure codes below.
constexpr int32_t placeholderNoContext = 74;
constexpr int32_t placeholderNoBitmap = 75;
constexpr int32_t placeholderNotSelected = 76;  // the bitmap or the font
constexpr int32_t placeholderNotDrawn = 77;
constexpr int32_t placeholderNotOpened = 78;  // the file
constexpr int32_t placeholderNotWritten = 79;
int32_t writePlaceholderImage(const char* path, int32_t width, int32_t height);
