// Cloud map generation: particle splatting for map 1, bilinear resampling of
// the satellite photo for map 2. Platform-independent.
#include "clouds/cloud_maps.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "base/file_replace.h"
#include "base/folders.h"
#include "base/path_format.h"
#include "base/row_workers.h"
#include "base/status_report.h"
#include "clouds/cloud_files.h"
#include "clouds/cloud_photo.h"
#include "clouds/synthetic_clouds.h"
#include "mapdata/image_codec.h"
#include "mapdata/map_container.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/heap.h"
#include "render/random_table.h"
#include "settings/preferences.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// A private walk through the shared random table: the same values the
// shared cursor would give from the same start, so that rows drawn on
// several threads from recorded starting points draw what one thread would.
struct TableCursor {
    int32_t index;

    double peek() const { return randomTable[index]; }
    double draw()
    {
        double value = randomTable[index];
        index = index + 1 == randomTableSize ? 0 : index + 1;
        return value;
    }
    void advance(int64_t count) { index = wrapRandomIndex(index + wrapRandomIndex(count)); }
    // The value count draws ahead (count >= 0), without moving.
    double ahead(int32_t count) const { return randomTable[(index + count) & (randomTableSize - 1)]; }
    void skip(int32_t count) { index = (index + count) & (randomTableSize - 1); }
};
static_assert((randomTableSize & (randomTableSize - 1)) == 0, "the table's size is a power of two");

void reportTitle(const char* format, int32_t width)
{
    char title[64];
    std::snprintf(title, sizeof title, format, 43200.0 / width);
    reportStatus(title, 0);
}

// Writes count - 1 particles and the end mark.
void expandThinPixel(double r, int32_t left, int32_t right, double scale, CloudParticle* p, TableCursor& cursor)
{
    cursor.advance(1);
    double q = cursor.draw();
    int32_t count = static_cast<int32_t>(0.5 * particleSlots * (0.5 + 0.5 * q));
    int32_t k = 0;
    for (; k < count - 1; k++) {
        p[k].offsetX = static_cast<float>((-0.5 + 2 * cursor.draw()) * scale);
        p[k].offsetY = static_cast<float>((-0.5 + 2 * cursor.draw()) * scale);
        p[k].radius = static_cast<float>(r * (1 + (left + right) / 510) * (0.7 + 0.5 * cursor.draw()) * scale);
        p[k].intensity = static_cast<float>(r);
    }
    p[k].radius = 0;
}

// The intensity of a dense pixel's particles, (0.5 + 0.5 e^3)^2.5 with
// e = 2 v / 255 - 1, for each base value v, worked out once.
struct DenseIntensities {
    float of[256];
    DenseIntensities()
    {
        for (int v = 0; v < 256; v++) {
            double r = v / 255.0;
            double e = 2 * r - 1;
            of[v] = static_cast<float>(std::pow(0.5 + 0.5 * e * e * e, 2.5));
        }
    }
};

float denseIntensity(int32_t v)
{
    static const DenseIntensities table;
    return table.of[v];
}

void expandDensePixel(int32_t v, double r, int32_t left, int32_t right, double scale, CloudParticle* p,
                      TableCursor& cursor)
{
    int32_t count = static_cast<int32_t>(particleSlots * r);
    float intensity = denseIntensity(v);
    double spread = left > 128 && right > 128 ? 1.4 : 1.0;
    int32_t k = 0;
    for (; k < count - 1; k++) {
        p[k].offsetX = static_cast<float>(cursor.draw() * scale);
        p[k].offsetY = static_cast<float>(cursor.draw() * scale);
        p[k].radius = static_cast<float>(cursor.draw() * scale * spread);
        p[k].intensity = intensity;
    }
    p[k].radius = 0;
}

