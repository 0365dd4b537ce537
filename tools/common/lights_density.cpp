// Urban values from a night-lights picture, derived from the renderer's own
// threshold so that the built-in settings draw every light the picture has.
// Implements tools/common/lights_density.h. Platform-independent.
#include "tools/common/lights_density.h"

#include <algorithm>
#include <cmath>

#include "render/surface_shading.h"
#include "settings/view_settings.h"

namespace {

// Where the mapping is measured: a plain of the surface map (dark green and
// brown) at full night, halfway into the Earth's shadow.
constexpr Rgb24 referenceLand = {60, 70, 40};
constexpr DayNightTerms referenceNight = {-0.5, -1.0 / 3, 0.0};

int luminanceOf(Rgb24 c)
{
    return (2 * c.red + 5 * c.green + c.blue) / 8;
}

// How much brighter the reference land renders with this urban value than
// without, at the built-in settings.
int renderedLightOf(const ShadingConstants& constants, int urban)
{
    SurfaceSample lit = {referenceLand, urban, 0.0}, unlit = {referenceLand, 0, 0.0};
    return luminanceOf(nightColorOf(constants, lit, referenceNight)) -
           luminanceOf(nightColorOf(constants, unlit, referenceNight));
}

// The source pixels a map pixel stands for along one axis: the one under its
// centre and every one whose centre lies in its footprint, so that each
// source pixel is counted in at least one map pixel and in none beyond it.
void sourceSpan(int32_t mapIndex, double scale, int32_t* firstOut, int32_t* lastOut)
{
    int32_t centre = static_cast<int32_t>((mapIndex + 0.5) * scale);
    int32_t first = static_cast<int32_t>(std::ceil(mapIndex * scale - 0.5));
    int32_t last = static_cast<int32_t>(std::ceil((mapIndex + 1) * scale - 0.5)) - 1;
    *firstOut = std::min(centre, first);
    *lastOut = std::max(centre, last);
}

// The brightest source pixel each map pixel stands for; columns wrap around
// in longitude, rows stop at the poles.
EquirectImage peakResample(const EquirectImage& grey, int32_t width, int32_t height)
{
    EquirectImage out;
    out.width = width;
    out.height = height;
    out.bytesPerPixel = 1;
    out.pixels.resize(static_cast<size_t>(width) * height);
    double sx = static_cast<double>(grey.width) / width, sy = static_cast<double>(grey.height) / height;
    for (int32_t y = 0; y < height; y++) {
        int32_t top, bottom;
        sourceSpan(y, sy, &top, &bottom);
        top = std::max(top, 0);
        bottom = std::min(bottom, grey.height - 1);
        for (int32_t x = 0; x < width; x++) {
            int32_t left, right;
            sourceSpan(x, sx, &left, &right);
            uint8_t peak = 0;
            for (int32_t sourceY = top; sourceY <= bottom; sourceY++) {
                const uint8_t* row = &grey.pixels[static_cast<size_t>(sourceY) * grey.width];
                for (int32_t sourceX = left; sourceX <= right; sourceX++)
                    peak = std::max(peak, row[(sourceX + grey.width) % grey.width]);
            }
            out.pixels[static_cast<size_t>(y) * width + x] = peak;
        }
    }
    return out;
}

}  // namespace

std::array<uint8_t, 256> urbanValuesOfLights()
{
    ShadingConstants constants = makeShadingConstants(wallpaperDefaults(), SubsolarPoint{});
    int threshold = constants.thrNight;
    std::array<uint8_t, 256> values = {};
    int urban = threshold + 1;
    for (int light = 0; light < 256; light++) {
        if (light <= lightsNoiseFloor) {
            values[light] = static_cast<uint8_t>(light * threshold / lightsNoiseFloor);
            continue;
        }
        while (urban < 255 && renderedLightOf(constants, urban) < light)
            urban++;
        values[light] = static_cast<uint8_t>(urban);
    }
    return values;
}

EquirectImage lightsDensityOf(const EquirectImage& colour, int32_t width, int32_t height)
{
    EquirectImage light = luminanceOf(colour);
    EquirectImage map = resampleEquirect(light, width, height);
    EquirectImage peak = peakResample(light, width, height);
    std::array<uint8_t, 256> urbanOf = urbanValuesOfLights();
    for (size_t i = 0; i < map.pixels.size(); i++) {
        int value = map.pixels[i];
        if (peak.pixels[i] > lightsNoiseFloor && value <= lightsNoiseFloor)
            value = lightsNoiseFloor + 1;
        map.pixels[i] = urbanOf[value];
    }
    return map;
}
