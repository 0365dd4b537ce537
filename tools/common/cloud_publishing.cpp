// Cloud data publishing: the Mollweide picture with its legend, and the
// scrambled satellite JPEG. Platform-independent.
#include "tools/common/cloud_publishing.h"

#include <png.h>

#include <algorithm>
#include <cmath>

#include "clouds/scramble.h"
#include "mapdata/image_encode.h"

namespace {

// Makes two encoded pictures from one equirectangular density picture. The synthetic one is drawn
// pixel by pixel: pointAt finds the place on Earth, densityAt samples it, and paletteIndexFor
// picks the palette entry whose legend density is nearest, before everything is encoded as a GIF.
// The satellite one is resampled, encoded as a grey JPEG and then scrambled. The greys of map,
// legend and palette all depend on greyBrightness, so they have to change together.
constexpr double pi = 3.14159265358979323846;

// The picture: 1000 x 600, the ellipse 960 x 480 around the picture's
// centre (where the program starts measuring it), the legend band below it.
constexpr int32_t pictureWidth = 1000;
constexpr int32_t pictureHeight = 600;
// Halfway between pixels 499 and 500, so columns 0 and 999 lie equally far from the centre.
constexpr double centreX = 499.5;
constexpr double centreY = 299.5;
constexpr double halfWidth = 480;   // 2 sqrt(2) R
constexpr double halfHeight = 240;  // sqrt(2) R
// The ellipse ends at 299.5 + 240 = 539.5, so the legend doesn't touch it.
constexpr int32_t legendTop = 552;
constexpr int32_t legendBottom = 580;
constexpr int32_t legendStepWidth = 24;
constexpr int32_t greySteps = 16;

// The numbers index the GIF palette: greys take 2 to 17 and the red mark 18, which makes 19
// entries.
enum PaletteIndex : uint8_t { background = 0, clearSky = 1, firstGrey = 2, redMark = firstGrey + greySteps };

int32_t greyBrightness(int32_t step)
{
    return 60 + step * 13;  // 60 .. 255
}

// The density the program gives a grey step (its legend arithmetic).
int32_t stepDensity(int32_t step)
{
    // The unit is 16, so step 4 gives 16 + 52 * 239 / 195 = 79 and step 15 gives 255. Steps 0 to 3
    // come out at 63 or less and are all raised to 64.
    int32_t lo = greyBrightness(0), hi = greyBrightness(greySteps - 1), unit = 256 / greySteps;
    int32_t d = unit + (greyBrightness(step) - lo) * (255 - unit) / (hi - lo);
    return std::max(64, d);
}

uint8_t paletteIndexFor(int32_t density)
{
    // Densities under 48 are drawn as clear sky, which has no field in the legend.
    if (density < 48)
        return clearSky;
    // Only a strictly nearer step replaces the best one, so a tie goes to the lower step. Steps 1
    // to 3 share 64 with step 0 and are never chosen: 71 gives step 0, 72 gives step 4.
    int32_t best = 0;
    for (int32_t k = 1; k < greySteps; k++)
        if (std::abs(stepDensity(k) - density) < std::abs(stepDensity(best) - density))
            best = k;
    return static_cast<uint8_t>(firstGrey + best);
}

// Takes the cell the point falls in, without blending. Column 0 starts at longitude -180 and row 0
// at latitude 90; the clamp matters at 180 and -90, which would land one past the end.
uint8_t densityAt(const EquirectImage& density, double longitude, double latitude)
{
    int32_t x = static_cast<int32_t>((longitude + 180) / 360 * density.width);
    int32_t y = static_cast<int32_t>((90 - latitude) / 180 * density.height);
    x = std::clamp(x, 0, density.width - 1);
    y = std::clamp(y, 0, density.height - 1);
    return density.pixels[static_cast<size_t>(y) * density.width + x];
}

// Inverse Mollweide: the point shown at an offset from the ellipse centre
// (pixels; dy grows downward, north is up).
bool pointAt(double dx, double dy, double* longitude, double* latitude)
{
    double u = dx / halfWidth, v = -dy / halfHeight;
    // Outside the ellipse the outputs are left unset, so they may be read only after true.
    if (u * u + v * v > 1)
        return false;
    // In this projection the height is the sine of an auxiliary angle, from which both coordinates
    // follow. With dx 240 and dy -120 it is 30 degrees, giving latitude about 37.5 and longitude
    // about 103.9.
    double theta = std::asin(std::clamp(v, -1.0, 1.0));
    *latitude = std::asin(std::clamp((2 * theta + std::sin(2 * theta)) / pi, -1.0, 1.0)) * 180 / pi;
    // At the poles the cosine is 0 and all longitudes meet, so 0 is used instead of dividing.
    double c = std::cos(theta);
    *longitude = c > 1e-9 ? std::clamp(u / c * 180, -180.0, 180.0) : 0;
    return true;
}

void drawLegend(std::vector<uint8_t>& pixels)
{
    // Seventeen fields of 24 pixels, 408 in all, start at 500 - 204 = 296: first the red mark,
    // then the greys from dark to light.
    int32_t width = legendStepWidth * (greySteps + 1);
    int32_t left = pictureWidth / 2 - width / 2;
    for (int32_t y = legendTop; y <= legendBottom; y++)
        for (int32_t x = 0; x < width; x++) {
            int32_t step = x / legendStepWidth;
            pixels[static_cast<size_t>(y) * pictureWidth + left + x] =
                static_cast<uint8_t>(step == 0 ? int32_t{redMark} : firstGrey + step - 1);
        }
}

}  // namespace

