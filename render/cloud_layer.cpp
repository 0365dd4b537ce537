// Cloud constants and the per-pixel cloud whitening. Platform-independent.
#include "render/cloud_layer.h"

#include <cmath>
#include <new>

#include "render/map_sampling.h"

// Turns cloud settings into per-render constants, then blends surface colours toward white by the
// cloud map's byte at each pixel. setupCloudLayer resets the layer and tables the opacity of each
// byte value; attachCloudMap must follow it, since the reset drops the map. applyClouds finds the
// map place and hands it to applyCloudsAt, which reads the whitening table when there is one and
// otherwise computes the blend. An exponent below 1 thickens thin cloud: density 20 gives 0.5, so
// a value of 0.25 becomes 0.5.
double cloudExponent(int32_t cloudType, int32_t cloudDensity)
{
    double exponent = cloudDensity <= 0 ? 100.0 / (cloudDensity + 100.001) : 1.0 / (1.0 + cloudDensity / 20.0);
    return cloudType == 1 ? 2.0 * exponent : exponent;
}

int32_t cloudDrift(const Preferences& prefs, int32_t mapWidth, int64_t nowSeconds)
{
    if (prefs.cloudDataMode != 0 || prefs.cloudType != 0 || mapWidth <= 0)
        return 0;
    int64_t phase = nowSeconds % cloudDriftPeriodSeconds;
    if (phase < 0)
        phase += cloudDriftPeriodSeconds;
    // Phase 0 gives a turn of exactly 1, which the modulo below brings back to column 0. The drift
    // shrinks as time passes: a quarter period in, a map 3600 wide gives 2700.
    double turn = static_cast<double>(cloudDriftPeriodSeconds - phase) / cloudDriftPeriodSeconds;
    return static_cast<int32_t>(static_cast<int64_t>(turn * mapWidth) % mapWidth);
}

void setupCloudLayer(CloudLayer& layer, const ViewSettings& settings, const Preferences& prefs, int64_t nowSeconds,
                     bool filterOn)
{
    layer = CloudLayer{};
    layer.exponent = cloudExponent(prefs.cloudType, settings.cloudDensity);
    layer.opacity = settings.cloudOpacity / 100.0;
    layer.drift = cloudDrift(prefs, settings.mapWidth, nowSeconds);
    layer.mapWidth = settings.mapWidth;
    layer.mapHeight = settings.mapHeight;
    layer.filterOn = filterOn;
    // The power of each byte value once, rather than once a pixel.
    for (int v = 1; v < 256; v++)
        layer.opacityOf[v] = std::pow(v / 255.0, layer.exponent) * layer.opacity;
    layer.tableExponent = layer.exponent;
    layer.tableOpacity = layer.opacity;
}

namespace {

uint8_t whiten(uint8_t channel, double opacity)
{
    // Opacity 0.5 takes channel 100 to 177.5, stored as 177.
    double whitened = channel + (255 - channel) * opacity;
    // Above full opacity (a record out of range) a channel would pass white.
    return static_cast<uint8_t>(whitened >= 255.0 ? 255 : static_cast<int>(whitened));
}

bool opacityTabled(const CloudLayer& layer)
{
    // Exact comparison works because setup copies these values; changing either afterwards makes
    // both tables stale.
    return layer.tableExponent == layer.exponent && layer.tableOpacity == layer.opacity;
}

void fillWhitened(CloudLayer& layer)
{
    try {
        layer.whitened.resize(256 * 256);
    } catch (const std::bad_alloc&) {
        // An empty table is the signal for applyCloudsAt to compute each pixel instead.
        layer.whitened.clear();
        return;
    }
    for (int v = 0; v < 256; v++)
        for (int c = 0; c < 256; c++)
            layer.whitened[v * 256 + c] = whiten(static_cast<uint8_t>(c), layer.opacityOf[v]);
}

}  // namespace

void attachCloudMap(CloudLayer& layer, const uint8_t* data, uint64_t size)
{
    // The sign checks must come first: a negative size cast to unsigned would become huge.
    bool fits = layer.mapWidth > 0 && layer.mapHeight > 0 &&
                size >= static_cast<uint64_t>(layer.mapWidth) * static_cast<uint64_t>(layer.mapHeight);
    layer.map = fits ? data : nullptr;
    // The table depends on opacity, not on the map's bytes, so attaching another map reuses it.
    if (layer.map != nullptr && opacityTabled(layer) && layer.whitened.empty())
        fillWhitened(layer);
}

double cloudX(const CloudLayer& layer, double mapX)
{
    double x = mapX + layer.drift;
    if (x >= layer.mapWidth)
        x = std::fmod(x, static_cast<double>(layer.mapWidth));
    return x;
}

double applyClouds(const CloudLayer& layer, double mapX, double mapY, Rgb24& color)
{
    if (layer.map == nullptr)
        return 0.0;
    return applyCloudsAt(layer, mapColumnOf(cloudX(layer, mapX), layer.mapWidth), mapRowOf(mapY, layer.mapHeight),
                         color);
}

double applyCloudsAt(const CloudLayer& layer, MapIndex column, MapIndex row, Rgb24& color)
{
    if (layer.map == nullptr)
        return 0.0;
    uint8_t value;
    sampleMapAt(layer.map, 1, layer.mapWidth, layer.mapHeight, column, row, layer.filterOn, &value);
    if (value == 0)
        return 0.0;
    bool tabled = opacityTabled(layer);
    if (tabled && !layer.whitened.empty()) {
        // This row is the table's 256 entries for one cloud value, and hides the map row
        // parameter.
        const uint8_t* row = &layer.whitened[value * 256];
        color = Rgb24{row[color.red], row[color.green], row[color.blue]};
        return layer.opacityOf[value];
    }
    double a = tabled ? layer.opacityOf[value] : std::pow(value / 255.0, layer.exponent) * layer.opacity;
    color.red = whiten(color.red, a);
    color.green = whiten(color.green, a);
    color.blue = whiten(color.blue, a);
    return a;
}
