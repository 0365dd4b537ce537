// The 24-bit bitmap layout (mapdata/bitmap_file.h): stride, offsets, the two
// headers and the placeholder picture. Platform-independent.
#include "mapdata/bitmap_file.h"

#include "base/file_replace.h"
#include "base/folders.h"
#include "mapdata/mapped_file.h"
#include "platform/file_ops.h"
#include "platform/text_raster.h"

namespace {

// Computes where things lie in a 24-bit bitmap file, writes its headers and makes a placeholder
// picture with a line of text on black. Header numbers are stored byte by byte, lowest first, so
// the result does not depend on the machine's byte order. The size and offset functions both build
// on bitmapStride and must agree with the rows that are written. writePlaceholderImage draws in
// memory, writes headers and pixels to a temporary file, then moves that over the target.
void put16(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void put32(uint8_t* at, uint32_t value)
{
    put16(at, value);
    put16(at + 2, value >> 16);
}

constexpr uint32_t placeholderGrey = rasterRgb(144, 144, 144);
constexpr uint32_t black = rasterRgb(0, 0, 0);

}  // namespace

// Rounds the bits of a row up to whole 32-bit words: width 5 has 120 bits, which makes 4 words or
// 16 bytes, one of them padding. The 64-bit step keeps width * 24 from overflowing.
uint32_t bitmapStride(int32_t width)
{
    return static_cast<uint32_t>(((static_cast<int64_t>(width) * 24 + 31) / 32) * 4);
}

uint64_t bitmapFileSize(int32_t width, int32_t height)
{
    return bitmapPixelsOffset + static_cast<uint64_t>(height) * bitmapStride(width);
}

// The bottom row is stored first, so y is turned round: in a 5 x 2 picture the pixel x = 1, y = 0
// lies at 54 + 1 * 16 + 3 = 73. The arguments are not checked against the picture's size.
uint64_t bitmapPixelOffset(int32_t width, int32_t height, int32_t x, int32_t y)
{
    return bitmapPixelsOffset + static_cast<uint64_t>(height - 1 - y) * bitmapStride(width) +
           3 * static_cast<uint64_t>(x);
}

// The buffer must have room for bitmapPixelsOffset bytes; all of them are overwritten.
void fillBitmapHeaders(uint8_t* headers, int32_t width, int32_t height)
{
    uint8_t* fileHeader = headers;
    for (uint32_t i = 0; i < bitmapPixelsOffset; i++)
        headers[i] = 0;
    fileHeader[0] = 'B';
    fileHeader[1] = 'M';
    put32(fileHeader + 2, static_cast<uint32_t>(bitmapFileSize(width, height)));
    put32(fileHeader + 10, bitmapPixelsOffset);

    uint8_t* infoHeader = headers + bitmapFileHeaderBytes;
    put32(infoHeader + 0, bitmapInfoHeaderBytes);
    put32(infoHeader + 4, static_cast<uint32_t>(width));
    // A positive height tells readers that the rows run from the bottom up.
    put32(infoHeader + 8, static_cast<uint32_t>(height));
    put16(infoHeader + 12, 1);   // planes
    put16(infoHeader + 14, 24);  // bits per pixel; compression, sizes and colours stay 0
}

int32_t writeBitmapHeaders(MappedFile& file, int32_t width, int32_t height)
{
    uint8_t headers[bitmapPixelsOffset];
    fillBitmapHeaders(headers, width, height);
    file.position = 0;
    if (writeMapped(file, headers, sizeof headers) != 0)
        return bitmapHeaderNotWritten;
    return 0;
}

namespace {

int32_t writePlaceholderFile(const char* path, RasterSurface& surface, int32_t width, int32_t height)
{
    // The surface's rows are written as they lie in memory, so its stride has to equal
    // bitmapStride(width) for the file to match its headers.
    uint64_t pixelBytes = static_cast<uint64_t>(surface.stride) * static_cast<uint64_t>(height);
    MappedFile file;
    if (openMapped(file, path, mapForWriting, pixelBytes + bitmapPixelsOffset) != 0)
        return placeholderNotOpened;
    // The order matters: the headers leave the position at 54, where the pixels must begin.
    if (writeBitmapHeaders(file, width, height) != 0 || writeMapped(file, rasterPixels(surface), pixelBytes) != 0)
        return placeholderNotWritten;
    return 0;
}

}  // namespace

int32_t writePlaceholderImage(const char* path, int32_t width, int32_t height)
{
    RasterSurface surface;  // releases bitmap, font and context on every path
    if (!createRasterContext(surface))
        return placeholderNoContext;
    if (!createRasterBitmap(surface, width, height))
        return placeholderNoBitmap;
    // Whole-number division: a height of 1080 gives 90, which is then converted for this surface.
    int32_t characterHeight = rasterPointsToPixels(surface, height / 12);
    if (!selectRasterBitmap(surface) || !selectRasterFont(surface, "Times New Roman", characterHeight, 600))
        return placeholderNotSelected;
    RasterRect whole{0, 0, width, height};
    if (!fillRasterRect(surface, whole, black) || !setRasterTextColour(surface, placeholderGrey) ||
        !setRasterBackground(surface, black) ||
        !drawRasterText(surface, "Lumaterra", whole, rasterTextSingleLine | rasterTextVCentre | rasterTextCentre))
        return placeholderNotDrawn;

    // Written beside the picture and put in place whole, so that an older,
    // larger picture of the name leaves none of its bytes behind.
    char tempPath[maxPathLength];
    if (!nameTemporaryBeside(path, tempPath, sizeof tempPath))
        return placeholderNotOpened;
    int32_t code = writePlaceholderFile(tempPath, surface, width, height);
    // A file that was not written completely is not moved, so a picture already at the path stays
    // as it was. A failed move is reported with the same code as a failed opening.
    if (code == 0 && !moveOverWithRetries(tempPath, path))
        code = placeholderNotOpened;
    // Reached after failures too, so that a partly written temporary file is not left behind.
    deleteFile(tempPath);
    return code;
}
