// Writing map containers: a whole-Earth picture of W x W/2 pixels (W a
// multiple of 1080, so that the height is a multiple of the 540-pixel tile)
// cut into 540 x 540 tiles, JPEG tiles for a surface colour map (kind 1) and
// one-byte grey PNG tiles for a city-lights map (kind 2), after a header
// chunk. Used by the map packer and by tests. Platform-independent.
#pragma once
#include <cstdint>
#include <vector>

// Encodes the container into `out`. Rows are top-down, width * bytesPerPixel
// bytes each (3: blue, green, red; 1: density). 0, 1 for bad arguments, or
// the encoder's code.
int32_t buildMapContainer(int32_t kind, const uint8_t* pixels, int32_t width, int32_t height, int32_t jpegQuality,
                          std::vector<uint8_t>& out);

// The same, written whole into a file; 0 or non-zero.
int32_t writeMapContainer(const char* path, int32_t kind, const uint8_t* pixels, int32_t width, int32_t height,
                          int32_t jpegQuality);
