// Cloud map generation: particle splatting for map 1, bilinear resampling of
// the satellite photo for map 2. Platform-independent.
#include "clouds/cloud_maps.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "clouds/cloud_files.h"
#include "clouds/scramble.h"
#include "clouds/synthetic_clouds.h"
#include "base/file_replace.h"
#include "base/status_report.h"
#include "base/folders.h"
#include "base/path_format.h"
#include "mapdata/image_codec.h"
#include "mapdata/map_container.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "render/random_table.h"
#include "settings/preferences.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// The eleven base cells around an output pixel whose particles can reach it,
// as (column offset, ring slot).
const int32_t neighbourCells[11][2] = {
    {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}, {-1, 2}, {0, 2}, {1, 2}, {-2, 1}, {2, 1},
};

// The value under the cursor, without moving it.
double peekRandom()
{
    return randomTable[currentRandomCursor()];
}

void reportTitle(const char* format, int32_t width)
{
    char title[64];
    std::snprintf(title, sizeof title, format, 43200.0 / width);
    reportStatus(title, 0);
}

// Writes count - 1 particles and the end mark.
void expandThinPixel(double r, int32_t left, int32_t right, double scale, CloudParticle* p)
{
    advanceRandom(1);
    double q = drawRandom();
    int32_t count = static_cast<int32_t>(0.5 * particleSlots * (0.5 + 0.5 * q));
    int32_t k = 0;
    for (; k < count - 1; k++) {
        p[k].offsetX = static_cast<float>((-0.5 + 2 * drawRandom()) * scale);
        p[k].offsetY = static_cast<float>((-0.5 + 2 * drawRandom()) * scale);
        p[k].radius = static_cast<float>(r * (1 + (left + right) / 510) * (0.7 + 0.5 * drawRandom()) * scale);
        p[k].intensity = static_cast<float>(r);
    }
    p[k].radius = 0;
}

void expandDensePixel(double r, int32_t left, int32_t right, double scale, CloudParticle* p)
{
    int32_t count = static_cast<int32_t>(particleSlots * r);
    double e = 2 * r - 1;
    float intensity = static_cast<float>(std::pow(0.5 + 0.5 * e * e * e, 2.5));
    double spread = left > 128 && right > 128 ? 1.4 : 1.0;
    int32_t k = 0;
    for (; k < count - 1; k++) {
        p[k].offsetX = static_cast<float>(drawRandom() * scale);
        p[k].offsetY = static_cast<float>(drawRandom() * scale);
        p[k].radius = static_cast<float>(drawRandom() * scale * spread);
        p[k].intensity = intensity;
    }
    p[k].radius = 0;
}

struct ParticleRing {
    const uint8_t* base;  // the base map's pixels
    int32_t baseWidth, baseHeight;
    double scale;
    std::vector<CloudParticle> slots;  // 3 rows x baseWidth x 27
    std::vector<uint8_t> rowCopy;      // baseWidth + 2
    int32_t order[3];                  // which stored row each ring slot is

    CloudParticle* row(int32_t slot) { return &slots[static_cast<size_t>(order[slot]) * baseWidth * particleSlots]; }
};

// Expands base row y into ring slot k; past the last row the last row read
// is expanded again.
void expandRow(ParticleRing& ring, int32_t y, int32_t slot)
{
    uint8_t* copy = ring.rowCopy.data();
    if (y >= 0 && y < ring.baseHeight)
        std::memcpy(copy + 1, ring.base + static_cast<size_t>(y) * ring.baseWidth, ring.baseWidth);
    copy[0] = copy[ring.baseWidth];
    copy[ring.baseWidth + 1] = copy[1];
    expandParticleRow(copy, ring.baseWidth, ring.scale, ring.row(slot));
}

void clearSlot(ParticleRing& ring, int32_t slot)
{
    CloudParticle* p = ring.row(slot);
    for (int32_t x = 0; x < ring.baseWidth; x++)
        p[static_cast<size_t>(x) * particleSlots].radius = 0;
}

// Makes the ring hold base rows b - 1, b and b + 1.
void moveRingTo(ParticleRing& ring, int32_t from, int32_t to)
{
    if (to == from + 1) {
        int32_t oldest = ring.order[0];
        ring.order[0] = ring.order[1];
        ring.order[1] = ring.order[2];
        ring.order[2] = oldest;
        expandRow(ring, to + 1, 2);
        return;
    }
    for (int32_t slot = 0; slot < 3; slot++) {
        if (to - 1 + slot < 0)
            clearSlot(ring, slot);
        else
            expandRow(ring, to - 1 + slot, slot);
    }
}

