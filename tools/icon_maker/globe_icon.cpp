// The globe icons (tools/icon_maker/globe_icon.h): each pixel is sampled 4 x 4
// times inside the disc, so that the small icons have smooth edges.
#include "tools/icon_maker/globe_icon.h"

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

struct Colour {
    double blue, green, red;
};

// Land as a few soft blobs on the disc (x, y in -1..1), enough to read as
// the Earth at 16 pixels.
bool isLand(double x, double y)
{
    struct Blob {
        double x, y, rx, ry;
    };
    static const Blob blobs[] = {
        {-0.45, -0.35, 0.30, 0.22},  // a northern continent
        {-0.25, 0.30, 0.18, 0.35},   // its southern neighbour
        {0.35, -0.25, 0.35, 0.20},
        {0.45, 0.25, 0.20, 0.25},
    };
    for (const Blob& b : blobs) {
        double dx = (x - b.x) / b.rx, dy = (y - b.y) / b.ry;
        if (dx * dx + dy * dy < 1)
            return true;
    }
    return false;
}

Colour dayColour(double x, double y)
{
    return isLand(x, y) ? Colour{60, 160, 70} : Colour{200, 110, 30};
}

Colour nightColour(double x, double y)
{
    return isLand(x, y) ? Colour{40, 40, 30} : Colour{70, 30, 10};
}

// True where the lit part covers the point: the program icon is lit on its
// left half; frame k is lit from twelve o'clock clockwise over (k + 1) / 12.
bool isLit(double x, double y, int32_t frame)
{
    if (frame < 0)
        return x < 0.15;
    double angle = std::atan2(x, -y);  // 0 at twelve o'clock, growing clockwise
    if (angle < 0)
        angle += 2 * pi;
    return angle <= (frame + 1) * 2 * pi / 12 + 1e-9;
}

void putLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// One icon image: the information header (height doubled for the mask), the
// colour rows bottom-up, then the AND mask (1 bit a pixel, rows of 4 bytes).
std::vector<uint8_t> iconImage(int32_t size, int32_t frame)
{
    std::vector<uint8_t> pixels = drawGlobeIcon(size, frame);
    std::vector<uint8_t> out;
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, size, 4);
    putLittleEndian(out, size * 2, 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, 32, 2);
    for (int i = 0; i < 6; i++)
        putLittleEndian(out, 0, 4);
    for (int32_t y = size - 1; y >= 0; y--)
        out.insert(out.end(), pixels.begin() + y * size * 4, pixels.begin() + (y + 1) * size * 4);
    int32_t maskStride = ((size + 31) / 32) * 4;
    for (int32_t y = size - 1; y >= 0; y--) {
        std::vector<uint8_t> row(maskStride, 0);
        for (int32_t x = 0; x < size; x++)
            if (pixels[(y * size + x) * 4 + 3] == 0)
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

std::vector<uint8_t> drawGlobeIcon(int32_t size, int32_t frame)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
    const int samples = 4;
    double radius = size / 2.0 - 0.5;
    for (int32_t py = 0; py < size; py++) {
        for (int32_t px = 0; px < size; px++) {
            Colour sum = {0, 0, 0};
            int inside = 0;
            for (int sy = 0; sy < samples; sy++) {
                for (int sx = 0; sx < samples; sx++) {
                    double x = (px + (sx + 0.5) / samples - size / 2.0) / radius;
                    double y = (py + (sy + 0.5) / samples - size / 2.0) / radius;
                    if (x * x + y * y > 1)
                        continue;
                    Colour c = isLit(x, y, frame) ? dayColour(x, y) : nightColour(x, y);
                    // A little shading towards the rim makes the disc a sphere.
                    double shade = 1 - 0.35 * (x * x + y * y);
                    sum.blue += c.blue * shade;
                    sum.green += c.green * shade;
                    sum.red += c.red * shade;
                    inside++;
                }
            }
            uint8_t* p = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            if (inside == 0)
                continue;
            p[0] = static_cast<uint8_t>(sum.blue / inside);
            p[1] = static_cast<uint8_t>(sum.green / inside);
            p[2] = static_cast<uint8_t>(sum.red / inside);
            p[3] = static_cast<uint8_t>(255 * inside / (samples * samples));
        }
    }
    return pixels;
}

std::vector<uint8_t> globeIconFile(int32_t frame)
{
    const int32_t sizes[] = {16, 32};
    std::vector<std::vector<uint8_t>> images;
    for (int32_t size : sizes)
        images.push_back(iconImage(size, frame));
    std::vector<uint8_t> out;
    putLittleEndian(out, 0, 2);
    putLittleEndian(out, 1, 2);  // an icon
    putLittleEndian(out, 2, 2);  // two images
    uint32_t offset = 6 + 16 * 2;
    for (size_t i = 0; i < images.size(); i++) {
        out.push_back(static_cast<uint8_t>(sizes[i]));
        out.push_back(static_cast<uint8_t>(sizes[i]));
        out.push_back(0);  // no palette
        out.push_back(0);
        putLittleEndian(out, 1, 2);   // planes
        putLittleEndian(out, 32, 2);  // bits a pixel
        putLittleEndian(out, static_cast<uint32_t>(images[i].size()), 4);
        putLittleEndian(out, offset, 4);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const std::vector<uint8_t>& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}
