// The cloud layer of a render: the constants worked out once per render
// (exponent, opacity, drift of the random clouds) and the per-pixel
// whitening of the surface colour by the cloud map. The layer belongs to one
// render; the map bytes it points to stay owned by the render's open cloud
// map. Platform-independent.
//
// Use: setupCloudLayer before the pixel loop, attachCloudMap once the cloud
// map is open (no map, no clouds), then applyClouds for every Earth pixel.
#pragma once
#include <cstdint>
#include <vector>

#include "render/map_sampling.h"
#include "render/rgb24.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"

// The synthetic random clouds travel once around the Earth in this time.
constexpr int64_t cloudDriftPeriodSeconds = 2400000;

struct CloudLayer {
    double exponent = 1.0;         // the cloud value's gamma
    double opacity = 0.0;          // cloudOpacity / 100
    int32_t drift = 0;             // map pixels added to the column before sampling
    const uint8_t* map = nullptr;  // 1 byte a pixel, top row first; none without clouds
    int32_t mapWidth = 0;
    int32_t mapHeight = 0;
    bool filterOn = false;  // bilinear sampling, as for the other maps
    // (v / 255)^exponent x opacity for each cloud value v, worked out by
    // setupCloudLayer for the exponent and opacity it set; used only while
    // those are still the layer's.
    double opacityOf[256] = {};
    double tableExponent = -1.0, tableOpacity = -1.0;
    // What a channel c becomes under cloud value v, at v x 256 + c: made by
    // attachCloudMap with opacityOf, read under the same condition.
    std::vector<uint8_t> whitened;
};

// The exponent of the cloud value: 100 / (density + 100.001) for a density
// up to 0, else 1 / (1 + density / 20); twice that for satellite clouds.
double cloudExponent(int32_t cloudType, int32_t cloudDensity);

// The horizontal offset of the random synthetic clouds at a moment (seconds
// since 1970): a full turn round the map every cloudDriftPeriodSeconds; 0 for
// downloaded or satellite clouds.
int32_t cloudDrift(const Preferences& prefs, int32_t mapWidth, int64_t nowSeconds);

// Fills the constants of the layer from the render's settings and the
// current time; leaves it without a map.
void setupCloudLayer(CloudLayer& layer, const ViewSettings& settings, const Preferences& prefs, int64_t nowSeconds,
                     bool filterOn);

// Gives the layer the cloud map's bytes; a map smaller than mapWidth x
// mapHeight bytes is not used (no clouds) rather than read past its end.
// With a map, the whitening of every channel by every cloud value is
// tabled (without the memory for it, it is computed).
void attachCloudMap(CloudLayer& layer, const uint8_t* data, uint64_t size);

// Whitens the surface colour by the cloud at map position (mapX, mapY) and
// returns the cloud's opacity there, 0 where there is no cloud or no map.
double applyClouds(const CloudLayer& layer, double mapX, double mapY, Rgb24& color);

// The cloud map's column position for a map position: shifted by the drift
// and brought back into the map.
double cloudX(const CloudLayer& layer, double mapX);
// applyClouds at a cloud map place found beforehand (mapColumnOf(cloudX),
// mapRowOf(mapY)), the same whitening.
double applyCloudsAt(const CloudLayer& layer, MapIndex column, MapIndex row, Rgb24& color);
