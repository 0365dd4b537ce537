// Preparation of an image render. Platform-independent.
#include "render/image_render.h"

#include "mapdata/map_container.h"
#include "render/random_table.h"
#include "render/view_setup.h"

// Readies a settings record for one picture: map size first, then output size, screen area, time
// and finally the view. A missing map ends the work before any random number is drawn. The area is
// held as left, top, right and bottom fractions of the picture, and is rebuilt from its centre and
// size.
void randomizeScreenArea(ViewSettings& s)
{
    if (!s.randomizeAreaSize && !s.randomizeAreaPosition)
        return;
    double* area = s.screenArea;
    double w = area[2] - area[0], h = area[3] - area[1];
    double newW = w, newH = h;
    if (s.randomizeAreaSize) {
        double size = drawRandom() * 0.9 + 0.1;
        // The longer side takes the drawn size and the ratio is kept: 0.8 by 0.4 with size 0.5
        // becomes 0.5 by 0.25.
        double ratio = w / h;
        if (ratio > 1) {
            newW = size;
            newH = size / ratio;
        } else {
            newW = ratio * size;
            newH = size;
        }
    }
    double cx = (area[0] + area[2]) / 2, cy = (area[1] + area[3]) / 2;
    if (s.randomizeAreaPosition) {
        cx = (1 - newW) * drawRandom() + newW / 2;
        cy = (1 - newH) * drawRandom() + newH / 2;
    }
    // Needed when only the size is random: a centre at 0.9 with width 0.5 moves to 0.75.
    if (cx - newW / 2 < 0)
        cx = newW / 2;
    if (cx + newW / 2 > 1)
        cx = 1 - newW / 2;
    if (cy - newH / 2 < 0)
        cy = newH / 2;
    if (cy + newH / 2 > 1)
        cy = 1 - newH / 2;
    area[0] = cx - newW / 2;
    area[1] = cy - newH / 2;
    area[2] = cx + newW / 2;
    area[3] = cy + newH / 2;
}

int32_t prepareImageRender(ViewSettings& settings, int32_t screenWidth, int32_t screenHeight, const Preferences& prefs,
                           int64_t clockSeconds)
{
    if (readWorkingMapSize(settings) == -1)
        return imageMapMissing;
    settings.outputWidth = screenWidth;
    settings.outputHeight = screenHeight;
    randomizeScreenArea(settings);
    fillRenderTimeFrom(settings, prefs, clockSeconds);
    prepareView(settings);
    return 0;
}