// Fills the particle slots of base column x, ended by a zero radius.
void expandCell(const uint8_t* paddedRow, int32_t x, double scale, CloudParticle* p, TableCursor& cursor)
{
    int32_t v = paddedRow[x + 1], left = paddedRow[x], right = paddedRow[x + 2];
    double r = v / 255.0;
    if (v == 0)
        p[0].radius = 0;
    else if (0.4 * cursor.peek() > r)
        expandThinPixel(r, left, right, scale, p, cursor);
    else
        expandDensePixel(v, r, left, right, scale, p, cursor);
}

void expandRowFrom(const uint8_t* paddedRow, int32_t width, double scale, CloudParticle* slots, TableCursor& cursor)
{
    for (int32_t x = 0; x < width; x++)
        expandCell(paddedRow, x, scale, slots + static_cast<size_t>(x) * particleSlots, cursor);
}

int32_t particlesOf(const CloudParticle* p)
{
    int32_t n = 0;
    while (n < particleSlots && p[n].radius != 0)
        n++;
    return n;
}

// A particle row with only the particles each base column has, one column
// after another: most columns are clear sky, so this is a small fraction of
// the fixed slots, and each worker keeps three of them.
struct PackedParticleRow {
    std::vector<CloudParticle> particles;
    std::vector<int32_t> first;  // per base column: start in particles; one more at the end

    int32_t countOf(int32_t x) const { return first[x + 1] - first[x]; }
};

void clearPackedRow(int32_t width, PackedParticleRow& row)
{
    row.particles.clear();
    row.first.assign(static_cast<size_t>(width) + 1, 0);
}

void expandPackedRow(const uint8_t* paddedRow, int32_t width, double scale, PackedParticleRow& row, TableCursor& cursor)
{
    row.particles.clear();
    row.first.resize(static_cast<size_t>(width) + 1);
    CloudParticle cell[particleSlots];
    for (int32_t x = 0; x < width; x++) {
        row.first[x] = static_cast<int32_t>(row.particles.size());
        expandCell(paddedRow, x, scale, cell, cursor);
        row.particles.insert(row.particles.end(), cell, cell + particlesOf(cell));
    }
    row.first[width] = static_cast<int32_t>(row.particles.size());
}

// One filling of a ring slot, as the row-by-row generation makes it: the
// base row held in the copy buffer (-1: the buffer's first, zero, content;
// past the last row the last one read stays) and the cursor it starts from;
// or a cleared slot.
struct Expansion {
    bool cleared;
    int32_t sourceRow;
    int32_t cursor;
};

struct SplatPlan {
    std::vector<Expansion> expansions;
    std::vector<int32_t> ringOfRow;     // 3 expansions a row: ring slots 0, 1, 2
    std::vector<int32_t> baseRowOfRow;  // the base row B of each output row
    std::vector<int32_t> cursorOfRow;   // where each row's splatting draws start
    int32_t cursorAfter = 0;
    size_t mostParticles = 0;  // in any one expansion
};

struct BaseMap {
    const uint8_t* pixels;
    int32_t width, height;
    double scale;  // target width / base width
};

// A worker's three particle rows, each tagged with the expansion it holds.
struct ParticleRing {
    PackedParticleRow rows[3];
    std::vector<uint8_t> rowCopy;  // baseWidth + 2
    int32_t held[3] = {-1, -1, -1};
    const PackedParticleRow* slot[3] = {};
};

// Fills a particle row as the expansion says; the cursor after its draws.
int32_t fillFrom(const BaseMap& base, const Expansion& e, uint8_t* copy, PackedParticleRow& row)
{
    if (e.cleared) {
        clearPackedRow(base.width, row);
        return e.cursor;
    }
    if (e.sourceRow >= 0)
        std::memcpy(copy + 1, base.pixels + static_cast<size_t>(e.sourceRow) * base.width, base.width);
    else
        std::memset(copy + 1, 0, base.width);
    copy[0] = copy[base.width];
    copy[base.width + 1] = copy[1];
    TableCursor cursor{e.cursor};
    expandPackedRow(copy, base.width, base.scale, row, cursor);
    return cursor.index;
}

