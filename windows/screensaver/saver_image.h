// The check of a loaded "LMScrsvr.bmp" before it is drawn: a Windows bitmap
// file whose headers, colour table and pixel rows all lie inside the bytes
// read, so that a half-written or foreign file is never read past its end.
// Platform-independent.
#pragma once
#include <cstddef>
#include <cstdint>

struct SaverImageInfo {
    int32_t width;         // pixels, > 0
    int32_t height;        // pixels as stored, negative for top-down rows
    uint32_t pixelOffset;  // offset of the pixel rows in the file
};

constexpr uint32_t bitmapFileHeaderSize = 14;  // the information header follows it

// True, with the picture's size and pixel offset, when the bytes hold an
// uncompressed bitmap (1, 4, 8, 16, 24 or 32 bits a pixel) that is complete.
bool readSaverImageInfo(const uint8_t* bytes, size_t size, SaverImageInfo* infoOut);
