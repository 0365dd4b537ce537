// The background behind and around the Earth: the background colour, or a
// picture tiled over the whole output, optionally from a random offset, and
// for a preview repeated at the scale it has on the desktop. The layer and
// its image belong to one render. Platform-independent.
//
// Use: loadBackground before the pixel loop (a picture that cannot be loaded
// leaves the plain colour), backgroundColorAt for every pixel off the Earth,
// releaseBackground at the end of the render, on every path.
#pragma once
#include <cstdint>

#include "mapdata/image_codec.h"
#include "render/rgb24.h"
#include "settings/view_settings.h"

struct BackgroundOffset {
    int32_t x;
    int32_t y;
};

// Where the picture's tiling is scaled to: the desktop size for a preview
// render, the output size otherwise (no scaling).
struct BackgroundScale {
    int32_t desktopWidth;
    int32_t desktopHeight;
    int32_t outputWidth;
    int32_t outputHeight;
};

struct BackgroundLayer {
    Rgb24 color = {0, 0, 0};
    bool hasImage = false;
    KitImage image;
    BackgroundOffset offset = {0, 0};
    bool scaled = false;  // a preview: tiles at the desktop's scale
    BackgroundScale scale = {0, 0, 0, 0};
};

// A random starting point in a picture of the given size, from the shared
// random table at the current time plus its cursor; moves the cursor on.
BackgroundOffset randomBackgroundOffset(int32_t imageWidth, int32_t imageHeight, int64_t nowSeconds);

// The picture's column and row for an output pixel: (column + offset) and
// (row + offset), for a preview first scaled from the output to the desktop,
// each wrapped round the picture's size.
BackgroundOffset backgroundImagePosition(const BackgroundLayer& layer, int32_t imageWidth, int32_t imageHeight,
                                         int32_t column, int32_t row);

// Takes the colour from the settings and, when the background and its
// picture are enabled, loads the picture (and its random offset if asked).
// isPreview scales the tiling to the desktop size given.
void loadBackground(BackgroundLayer& layer, const ViewSettings& settings, bool isPreview, int32_t desktopWidth,
                    int32_t desktopHeight, int64_t nowSeconds);

// The colour of the output pixel (column, row; row 0 at the top).
Rgb24 backgroundColorAt(const BackgroundLayer& layer, int32_t column, int32_t row);

void releaseBackground(BackgroundLayer& layer);