// Makes the ring hold the expansions of an output row, filling only those it lacks.
void holdExpansions(ParticleRing& ring, const BaseMap& base, const SplatPlan& plan, const int32_t* wanted)
{
    bool kept[3] = {false, false, false};
    int32_t place[3] = {-1, -1, -1};
    for (int32_t w = 0; w < 3; w++)
        for (int32_t k = 0; k < 3; k++)
            if (!kept[k] && ring.held[k] == wanted[w]) {
                kept[k] = true;
                place[w] = k;
                break;
            }
    for (int32_t w = 0; w < 3; w++) {
        if (place[w] >= 0)
            continue;
        int32_t k = 0;
        while (kept[k])
            k++;
        kept[k] = true;
        place[w] = k;
        ring.held[k] = wanted[w];
        fillFrom(base, plan.expansions[wanted[w]], ring.rowCopy.data(), ring.rows[k]);
    }
    for (int32_t w = 0; w < 3; w++)
        ring.slot[w] = &ring.rows[place[w]];
}

// The eleven base cells around an output pixel whose particles can reach it,
// as (column offset, ring slot).
const int32_t neighbourCells[11][2] = {
    {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}, {-1, 2}, {0, 2}, {1, 2}, {-2, 1}, {2, 1},
};

int32_t wrapColumn(int32_t c, int32_t width)
{
    return ((c % width) + width) % width;
}

// The particles of the ring as one output row sees them: for each ring slot
// and base column, those that can reach the row at all, with the terms of
// the row worked out once. A particle that cannot reach the row still takes
// its draw, so each cell also keeps how many particles it has.
struct RowParticle {
    double offsetX;
    double dyTerm;   // dy^2 sqrt(k), as each pixel of the row computes it
    double radius2;  // radius^2
    double reach2;   // no pixel with dx^2 above it is reached
    double intensity;
    int32_t n;  // its place in the cell's list: its draw
};

struct RowParticles {
    std::vector<RowParticle> particles;
    std::vector<int32_t> first;   // per (slot, base column): start in particles; one more at the end
    std::vector<int32_t> counts;  // per (slot, base column): the particles of the cell, reached or not
};

// Above any radius^2 x (0.8 + 0.4 draw), with room for rounding.
constexpr double drawFactorBound = 1.25;

void selectRowParticles(const ParticleRing& ring, const BaseMap& base, int32_t i, int32_t currentRow, double k,
                        double rootK, RowParticles& out)
{
    const double s = base.scale;
    out.particles.clear();
    out.first.resize(3 * static_cast<size_t>(base.width) + 1);
    out.counts.resize(3 * static_cast<size_t>(base.width));
    for (int32_t slot = 0; slot < 3; slot++) {
        double originY = (currentRow + slot - 1) * s;
        for (int32_t x = 0; x < base.width; x++) {
            size_t cell = static_cast<size_t>(slot) * base.width + x;
            out.first[cell] = static_cast<int32_t>(out.particles.size());
            const PackedParticleRow& packed = *ring.slot[slot];
            const CloudParticle* p = packed.particles.data() + packed.first[x];
            int32_t n = 0;
            for (; n < packed.countOf(x); n++) {
                double py = originY + p[n].offsetY;
                double dy = i - py;
                double dyTerm = dy * dy * rootK;
                double radius2 = static_cast<double>(p[n].radius) * p[n].radius;
                // d2 = dx^2 / k + dyTerm is never below dyTerm.
                if (dyTerm > radius2 * drawFactorBound)
                    continue;
                double reach2 = radius2 * drawFactorBound * k * (1 + 1e-6);
                out.particles.push_back(RowParticle{p[n].offsetX, dyTerm, radius2, reach2, p[n].intensity, n});
            }
            out.counts[cell] = n;
        }
    }
    out.first[3 * static_cast<size_t>(base.width)] = static_cast<int32_t>(out.particles.size());
}

