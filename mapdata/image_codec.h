// The image codec interface: JPEG, PNG, GIF and BMP images decoded into
// bottom-up device-independent bitmap rows, on libjpeg-turbo, libpng and
// giflib plus a small BMP reader of our own. Platform-independent.
//
// Use: kitImageInfo, kitAllocateImage with that size and depth, kitLoadImage
// (or a from-memory loader), then read pixels; kitReleaseImage frees it on
// every path (loadImageFile does all of this for a file). Every operation
// returns 0 on success; damaged or truncated input gives a non-zero code and
// never reads or writes outside a buffer. The decoders are serialised inside
// the kit, so several threads may load images at once.
#pragma once
#include <cstddef>
#include <cstdint>

enum ImageFormat { imageBmp, imageJpeg, imageGif, imagePng };

// The kit's result codes.
enum KitResult : int32_t {
    kitOk = 0,
    kitBadArgument = 1,    // no path, a path under 3 characters, no buffer
    kitCannotRead = 2,     // the file cannot be opened or read
    kitNotThisFormat = 3,  // the header is not one of this format
    kitUnsupported = 4,    // a variant the kit does not decode (compression, depth, colour model)
    kitTooLarge = 5,       // width or height zero, negative or beyond the kit's limits
    kitNoMemory = 6,
    kitWrongImage = 7,  // the image is not allocated with the encoded size and a depth it can take
    kitDamaged = 8,     // damaged or truncated data
};

// One colour-table entry as a bitmap file stores it: blue, green, red, unused.
struct KitPaletteEntry {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t unused;
};

struct KitImageInfo {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;  // 1, 8 or 24
};

struct KitImage {
    uint8_t* pixels = nullptr;          // rows bottom-up, bytesPerRow apart; 24-bit pixels blue, green, red
    int32_t lastColumn = -1;            // width - 1
    int32_t lastRow = -1;               // height - 1
    int32_t bytesPerRow = 0;            // padded to 4 bytes
    KitPaletteEntry palette[256] = {};  // 1- and 8-bit images; entries past paletteSize are black
    int32_t paletteSize = 0;
    int32_t width = 0;  // the bitmap header's width, height and depth
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
};

// Width, height and the depth an image of the file is allocated with: BMP its
// own depth, JPEG 24, PNG 8 for grey and palette images and 24 for colour,
// GIF 1 for a two-colour table, else 8. A GIF is as large as its logical
// screen; its first picture is decoded.
int32_t kitImageInfo(const char* path, ImageFormat format, KitImageInfo* infoOut);
// The same for an encoded buffer (a JPEG or PNG in memory).
int32_t kitImageInfoMemory(const uint8_t* data, size_t size, ImageFormat format, KitImageInfo* infoOut);
// An empty (zeroed) image of that size and depth (1, 8 or 24); any earlier
// contents are released, also when the allocation fails.
int32_t kitAllocateImage(KitImage& image, int32_t width, int32_t height, int32_t bitsPerPixel);
// Decodes a file into an image allocated with its size. Any depth the
// information gives works; other depths work where no colour is lost
// (indexed into 24-bit, a two-colour image into 8-bit, grey into 8-bit).
int32_t kitLoadImage(const char* path, ImageFormat format, KitImage& image);
// Decodes an encoded buffer into an image allocated with the encoded size:
// JPEG as 24-bit colour (or 8-bit grey into an 8-bit image), PNG tiles as
// one byte a pixel (the sample as stored, with a grey ramp as palette) into
// an 8-bit image or as colour into a 24-bit image.
int32_t kitLoadJpegMemory(const uint8_t* data, size_t size, KitImage& image);
int32_t kitLoadPngMemory(const uint8_t* data, size_t size, KitImage& image);
// Frees the pixels and clears the descriptor; harmless on an empty image.
void kitReleaseImage(KitImage& image);
// red + 256 * green + 65536 * blue of the pixel at column x, row y (top row
// 0); indexed images give their palette entry's colour; negative outside the
// image or for an empty one.
int32_t kitPixelColor(const KitImage& image, int32_t x, int32_t y);

// Picks the format from the last three characters of the path ("JPG" JPEG,
// "GIF" GIF, else BMP, ignoring case), allocates and loads; on failure the
// image is released and the kit's code returned (1 for a path under 3 characters).
int32_t loadImageFile(const char* path, KitImage& image);
