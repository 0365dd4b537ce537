// Cloud maps for every map width: map 1 ("Clouds1-<width>.map") drawn from
// the synthetic base map as clusters of soft particles, and map 2
// ("Clouds2-<width>.map") the unscrambled satellite photo resampled to the
// width. Both are written whole into a temporary file and copied over the
// old map, so a render never sees half a map. Platform-independent.
#pragma once
#include <cstdint>

// Result codes besides those of the synthetic transformation.
constexpr int32_t cloudSourceNotRead = 12;
constexpr int32_t cloudPhotoNotDecoded = 13;
constexpr int32_t cloudParticlesNotAllocated = 14;

struct CloudParticle {
    float offsetX;
    float offsetY;
    float radius;  // 0 ends a pixel's list
    float intensity;
};

constexpr int32_t particleSlots = 27;

// Expands one row of base-map densities (width + 2 bytes: the row with its
// last pixel before it and its first pixel after it) into 27 particle slots
// a pixel, drawing from the shared random table. `scale` is the target width
// over the base width.
void expandParticleRow(const uint8_t* paddedRow, int32_t width, double scale, CloudParticle* slots);

int32_t generateCloudMap1(int32_t width, bool transformFirst);
// The same with the clock given (seconds since 1970), which moves the cursor
// to where the particles start drawing.
int32_t generateCloudMap1At(int32_t width, bool transformFirst, int64_t nowSeconds);
int32_t generateCloudMap2(int32_t width);