// The splatted value of output pixel (i, j): the same sums, in the same
// order and with the same draws, as a pass over every particle of the
// eleven cells; particles that cannot reach the pixel only take their draw.
uint8_t splatPixel(const RowParticles& row, const BaseMap& base, int32_t j, double k, TableCursor& cursor)
{
    double s = base.scale;
    int32_t baseColumn = static_cast<int32_t>(j / s);
    double value = 0;
    for (const int32_t* cell : neighbourCells) {
        int32_t c = baseColumn + cell[0];
        size_t at = static_cast<size_t>(cell[1]) * base.width + wrapColumn(c, base.width);
        double originX = c * s;
        for (int32_t q = row.first[at]; q < row.first[at + 1]; q++) {
            const RowParticle& p = row.particles[q];
            double px = originX + p.offsetX;
            double dx = j - px;
            if (dx * dx > p.reach2)
                continue;
            double r2 = p.radius2 * (0.8 + 0.4 * cursor.ahead(p.n));
            double d2 = dx * dx / k + p.dyTerm;
            if (d2 <= r2)
                value += (1 - value) * p.intensity * (r2 - d2) / r2;
        }
        cursor.skip(row.counts[at]);
    }
    return static_cast<uint8_t>(value * value * 255);
}

// The draws one output row's splatting takes: one per particle of the
// eleven cells around each pixel.
int64_t splatDraws(const int32_t* const counts[3], const std::vector<int32_t>& pixelsOfColumn, int32_t baseWidth)
{
    int64_t draws = 0;
    for (int32_t column = 0; column < baseWidth; column++) {
        if (pixelsOfColumn[column] == 0)
            continue;
        int64_t perPixel = 0;
        for (const int32_t* cell : neighbourCells)
            perPixel += counts[cell[1]][wrapColumn(column + cell[0], baseWidth)];
        draws += perPixel * pixelsOfColumn[column];
    }
    return draws;
}

// Walks the generation row by row as one thread would, expanding the rows
// for real (to learn how many draws each takes) but splatting nothing, and
// records where every row's ring and draws start.
void planSplat(const BaseMap& base, int32_t width, int32_t start, SplatPlan& plan)
{
    const int32_t rows = width / 2;
    PackedParticleRow particles;
    std::vector<uint8_t> copy(static_cast<size_t>(base.width) + 2, 0);
    std::vector<int32_t> countStore(3 * static_cast<size_t>(base.width));
    std::vector<int32_t> pixelsOfColumn(base.width + 1, 0);
    for (int32_t j = 0; j < width; j++)
        pixelsOfColumn[static_cast<int32_t>(j / base.scale)]++;
    TableCursor cursor{start};
    int32_t lastRead = -1;  // the base row in the copy buffer
    int32_t ring[3];
    int32_t* counts[3] = {&countStore[0], &countStore[base.width], &countStore[2 * static_cast<size_t>(base.width)]};

    auto expand = [&](int32_t y, int32_t slot) {
        if (y >= 0 && y < base.height)
            lastRead = y;
        Expansion e{false, lastRead, cursor.index};
        cursor.index = fillFrom(base, e, copy.data(), particles);
        if (particles.particles.size() > plan.mostParticles)
            plan.mostParticles = particles.particles.size();
        for (int32_t x = 0; x < base.width; x++)
            counts[slot][x] = particles.countOf(x);
        plan.expansions.push_back(e);
        ring[slot] = static_cast<int32_t>(plan.expansions.size()) - 1;
    };
    auto clear = [&](int32_t slot) {
        for (int32_t x = 0; x < base.width; x++)
            counts[slot][x] = 0;
        plan.expansions.push_back(Expansion{true, -1, 0});
        ring[slot] = static_cast<int32_t>(plan.expansions.size()) - 1;
    };
    auto rotate = [&]() {
        int32_t oldestExpansion = ring[0];
        int32_t* oldestCounts = counts[0];
        ring[0] = ring[1];
        ring[1] = ring[2];
        ring[2] = oldestExpansion;
        counts[0] = counts[1];
        counts[1] = counts[2];
        counts[2] = oldestCounts;
    };

    clear(0);
    expand(0, 1);
    expand(1, 2);
    int32_t current = 0;
    int64_t draws = -1;  // of a row with this ring; -1: to be counted
    plan.ringOfRow.resize(3 * static_cast<size_t>(rows));
    plan.baseRowOfRow.resize(rows);
    plan.cursorOfRow.resize(rows);
    for (int32_t i = 0; i < rows; i++) {
        cursor.advance(static_cast<int64_t>(i) * i);
        int32_t wanted = static_cast<int32_t>(i / base.scale);
        if (wanted != current) {
            if (wanted == current + 1) {
                rotate();
                expand(wanted + 1, 2);
            } else {
                for (int32_t slot = 0; slot < 3; slot++) {
                    if (wanted - 1 + slot < 0)
                        clear(slot);
                    else
                        expand(wanted - 1 + slot, slot);
                }
            }
            current = wanted;
            draws = -1;
        }
        for (int32_t slot = 0; slot < 3; slot++)
            plan.ringOfRow[3 * static_cast<size_t>(i) + slot] = ring[slot];
        plan.baseRowOfRow[i] = current;
        plan.cursorOfRow[i] = cursor.index;
        if (draws < 0)
            draws = splatDraws(counts, pixelsOfColumn, base.width);
        cursor.advance(draws);
    }
    plan.cursorAfter = cursor.index;
}

