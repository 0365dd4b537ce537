// The colours of city lights on the night side: 256 entries, a warm ramp from
// black through dim brown and orange to pale yellow-white, indexed by how
// bright a city is and how deep into the night it lies. Constant program data,
// shared read-only by every render. Platform-independent.
#pragma once
#include <array>

#include "render/rgb24.h"

constexpr int nightLightPaletteSize = 256;
extern const std::array<Rgb24, nightLightPaletteSize> nightLightPalette;