uint8_t splatPixel(ParticleRing& ring, int32_t i, int32_t j, int32_t currentRow, double k)
{
    double s = ring.scale;
    double rootK = std::sqrt(k);
    int32_t baseColumn = static_cast<int32_t>(j / s);
    double value = 0;
    for (const int32_t* cell : neighbourCells) {
        int32_t c = baseColumn + cell[0];
        int32_t wrapped = ((c % ring.baseWidth) + ring.baseWidth) % ring.baseWidth;
        const CloudParticle* p = ring.row(cell[1]) + static_cast<size_t>(wrapped) * particleSlots;
        double originX = c * s, originY = (currentRow + cell[1] - 1) * s;
        for (int32_t n = 0; n < particleSlots && p[n].radius != 0; n++) {
            double px = originX + p[n].offsetX, py = originY + p[n].offsetY;
            double r2 = static_cast<double>(p[n].radius) * p[n].radius * (0.8 + 0.4 * drawRandom());
            double dy = i - py, dx = j - px;
            double d2 = dx * dx / k + dy * dy * rootK;
            if (d2 <= r2)
                value += (1 - value) * p[n].intensity * (r2 - d2) / r2;
        }
    }
    return static_cast<uint8_t>(value * value * 255);
}

int32_t splatCloudMap(const MappedFile& base, const MapTrailer& trailer, MappedFile& out, int32_t width)
{
    ParticleRing ring;
    ring.base = base.data;
    ring.baseWidth = trailer.width;
    ring.baseHeight = trailer.height;
    ring.scale = static_cast<double>(width) / trailer.width;
    try {
        ring.slots.resize(static_cast<size_t>(3) * ring.baseWidth * particleSlots);
        ring.rowCopy.resize(static_cast<size_t>(ring.baseWidth) + 2);
    } catch (const std::bad_alloc&) {
        return cloudParticlesNotAllocated;
    }
    ring.order[0] = 0;
    ring.order[1] = 1;
    ring.order[2] = 2;
    clearSlot(ring, 0);
    expandRow(ring, 0, 1);
    expandRow(ring, 1, 2);

    int32_t rows = width / 2, current = 0;
    for (int32_t i = 0; i < rows; i++) {
        reportStatus(nullptr, 100 * i / rows);
        double phi = static_cast<double>(i) / rows * pi - pi / 2;
        double k = std::fabs(1 / std::cos(phi));
        advanceRandom(static_cast<int64_t>(i) * i);
        int32_t wanted = static_cast<int32_t>(i / ring.scale);
        if (wanted != current) {
            moveRingTo(ring, current, wanted);
            current = wanted;
        }
        uint8_t* line = out.data + static_cast<size_t>(i) * width;
        for (int32_t j = 0; j < width; j++)
            line[j] = splatPixel(ring, i, j, current, k);
    }
    return 0;
}

int32_t finishCloudMap(MappedFile& out, int32_t width, const char* tempPath, const char* base)
{
    out.position = static_cast<uint64_t>(width) * (width / 2);
    if (writeCloudTrailer(out, width, width / 2) != 0)
        return cloudMapNotWritten;
    closeMapped(out);
    char finalPath[maxPathLength];
    if (!cloudMapPath(finalPath, base, width, "map"))
        return cloudMapNotWritten;
    copyOverWithRetries(tempPath, finalPath);
    return 0;
}

int32_t makeCloudMap1(int32_t width)
{
    char basePath[maxPathLength], tempPath[maxPathLength];
    MappedFile base;
    MapTrailer baseTrailer;
    if (!cloudMapPath(basePath, "Clouds1", 0, "map") || openMapped(base, basePath, mapForReading, 0) != 0 ||
        !readTrailerOf(base, &baseTrailer))
        return cloudSourceNotRead;
    MappedFile out;
    uint64_t size = static_cast<uint64_t>(width) * (width / 2) + sizeof(MapTrailer);
    if (!cloudMapPath(tempPath, "Clouds1", width, "tmp") || openMapped(out, tempPath, mapForWriting, size) != 0)
        return cloudTempNotCreated;
    int32_t code = splatCloudMap(base, baseTrailer, out, width);
    if (code == 0)
        code = finishCloudMap(out, width, tempPath, "Clouds1");
    closeMapped(out);
    deleteFile(tempPath);
    return code;
}

// Reads a whole satellite file, unscrambles and decodes it.
int32_t loadSatellitePhoto(const char* path, KitImage& image)
{
    int64_t length = fileSize(path);
    MappedFile file;
    if (length <= 0 || openMapped(file, path, mapForReading, 0) != 0)
        return cloudSourceNotRead;
    std::vector<uint8_t> bytes(file.data, file.data + file.size);
    closeMapped(file);
    scrambleBytes(bytes.data(), bytes.size());
    KitImageInfo info;
    if (kitImageInfoMemory(bytes.data(), bytes.size(), imageJpeg, &info) != 0 ||
        kitAllocateImage(image, info.width, info.height, info.bitsPerPixel) != 0 ||
        kitLoadJpegMemory(bytes.data(), bytes.size(), image) != 0) {
        kitReleaseImage(image);
        return cloudPhotoNotDecoded;
    }
    return 0;
}