// One worker's particle rows, made on the starting thread with room for the
// fullest rows before the workers run, so that no worker allocates: memory a
// worker thread frees stays with the process after the thread ends, and the
// next map (often the satellite photo's) would be made on top of it.
struct SplatBuffers {
    ParticleRing ring;
    RowParticles reaching;
    std::atomic<bool> inUse{false};
};

void reserveSplatBuffers(SplatBuffers& buffers, int32_t baseWidth, size_t mostParticles)
{
    const size_t cells = 3 * static_cast<size_t>(baseWidth);
    for (PackedParticleRow& row : buffers.ring.rows) {
        row.particles.reserve(mostParticles);
        row.first.reserve(static_cast<size_t>(baseWidth) + 1);
    }
    buffers.ring.rowCopy.resize(static_cast<size_t>(baseWidth) + 2);
    // A row reaches at most every particle of the three ring rows.
    buffers.reaching.particles.reserve(3 * mostParticles);
    buffers.reaching.first.reserve(cells + 1);
    buffers.reaching.counts.reserve(cells);
}

// The pool holds one set of buffers per thread that can run a band at once.
SplatBuffers& takeBuffers(std::vector<SplatBuffers>& pool)
{
    for (;;)
        for (SplatBuffers& buffers : pool)
            if (!buffers.inUse.exchange(true))
                return buffers;
}

// Splats output row i of a map of the given width.
void splatRow(ParticleRing& ring, RowParticles& reaching, const BaseMap& base, const SplatPlan& plan, int32_t i,
              uint8_t* line, int32_t width)
{
    holdExpansions(ring, base, plan, &plan.ringOfRow[3 * static_cast<size_t>(i)]);
    double phi = static_cast<double>(i) / (width / 2) * pi - pi / 2;
    double k = std::fabs(1 / std::cos(phi));
    double rootK = std::sqrt(k);
    selectRowParticles(ring, base, i, plan.baseRowOfRow[i], k, rootK, reaching);
    TableCursor cursor{plan.cursorOfRow[i]};
    for (int32_t j = 0; j < width; j++)
        line[j] = splatPixel(reaching, base, j, k, cursor);
}

