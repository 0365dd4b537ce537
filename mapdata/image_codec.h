// The image codec interface: JPEG, PNG, GIF and BMP images decoded into
// bottom-up device-independent bitmap rows, on libjpeg-turbo, libpng and
// giflib plus a small BMP reader of our own. Platform-independent.
//
// Use: kitImageInfo, kitAllocateImage with that size and depth, kitLoadImage
// (or a from-memory loader), then read pixels; kitReleaseImage frees it on
// every path (loadImageFile does all of this for a file). Every operation
// returns 0 on success; damaged or truncated input gives a non-zero code and
// never reads or writes outside a buffer.
#pragma once
#include <cstddef>
#include <cstdint>

enum ImageFormat { imageBmp, imageJpeg, imageGif };

struct KitImageInfo {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;  // 1, 8 or 24
};

struct KitImage {
    uint8_t* pixels = nullptr;  // rows bottom-up, bytesPerRow apart; 24-bit pixels blue, green, red
    int32_t lastColumn = -1;    // width - 1
    int32_t lastRow = -1;       // height - 1
    int32_t bytesPerRow = 0;    // padded to 4 bytes
    uint32_t palette[256] = {};  // 1- and 8-bit images: red + 256 * green + 65536 * blue
    int32_t paletteSize = 0;
    int32_t width = 0;           // the bitmap header's width, height and depth
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
};

int32_t kitImageInfo(const char* path, ImageFormat format, KitImageInfo* infoOut);
// An empty (zeroed) image of that size and depth; any earlier contents are released.
int32_t kitAllocateImage(KitImage& image, int32_t width, int32_t height, int32_t bitsPerPixel);
// Decodes a file into an image allocated with its size and depth.
int32_t kitLoadImage(const char* path, ImageFormat format, KitImage& image);
// Decodes an encoded buffer into an image allocated with the encoded size:
// JPEG as 24-bit colour, PNG tiles as one byte a pixel (the sample as stored).
int32_t kitLoadJpegMemory(const uint8_t* data, size_t size, KitImage& image);
int32_t kitLoadPngMemory(const uint8_t* data, size_t size, KitImage& image);
void kitReleaseImage(KitImage& image);
// red + 256 * green + 65536 * blue of the pixel at column x, row y (top row
// 0); indexed images give their palette entry's colour; negative outside.
int32_t kitPixelColor(const KitImage& image, int32_t x, int32_t y);

// Picks the format from the last three characters of the path ("JPG" JPEG,
// "GIF" GIF, else BMP, ignoring case), allocates and loads; on failure the
// image is released and the kit's code returned (1 for a path under 3 characters).
int32_t loadImageFile(const char* path, KitImage& image);
