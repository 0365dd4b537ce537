// The city-lights palette, built at compile time: straight ramps between a
// few fixed colours, roughened by a small fixed pattern so that neighbouring
// entries are not perfectly regular (light from real towns is not).
// Implements render/night_light_palette.h. Platform-independent.
#include "render/night_light_palette.h"

namespace {

struct PaletteAnchor {
    int index;
    int red, green, blue;
};

// The colours the ramp must pass through exactly.
constexpr PaletteAnchor anchors[] = {
    {0, 0, 0, 0},        {1, 2, 16, 39},       {16, 29, 32, 60},     {64, 98, 64, 78},     {128, 167, 125, 91},
    {147, 255, 141, 71}, {192, 254, 140, 115}, {232, 255, 226, 200}, {255, 255, 254, 219},
};

// -2..2, repeating with a period that shares no factor with the channel offsets.
constexpr int roughness[7] = {0, 1, -1, 2, 0, -2, 1};

constexpr int clampChannel(int value)
{
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

constexpr int rampChannel(int from, int to, int step, int steps, int index, int channel)
{
    int straight = from + (to - from) * step / steps;
    return clampChannel(straight + roughness[(index * 3 + channel * 2) % 7]);
}

constexpr std::array<Rgb24, nightLightPaletteSize> buildPalette()
{
    std::array<Rgb24, nightLightPaletteSize> palette = {};
    constexpr int anchorCount = sizeof(anchors) / sizeof(anchors[0]);
    for (int a = 0; a + 1 < anchorCount; a++) {
        const PaletteAnchor& from = anchors[a];
        const PaletteAnchor& to = anchors[a + 1];
        int steps = to.index - from.index;
        for (int step = 0; step < steps; step++) {
            int i = from.index + step;
            if (step == 0) {
                palette[i] = Rgb24{static_cast<uint8_t>(from.red), static_cast<uint8_t>(from.green),
                                   static_cast<uint8_t>(from.blue)};
                continue;
            }
            palette[i] = Rgb24{static_cast<uint8_t>(rampChannel(from.red, to.red, step, steps, i, 0)),
                               static_cast<uint8_t>(rampChannel(from.green, to.green, step, steps, i, 1)),
                               static_cast<uint8_t>(rampChannel(from.blue, to.blue, step, steps, i, 2))};
        }
    }
    const PaletteAnchor& last = anchors[anchorCount - 1];
    palette[last.index] =
        Rgb24{static_cast<uint8_t>(last.red), static_cast<uint8_t>(last.green), static_cast<uint8_t>(last.blue)};
    return palette;
}

constexpr std::array<Rgb24, nightLightPaletteSize> builtPalette = buildPalette();

static_assert(builtPalette[0] == Rgb24{0, 0, 0});
static_assert(builtPalette[147] == Rgb24{255, 141, 71});
static_assert(builtPalette[255] == Rgb24{255, 254, 219});

}  // namespace

const std::array<Rgb24, nightLightPaletteSize> nightLightPalette = builtPalette;
