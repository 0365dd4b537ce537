// Where a background picture's pixels fall on the output: the random offset
// and the tiling (with the preview's desktop scale). Pure arithmetic over the
// shared random table; platform-independent.
#include "render/background.h"

#include "render/random_table.h"

namespace {

int32_t wrapInto(int64_t value, int32_t size)
{
    int64_t wrapped = value % size;
    return static_cast<int32_t>(wrapped < 0 ? wrapped + size : wrapped);
}

int64_t scaleToDesktop(int64_t value, int32_t desktop, int32_t output)
{
    return output > 0 ? value * desktop / output : value;
}

}  // namespace

BackgroundOffset randomBackgroundOffset(int32_t imageWidth, int32_t imageHeight, int64_t nowSeconds)
{
    int32_t i = wrapRandomIndex(wrapRandomIndex(nowSeconds) + static_cast<int64_t>(currentRandomCursor()));
    BackgroundOffset offset;
    offset.x = static_cast<int32_t>((imageWidth - 1) * randomTable[i]);
    i = wrapRandomIndex(i + 1);
    setRandomCursor(i);
    offset.y = static_cast<int32_t>((imageHeight - 1) * randomTable[i]);
    return offset;
}

BackgroundOffset backgroundImagePosition(const BackgroundLayer& layer, int32_t imageWidth, int32_t imageHeight,
                                         int32_t column, int32_t row)
{
    int64_t x = static_cast<int64_t>(column) + layer.offset.x;
    int64_t y = static_cast<int64_t>(row) + layer.offset.y;
    if (layer.scaled) {
        x = scaleToDesktop(x, layer.scale.desktopWidth, layer.scale.outputWidth);
        y = scaleToDesktop(y, layer.scale.desktopHeight, layer.scale.outputHeight);
    }
    return {wrapInto(x, imageWidth), wrapInto(y, imageHeight)};
}
