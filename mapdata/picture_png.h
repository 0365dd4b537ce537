// A rendered picture written as a PNG: the rows of a picture in memory
// (mapdata/bitmap_file.h's PictureView, bottom-up, blue, green, red) encoded
// straight into a PNG file image, with the compression chosen for speed (the
// fastest deflate level, and the "sub" filter, which costs little and keeps
// smooth skies small), in bands on every core. Platform-independent, through
// zlib.
#pragma once
#include <cstdint>
#include <vector>

#include "mapdata/bitmap_file.h"

// Result codes of encodePicturePng.
constexpr int32_t pngPictureEmpty = 1;   // no pixels to encode
constexpr int32_t pngPictureFailed = 2;  // the library failed or memory ran out

// Fills out with the whole PNG file; 0, or one of the codes above (out empty).
int32_t encodePicturePng(const PictureView& picture, std::vector<uint8_t>& out);
