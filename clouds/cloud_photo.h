// The satellite cloud data in its two forms, told apart by content: a plain
// equirectangular cloud image (JPEG or PNG, 2:1, at most 8192 wide; white is
// cloud, colour counts as its grey level, and an alpha channel as how much
// of that grey is there), or the scrambled greyscale JPEG of the download
// server. Both become an 8-bit grey image (a grey ramp as its palette).
// Platform-independent.
#pragma once
#include <cstddef>
#include <cstdint>

#include "mapdata/image_codec.h"

constexpr int32_t widestCloudPhoto = 8192;

// True when the bytes start as a JPEG or a PNG does.
bool isPlainCloudImage(const uint8_t* bytes, size_t size);

// Decodes the bytes of either form into image: 0, or cloudPhotoNotDecoded
// (cloud_maps.h) for anything else, a plain image of the wrong shape among
// it. The bytes may be changed (the scrambled form is unscrambled in place).
int32_t decodeCloudPhoto(uint8_t* bytes, size_t size, KitImage& image);

// True when a downloaded file is satellite cloud data (it decodes).
bool isSatelliteCloudData(const char* path);
// True when a downloaded file is synthetic cloud data (a GIF picture).
bool isSyntheticCloudData(const char* path);