int32_t splatCloudMap(const MappedFile& baseFile, const MapTrailer& trailer, MappedFile& out, int32_t width)
{
    BaseMap base = {baseFile.data, trailer.width, trailer.height, static_cast<double>(width) / trailer.width};
    SplatPlan plan;
    try {
        planSplat(base, width, currentRandomCursor(), plan);
    } catch (const std::bad_alloc&) {
        return cloudParticlesNotAllocated;
    }
    const int32_t rows = width / 2;
    std::vector<SplatBuffers> pool(static_cast<size_t>(resolveThreadCount(0)));
    try {
        for (SplatBuffers& buffers : pool)
            reserveSplatBuffers(buffers, base.width, plan.mostParticles);
    } catch (const std::bad_alloc&) {
        return cloudParticlesNotAllocated;
    }
    auto splatRows = [&](int32_t first, int32_t end) {
        SplatBuffers& buffers = takeBuffers(pool);
        for (int32_t i = first; i < end; i++)
            splatRow(buffers.ring, buffers.reaching, base, plan, i, out.data + static_cast<size_t>(i) * width, width);
        buffers.inUse.store(false);
        return true;
    };
    auto reportRow = [&](int32_t i) { reportStatus(nullptr, 100 * i / rows); };
    int32_t bandRows = rows / 64 > 4 ? rows / 64 : 4;
    runRowBands(RowWorkers{0}, rows, bandRows, splatRows, reportRow);
    setRandomCursor(plan.cursorAfter);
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
    // The workers' particle rows are freed by now; the next map, often the
    // satellite photo's, should not be made on top of them.
    returnFreedHeapMemory();
    if (code == 0)
        code = finishCloudMap(out, width, tempPath, "Clouds1");
    closeMapped(out);
    deleteFile(tempPath);
    return code;
}

// Reads a whole satellite file, a plain cloud image or a scrambled one, and
// decodes it.
int32_t loadSatellitePhoto(const char* path, KitImage& image)
{
    int64_t length = fileSize(path);
    MappedFile file;
    if (length <= 0 || openMapped(file, path, mapForReading, 0) != 0)
        return cloudSourceNotRead;
    std::vector<uint8_t> bytes(file.data, file.data + file.size);
    closeMapped(file);
    return decodeCloudPhoto(bytes.data(), bytes.size(), image);
}

int32_t loadSatelliteWithFallback(KitImage& image)
{
    char installed[maxPathLength], downloaded[maxPathLength];
    int32_t code = cloudSourceNotRead;
    if (preferences.cloudDataMode != 0 &&
        formatPath(downloaded, sizeof downloaded, "%s\\%s", dataFolder, "Clouds2.net")) {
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

// Rows on every core; each output byte depends on the photo alone.
void resamplePhoto(const KitImage& image, MappedFile& out, int32_t width)
{
    double s = static_cast<double>(width) / image.width;
    int32_t rows = width / 2;
    auto resampleRows = [&](int32_t first, int32_t end) {
        for (int32_t i = first; i < end; i++) {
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
        return true;
    };
    auto reportRow = [&](int32_t i) { reportStatus(nullptr, 100 * i / rows); };
    int32_t bandRows = rows / 64 > 4 ? rows / 64 : 4;
    runRowBands(RowWorkers{0}, rows, bandRows, resampleRows, reportRow);
}

int32_t writeMap2Preview(int32_t width)
{
    char mapPath[maxPathLength], previewPath[maxPathLength];
    MappedFile map;
    if (!cloudMapPath(mapPath, "Clouds2", width, "map") || !cloudMapPath(previewPath, "Clouds2", 300, "map") ||
        openMapped(map, mapPath, mapForReading, 0) != 0 || map.size < static_cast<uint64_t>(width) * (width / 2))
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
    TableCursor cursor{currentRandomCursor()};
    expandRowFrom(paddedRow, width, scale, slots, cursor);
    setRandomCursor(cursor.index);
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
