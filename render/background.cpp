// Loading, sampling and releasing the background picture of a render,
// through the image codec interface. Platform-independent.
#include "render/background.h"

// Prepares a background layer from the settings and then answers colour queries pixel by pixel.
// The plain colour is set before any picture is tried, so every early return leaves a usable layer
// with hasImage false. Loading releases the previous picture first, and releaseBackground can be
// called repeatedly.
void loadBackground(BackgroundLayer& layer, const ViewSettings& settings, bool isPreview, int32_t desktopWidth,
                    int32_t desktopHeight, int64_t nowSeconds)
{
    releaseBackground(layer);
    layer.color = {colorRed(settings.backgroundColor), colorGreen(settings.backgroundColor),
                   colorBlue(settings.backgroundColor)};
    layer.offset = {0, 0};
    layer.scaled = isPreview;
    layer.scale = {desktopWidth, desktopHeight, settings.outputWidth, settings.outputHeight};
    if (!settings.backgroundEnabled || !settings.backgroundImageEnabled)
        return;
    // The extra byte ends the path with a zero even when the setting fills its whole array.
    char path[sizeof settings.backgroundImagePath + 1] = {};
    for (size_t i = 0; i < sizeof settings.backgroundImagePath && settings.backgroundImagePath[i] != 0; ++i)
        path[i] = settings.backgroundImagePath[i];
    if (loadImageFile(path, layer.image) != 0)
        return;
    // The image stores last indices, so its width is lastColumn + 1, and a negative index means no
    // pixels.
    if (layer.image.lastColumn < 0 || layer.image.lastRow < 0) {
        kitReleaseImage(layer.image);
        return;
    }
    layer.hasImage = true;
    if (settings.backgroundImageRandomPosition)
        layer.offset = randomBackgroundOffset(layer.image.lastColumn + 1, layer.image.lastRow + 1, nowSeconds);
}

Rgb24 backgroundColorAt(const BackgroundLayer& layer, int32_t column, int32_t row)
{
    if (!layer.hasImage)
        return layer.color;
    BackgroundOffset at =
        backgroundImagePosition(layer, layer.image.lastColumn + 1, layer.image.lastRow + 1, column, row);
    int32_t color = kitPixelColor(layer.image, at.x, at.y);
    // A negative value is no colour, so the plain background shows there.
    if (color < 0)
        return layer.color;
    // Red is in the low byte: 0x336699 gives red 0x99, green 0x66 and blue 0x33.
    return {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color >> 16)};
}

void releaseBackground(BackgroundLayer& layer)
{
    if (layer.hasImage || layer.image.pixels != nullptr)
        kitReleaseImage(layer.image);
    layer.hasImage = false;
}
