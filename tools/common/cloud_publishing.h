// Preparing the two cloud data files that the download server serves, from
// a whole-Earth cloud density picture (one byte a pixel, 0 clear to 255
// overcast):
// - the synthetic data: a small palette GIF with the clouds in a Mollweide
//   ellipse on a plain background, and below it a legend band of grey steps
//   (dark to white, left to right) that ends on the left in a reddish mark;
// - the satellite data: a greyscale JPEG, scrambled byte by byte.
// Platform-independent.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/common/equirect_image.h"

// Encodes the synthetic cloud picture; 0 or the encoder's code.
int32_t buildSyntheticCloudData(const EquirectImage& density, std::vector<uint8_t>& gifOut);

// Encodes the scrambled satellite file at width x width/2; 0 or the encoder's code.
int32_t buildSatelliteCloudData(const EquirectImage& density, int32_t width, int32_t quality,
                                std::vector<uint8_t>& out);

// Loads a PNG picture's alpha channel (its luminance when it has none) as
// densities; 0, or 1 when the file cannot be read.
int32_t loadPngDensity(const char* path, EquirectImage& out);
