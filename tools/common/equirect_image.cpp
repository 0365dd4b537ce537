// Loading and resampling whole-Earth pictures. Platform-independent.
#include "tools/common/equirect_image.h"

#include <algorithm>
#include <cmath>

#include "mapdata/image_codec.h"

namespace {

// Averages boxes of `factor` x `factor` source pixels (factor >= 2).
EquirectImage boxReduce(const EquirectImage& source, int32_t factor)
{
    EquirectImage out;
    // Integer division drops the remainder: with factor 2 a source 2161 wide gives 1080 columns,
    // and its last column is never read.
    out.width = source.width / factor;
    out.height = source.height / factor;
    out.bytesPerPixel = source.bytesPerPixel;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * out.bytesPerPixel);
    int32_t b = source.bytesPerPixel;
    for (int32_t y = 0; y < out.height; y++)
        for (int32_t x = 0; x < out.width; x++)
            for (int32_t c = 0; c < b; c++) {
                uint32_t sum = 0;
                for (int32_t dy = 0; dy < factor; dy++)
                    for (int32_t dx = 0; dx < factor; dx++)
                        sum +=
                            source
                                .pixels[((static_cast<size_t>(y) * factor + dy) * source.width + x * factor + dx) * b +
                                        c];
                out.pixels[(static_cast<size_t>(y) * out.width + x) * b + c] =
                    static_cast<uint8_t>(sum / (factor * factor));
            }
    return out;
}

}  // namespace

int32_t loadEquirectImage(const char* path, EquirectImage& out)
{
    KitImage image;
    int32_t code = loadImageFile(path, image);
    // On failure the codec's code goes back unchanged and out keeps what it held before.
    if (code != 0)
        return code;
    out.width = image.width;
    out.height = image.height;
    out.bytesPerPixel = 3;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 3);
    for (int32_t y = 0; y < out.height; y++)
        for (int32_t x = 0; x < out.width; x++) {
            // The packed colour carries blue in bits 16 to 23 and red in the lowest byte, so
            // 0x0000FF is stored as 0, 0, 255. Swapping the shifts would also upset luminanceOf,
            // which weights the bytes by position.
            int32_t colour = kitPixelColor(image, x, y);
            uint8_t* p = &out.pixels[(static_cast<size_t>(y) * out.width + x) * 3];
            p[0] = static_cast<uint8_t>(colour >> 16);
            p[1] = static_cast<uint8_t>(colour >> 8);
            p[2] = static_cast<uint8_t>(colour);
        }
    kitReleaseImage(image);
    return 0;
}

EquirectImage resampleEquirect(const EquirectImage& source, int32_t width, int32_t height)
{
    // The factor comes from the widths alone. Going from 3000 to 1080 columns gives 2, so the
    // boxes make 1500 columns; the second call then finds factor 1 and goes on to the bilinear
    // part, so the recursion is one level deep.
    int32_t factor = source.width / std::max(1, width);
    if (factor >= 2)
        return resampleEquirect(boxReduce(source, factor), width, height);

    EquirectImage out;
    out.width = width;
    out.height = height;
    out.bytesPerPixel = source.bytesPerPixel;
    out.pixels.resize(static_cast<size_t>(width) * height * out.bytesPerPixel);
    int32_t b = source.bytesPerPixel;
    double sx = static_cast<double>(source.width) / width, sy = static_cast<double>(source.height) / height;
    for (int32_t y = 0; y < height; y++) {
        // Pixel centres sit at half positions, hence the two 0.5 terms; at equal sizes v is
        // exactly y. When a picture is doubled, row 0 falls at -0.25 and is clamped to 0, so
        // nothing is read past the poles.
        double v = std::clamp((y + 0.5) * sy - 0.5, 0.0, source.height - 1.0);
        int32_t y0 = static_cast<int32_t>(v), y1 = std::min(y0 + 1, source.height - 1);
        double fy = v - y0;
        for (int32_t x = 0; x < width; x++) {
            double u = (x + 0.5) * sx - 0.5;
            // Left of the first column's centre the sample wraps to the other edge. Doubling a
            // 4-column source puts x = 0 at -0.25, which becomes 3.75: x0 is 3, x1 is 0 and fx is
            // 0.75. The weight must be taken after this shift.
            if (u < 0)
                u += source.width;
            int32_t x0 = static_cast<int32_t>(u) % source.width, x1 = (x0 + 1) % source.width;
            double fx = u - std::floor(u);
            for (int32_t c = 0; c < b; c++) {
                auto at = [&](int32_t px, int32_t py) {
                    return source.pixels[(static_cast<size_t>(py) * source.width + px) * b + c];
                };
                double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
                double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
                // The weights of the four neighbours add up to 1, so the rounded result stays
                // within 0..255 and the cast cannot wrap.
                out.pixels[(static_cast<size_t>(y) * width + x) * b + c] =
                    static_cast<uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    }
    return out;
}

EquirectImage luminanceOf(const EquirectImage& colour)
{
    EquirectImage out;
    out.width = colour.width;
    out.height = colour.height;
    out.bytesPerPixel = 1;
    out.pixels.resize(static_cast<size_t>(colour.width) * colour.height);
    for (size_t i = 0; i < out.pixels.size(); i++) {
        // The step of 3 requires a three-byte picture; a one-byte picture must not be passed here.
        const uint8_t* p = &colour.pixels[i * 3];
        // The weights add up to 256, so white stays 255 after the shift.
        out.pixels[i] = static_cast<uint8_t>((29 * p[0] + 150 * p[1] + 77 * p[2]) >> 8);
    }
    return out;
}