int32_t loadSatelliteWithFallback(KitImage& image)
{
    char installed[maxPathLength], downloaded[maxPathLength];
    int32_t code = cloudSourceNotRead;
    if (preferences.cloudDataMode != 0 && formatPath(downloaded, sizeof downloaded, "%s\\%s", dataFolder, "Clouds2.net")) {
        code = loadSatellitePhoto(downloaded, image);
        if (code == 0)
            return 0;
    }
    if (formatPath(installed, sizeof installed, "%s\\%s", programFolder, "Clouds2.int"))
        code = loadSatellitePhoto(installed, image);
    return code;
}

// The grey level of the photo at a pixel, with rows past the photo's end
// (a photo less than half as high as wide) read as its last row.
uint8_t greyAt(const KitImage& image, int32_t x, int32_t y)
{
    if (y > image.lastRow)
        y = image.lastRow;
    return static_cast<uint8_t>(kitPixelColor(image, x, y) & 0xFF);
}

void resamplePhoto(const KitImage& image, MappedFile& out, int32_t width)
{
    double s = static_cast<double>(width) / image.width;
    int32_t rows = width / 2;
    for (int32_t i = 0; i < rows; i++) {
        reportStatus(nullptr, 100 * i / rows);
        double y = i / s;
        int32_t y0 = static_cast<int32_t>(y), y1 = y0 + 1 > image.lastRow ? 0 : y0 + 1;
        double fy = y - y0;
        uint8_t* line = out.data + static_cast<size_t>(i) * width;
        for (int32_t j = 0; j < width; j++) {
            double x = j / s;
            int32_t x0 = static_cast<int32_t>(x), x1 = x0 + 1 > image.lastColumn ? 0 : x0 + 1;
            double fx = x - x0;
            int32_t top = static_cast<int32_t>(greyAt(image, x0, y0) * (1 - fx) + greyAt(image, x1, y0) * fx);
            int32_t bottom = static_cast<int32_t>(greyAt(image, x0, y1) * (1 - fx) + greyAt(image, x1, y1) * fx);
            line[j] = static_cast<uint8_t>(top * (1 - fy) + bottom * fy);
        }
    }
}

int32_t writeMap2Preview(int32_t width)
{
    char mapPath[maxPathLength], previewPath[maxPathLength];
    MappedFile map;
    if (!cloudMapPath(mapPath, "Clouds2", width, "map") || !cloudMapPath(previewPath, "Clouds2", 300, "map") ||
        openMapped(map, mapPath, mapForReading, 0) != 0 ||
        map.size < static_cast<uint64_t>(width) * (width / 2))
        return cloudPreviewNotCreated;
    return writeCloudPreview(map.data, width, previewPath);
}

int32_t makeCloudMap2(int32_t width)
{
    KitImage image;
    int32_t code = loadSatelliteWithFallback(image);
    if (code != 0)
        return code;
    char tempPath[maxPathLength];
    MappedFile out;
    uint64_t size = static_cast<uint64_t>(width) * (width / 2) + sizeof(MapTrailer);
    if (!cloudMapPath(tempPath, "Clouds2", width, "tmp") || openMapped(out, tempPath, mapForWriting, size) != 0) {
        kitReleaseImage(image);
        return cloudTempNotCreated;
    }
    resamplePhoto(image, out, width);
    kitReleaseImage(image);
    code = finishCloudMap(out, width, tempPath, "Clouds2");
    closeMapped(out);
    if (code == 0)
        code = writeMap2Preview(width);
    deleteFile(tempPath);
    return code;
}

}  // namespace

void expandParticleRow(const uint8_t* paddedRow, int32_t width, double scale, CloudParticle* slots)
{
    for (int32_t x = 0; x < width; x++) {
        int32_t v = paddedRow[x + 1], left = paddedRow[x], right = paddedRow[x + 2];
        CloudParticle* p = slots + static_cast<size_t>(x) * particleSlots;
        double r = v / 255.0;
        if (v == 0)
            p[0].radius = 0;
        else if (0.4 * peekRandom() > r)
            expandThinPixel(r, left, right, scale, p);
        else
            expandDensePixel(r, left, right, scale, p);
    }
}

int32_t generateCloudMap1(int32_t width, bool transformFirst)
{
    return generateCloudMap1At(width, transformFirst, utcNowSeconds());
}

int32_t generateCloudMap1At(int32_t width, bool transformFirst, int64_t nowSeconds)
{
    if (transformFirst) {
        int32_t code = transformCloudData();
        if (code != 0)
            return code;
    }
    reportTitle("Generating cloud map 1 (%.1f km)", width);
    advanceRandom(static_cast<uint32_t>(nowSeconds));
    int32_t code = width >= 2 ? makeCloudMap1(width) : cloudTempNotCreated;
    reportStatus(code == 0 ? "Update complete" : "Update failed", -1);
    return code;
}

int32_t generateCloudMap2(int32_t width)
{
    reportTitle("Generating cloud map 2 (%.1f km)", width);
    int32_t code = width >= 2 ? makeCloudMap2(width) : cloudTempNotCreated;
    reportStatus(code == 0 ? "Update complete" : "Update failed", -1);
    return code;
}
