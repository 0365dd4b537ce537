// Whole-Earth pictures for the data tools: an equirectangular image loaded
// through the image codecs and resampled to a chosen size, as top-down rows
// of blue, green, red or of one density byte. Platform-independent.
#pragma once
#include <cstdint>
#include <vector>

struct EquirectImage {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;    // 3 (blue, green, red) or 1
    std::vector<uint8_t> pixels;  // top row first
};

// Loads a JPEG or BMP picture as 3 bytes a pixel; 0 or the codec's code.
int32_t loadEquirectImage(const char* path, EquirectImage& out);

// Bilinear resampling to width x height; columns wrap around in longitude,
// rows are held at the poles. Downscaling first averages boxes of source
// pixels so that fine detail does not alias.
EquirectImage resampleEquirect(const EquirectImage& source, int32_t width, int32_t height);

// One byte a pixel: the luminance (77 R + 150 G + 29 B) / 256.
EquirectImage luminanceOf(const EquirectImage& colour);