int32_t buildSyntheticCloudData(const EquirectImage& density, std::vector<uint8_t>& gifOut)
{
    // Pixels for which pointAt returns false keep this background.
    std::vector<uint8_t> pixels(static_cast<size_t>(pictureWidth) * pictureHeight, background);
    for (int32_t y = 0; y < pictureHeight; y++)
        for (int32_t x = 0; x < pictureWidth; x++) {
            double longitude, latitude;
            if (pointAt(x - centreX, y - centreY, &longitude, &latitude))
                pixels[static_cast<size_t>(y) * pictureWidth + x] =
                    paletteIndexFor(densityAt(density, longitude, latitude));
        }
    drawLegend(pixels);

    RgbColor palette[redMark + 1];
    palette[background] = RgbColor{20, 30, 90};
    palette[clearSky] = RgbColor{0, 0, 0};
    for (int32_t k = 0; k < greySteps; k++) {
        uint8_t g = static_cast<uint8_t>(greyBrightness(k));
        palette[firstGrey + k] = RgbColor{g, g, g};
    }
    palette[redMark] = RgbColor{220, 30, 30};
    return encodeGif(pixels.data(), pictureWidth, pictureHeight, pictureWidth, palette, redMark + 1, gifOut);
}

int32_t buildSatelliteCloudData(const EquirectImage& density, int32_t width, int32_t quality, std::vector<uint8_t>& out)
{
    // Half the width as height matches 360 by 180 degrees, so an even width is expected.
    EquirectImage photo = resampleEquirect(density, width, width / 2);
    int32_t code = encodeJpegGrey(photo.pixels.data(), width, width / 2, width, quality, out);
    // Scrambled only when encoding succeeded; otherwise the encoder's code is simply passed on.
    if (code == 0)
        scrambleBytes(out.data(), out.size());
    return code;
}

int32_t loadPngDensity(const char* path, EquirectImage& out)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return 1;
    // Has to be read before the next line replaces the format. With RGBA requested, a picture
    // without alpha gets 255 everywhere, which would look like full density.
    bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return 1;
    }
    out.width = static_cast<int32_t>(image.width);
    out.height = static_cast<int32_t>(image.height);
    out.bytesPerPixel = 1;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (size_t i = 0; i < out.pixels.size(); i++) {
        const uint8_t* p = &rgba[i * 4];
        // The weights add up to 256, so white stays 255 after the shift and the result fits a
        // byte.
        out.pixels[i] = hasAlpha ? p[3] : static_cast<uint8_t>((77 * p[0] + 150 * p[1] + 29 * p[2]) >> 8);
    }
    return 0;
}
