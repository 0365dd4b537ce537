// Image encoders beside the decoders: the pictures the command-line program
// writes (PNG, JPEG), the data tools' map tiles and cloud data (JPEG, grey
// PNG, palette GIF) and the tests' fixtures: rows in memory in, an encoded
// file image out.
// Rows are top-down, stride bytes apart; colour rows are blue, green, red.
// Each returns 0, or 1 for bad arguments, 2 when the library fails, 3 when
// memory runs out; on failure out is left empty. Platform-independent.
#pragma once
#include <cstdint>
#include <vector>

struct RgbColor {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// JPEG/JFIF at a quality of 1..100, from 3 bytes a pixel or 1 grey byte a pixel.
int32_t encodeJpegColor(const uint8_t* rows, int32_t width, int32_t height, int32_t stride, int32_t quality,
                        std::vector<uint8_t>& out);
int32_t encodeJpegGrey(const uint8_t* rows, int32_t width, int32_t height, int32_t stride, int32_t quality,
                       std::vector<uint8_t>& out);
// An 8-bit greyscale PNG, one byte a pixel.
int32_t encodePngGrey(const uint8_t* rows, int32_t width, int32_t height, int32_t stride, std::vector<uint8_t>& out);
// A 24-bit colour PNG from rows of blue, green, red.
int32_t encodePngColor(const uint8_t* rows, int32_t width, int32_t height, int32_t stride, std::vector<uint8_t>& out);
// A GIF of one picture with a colour table of paletteSize (1..256) entries
// (padded to a power of two); every index must be below paletteSize.
int32_t encodeGif(const uint8_t* rows, int32_t width, int32_t height, int32_t stride, const RgbColor* palette,
                  int32_t paletteSize, std::vector<uint8_t>& out);
