// The city-lights map from a night-lights picture: every light of the picture
// above its noise floor becomes an urban value that the renderer draws at the
// built-in "Density", with a palette index that rises with the light's
// brightness; fainter glimmers get values below the built-in threshold, so a
// higher "Density" brings them in. Platform-independent.
#pragma once
#include <array>
#include <cstdint>

#include "tools/common/equirect_image.h"

// Luminance at or below this is the picture's dark background and the
// compression noise around its lights, not a light.
constexpr int lightsNoiseFloor = 8;

// Urban value for each luminance 0..255 of the picture. A light above the
// noise floor gets the smallest urban value with which, at the built-in
// settings and full night, a plain of the surface map renders at least as many
// levels brighter than without lights as the light is bright in the picture
// (up to the brightest the palette gives): the lights stand out from the night
// land as they stand out from the picture's black. Luminance at or below the
// floor scales onto 0..threshold, drawn only when "Density" is raised.
std::array<uint8_t, 256> urbanValuesOfLights();

// The city-lights map of width x height pixels from a colour night picture of
// any size: its luminance resampled (bilinear, box-averaged when reducing),
// where a light of the picture is never lost by the resampling: a map pixel
// that covers a source pixel above the noise floor keeps at least the
// faintest light. One byte a pixel, top row first.
EquirectImage lightsDensityOf(const EquirectImage& colour, int32_t width, int32_t height);
