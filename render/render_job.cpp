// The render job: set-up, the pixel loop, smoothing and labels, and putting
// the picture in place. Rows are shaded on several threads; everything they
// share is read-only during the loop (the maps, the per-render tables, the
// star field made beforehand in row order), so the picture and the random
// draws are the same for any number of threads. Everything a render computes
// lives in its own RenderContext. Platform-independent.
#include "render/render_job.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "astro/solar_position.h"
#include "base/path_format.h"
#include "base/row_workers.h"
#include "cities/city_labels.h"
#include "mapdata/bitmap_file.h"
#include "mapdata/map_container.h"
#include "mapdata/mapped_file.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/new_file.h"
#include "platform/picture_memory.h"
#include "render/background.h"
#include "render/cloud_layer.h"
#include "render/globe_row.h"
#include "render/map_sampling.h"
#include "render/smooth_image.h"
#include "render/star_rows.h"
#include "render/surface_shading.h"
#include "render/view_setup.h"

namespace {

std::atomic<RenderProgress> progressDisplay{nullptr};
std::atomic<int32_t> desktopWidth{1920};
std::atomic<int32_t> desktopHeight{1080};

void showProgress(int32_t percent)
{
    RenderProgress display = progressDisplay.load();
    if (display)
        display(percent);
}

// What a map view knows of an output column before any row.
struct MapColumn {
    bool inArea;
    LongitudeTerms sun;
    MapIndex surface;  // where the column samples the surface and city-lights maps
    MapIndex cloud;    // and the cloud map, drift included
};

// Where an Earth pixel samples the maps.
struct MapPlace {
    MapIndex column, cloudColumn, row;
};

// A globe's horizontal and vertical disc coordinates, per column and row.
struct DiscAxis {
    bool inArea;
    double n;  // nx of a column, ny of a row, as screenToMap computes them
};

// Where the rows of a picture bound for a file go as soon as they are final:
// written band by band while the other bands are still being shaded, so
// that writing the file overlaps the render instead of following it.
struct RowSink {
    NewFile* file = nullptr;
    bool rowsWritten = false;  // set by the render: every row is in the file (the headers are not)
    bool failed = false;       // a write failed
};

struct RenderContext {
    const ViewSettings* settings = nullptr;
    RowSink* sink = nullptr;  // null: the picture stays in memory
    const RenderInputs* inputs = nullptr;
    bool filterOn = false;
    bool isThumbnail = false;
    bool smoothing = false;  // the anti-aliasing pass will run
    ShadingConstants shading;
    ScreenMapping mapping;
    MappedFile surfaceMap;
    MappedFile urbanMap;
    MappedFile cloudMap;
    bool urbanOpen = false;
    CloudLayer clouds;
    BackgroundLayer background;
    StarRows stars;
    bool starsInUse = false;
    std::vector<MapColumn> mapColumns;            // map views
    std::vector<DiscAxis> discColumns;            // globe views
    std::vector<double> discNx;                   // the same columns' nx alone, for globeRowPoints
    std::vector<uint8_t> adjustTables;            // day, then night: the colour adjustments by table
    std::vector<SunHeightTable> sunHeightTables;  // the reflection, then the shadow
    int32_t result = 0;

    RenderContext() = default;
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;
};

bool isCancelled(const std::atomic<uint8_t>* cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed) != 0;
}

// A map is used only when it holds at least the pixels the record says it has.
bool openMapOfSize(MappedFile& map, const char* path, const ViewSettings& s, int bytesPerPixel)
{
    if (openMapped(map, path, mapForReading, 0) != 0)
        return false;
    uint64_t needed = static_cast<uint64_t>(s.mapWidth) * s.mapHeight * bytesPerPixel;
    if (s.mapWidth <= 0 || s.mapHeight <= 0 || map.size < needed) {
        closeMapped(map);
        return false;
    }
    return true;
}

void openMaps(RenderContext& c)
{
    const ViewSettings& s = *c.settings;
    char name[sizeof s.mapName + 1] = {};
    std::memcpy(name, s.mapName, sizeof s.mapName);
    char path[maxPathLength];
    const RenderInputs& in = *c.inputs;
    if (!formatPath(path, sizeof path, "%s\\%s.%s", in.programFolder, name, c.isThumbnail ? "min" : "map") ||
        !openMapOfSize(c.surfaceMap, path, s, 3)) {
        c.result = renderSurfaceMapNotOpened;
        return;
    }
    if (formatPath(path, sizeof path, "%s\\%s-%d.%s", in.programFolder, "Urban", s.mapWidth, "map"))
        c.urbanOpen = openMapOfSize(c.urbanMap, path, s, 1);
    if (s.cloudsEnabled) {
        const char* base = in.preferences.cloudType == 0 ? "Clouds1" : "Clouds2";
        if (formatPath(path, sizeof path, "%s\\%s-%d.%s", in.dataFolder, base, s.mapWidth, "map") &&
            openMapped(c.cloudMap, path, mapForReading, 0) == 0)
            attachCloudMap(c.clouds, c.cloudMap.data, c.cloudMap.size);
    }
}

void prepareOverlays(RenderContext& c, int64_t now)
{
    const ViewSettings& s = *c.settings;
    // The colour lies behind and around the Earth even without the rest of
    // the background (picture and stars).
    c.background.color =
        Rgb24{colorRed(s.backgroundColor), colorGreen(s.backgroundColor), colorBlue(s.backgroundColor)};
    if (!s.backgroundEnabled)
        return;
    loadBackground(c.background, s, c.isThumbnail, c.inputs->desktopWidth, c.inputs->desktopHeight, now);
    if (s.starsEnabled && s.starsBrightness != 0 && s.starsDensity != 0)
        c.starsInUse = buildStarRows(c.stars, s);
}

// The disc's radius in pixels, as screenToMap takes it from earthRect.
double discRadius(const Rect32& e)
{
    return (e.right - e.left + 1) * 0.5;
}

bool inColumns(const Rect32& area, int32_t column)
{
    return column >= area.left && column <= area.right;
}

bool inRows(const Rect32& area, int32_t row)
{
    return row >= area.top && row <= area.bottom;
}

// The per-column terms: screenToMap's own values, read once on a row of the
// area, since a map view's columns do not depend on the row.
bool prepareColumns(RenderContext& c)
{
    const ViewSettings& s = *c.settings;
    const Rect32& area = s.areaRect;
    try {
        if (s.projection == projectionMap) {
            c.mapColumns.resize(static_cast<size_t>(s.outputWidth));
            for (int32_t column = 0; column < s.outputWidth; column++) {
                MapColumn& m = c.mapColumns[column];
                m.inArea = inColumns(area, column) && area.top <= area.bottom;
                if (!m.inArea)
                    continue;
                ScreenPoint p = screenToMap(c.mapping, column, area.top);
                m.sun = longitudeTerms(c.shading, p.longitude);
                m.surface = mapColumnOf(p.mapX, s.mapWidth);
                m.cloud = mapColumnOf(cloudX(c.clouds, p.mapX), s.mapWidth);
            }
        } else {
            const Rect32& e = s.earthRect;
            double radius = discRadius(e);
            c.discColumns.resize(static_cast<size_t>(s.outputWidth));
            c.discNx.resize(static_cast<size_t>(s.outputWidth));
            for (int32_t column = 0; column < s.outputWidth; column++) {
                c.discColumns[column] = DiscAxis{inColumns(area, column), (column - (e.left + radius)) / radius};
                c.discNx[column] = c.discColumns[column].n;
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The columns of a globe row that can reach the disc or its halo, with their
// points worked out together beforehand: first..end - 1. When bounded, no
// column outside them reaches the disc or the halo.
struct GlobeRun {
    int32_t first = 0, end = 0;
    bool bounded = false;
    GlobeRowPoints points;
};

// Per thread: the stars and the globe points of the row being shaded.
struct RowScratch {
    StarRow stars;
    GlobeRun globe;
};

// The background of an off-Earth pixel, with its stars.
Rgb24 skyAt(const RenderContext& c, const RowScratch& scratch, int32_t column, int32_t row)
{
    Rgb24 background = backgroundColorAt(c.background, column, row);
    if (!c.starsInUse)
        return background;
    double light = starLightAt(scratch.stars, column, c.stars.cellsPerRow);
    // No light leaves every channel as it is.
    return light == 0.0 ? background : addStarLight(background, light, c.settings->starsBrightness);
}

// The background behind an Earth pixel: only the rim, the disc's outermost
// fiftieth, blends toward it, so elsewhere the plain colour stands in.
Rgb24 backgroundUnderEarth(const RenderContext& c, int32_t column, int32_t row, double discDistance)
{
    return discDistance > 0.98 ? backgroundColorAt(c.background, column, row) : c.background.color;
}

// Shades an Earth pixel straight into the picture at pixel. The background
// comes by reference: a colour of three bytes passed by value is put
// together in memory and read back in a way the processor does slowly.
void shadeEarth(const RenderContext& c, const MapPlace& place, double discDistance, const DayNightTerms& terms,
                const Rgb24& background, uint8_t* pixel)
{
    const ViewSettings& s = *c.settings;
    uint8_t bgr[3];
    sampleMapAt(c.surfaceMap.data, 3, s.mapWidth, s.mapHeight, place.column, place.row, c.filterOn, bgr);
    uint8_t urban = 0;
    if (c.urbanOpen)
        sampleMapAt(c.urbanMap.data, 1, s.mapWidth, s.mapHeight, place.column, place.row, c.filterOn, &urban);
    Rgb24 surface = {bgr[2], bgr[1], bgr[0]};
    double opacity = applyCloudsAt(c.clouds, place.cloudColumn, place.row, surface);
    SurfaceSample sample = {surface, urban, opacity};
    shadeSurfaceInto(c.shading, sample, terms, background, discDistance, pixel);
}

// The channels go through one integer: written straight from the colour,
// the compiler would put its bytes into memory and read two of them back as
// one, which the processor can only do slowly.
void putPixel(uint8_t* line, int32_t column, Rgb24 color)
{
    uint32_t packed = color.blue | static_cast<uint32_t>(color.green) << 8 | static_cast<uint32_t>(color.red) << 16;
    line[3 * column] = static_cast<uint8_t>(packed);
    line[3 * column + 1] = static_cast<uint8_t>(packed >> 8);
    line[3 * column + 2] = static_cast<uint8_t>(packed >> 16);
}

// Everything a row calls is inlined into its loop (flatten): the terms, the
// samples and the shading of a pixel then stay in registers.
[[gnu::flatten]] void shadeMapRow(const RenderContext& c, const RowScratch& scratch, int32_t row, uint8_t* line)
{
    const ViewSettings& s = *c.settings;
    bool rowInArea = inRows(s.areaRect, row);
    ScreenPoint rowPoint = {false, 0, 0, 0, 0, -1};
    LatitudeTerms latitude = {};
    MapIndex mapRow = {0, 0.0};
    if (rowInArea && s.areaRect.left <= s.areaRect.right) {
        rowPoint = screenToMap(c.mapping, s.areaRect.left, row);
        latitude = latitudeTerms(c.shading, rowPoint.latitude);
        mapRow = mapRowOf(rowPoint.mapY, s.mapHeight);
    }
    for (int32_t column = 0; column < s.outputWidth; column++) {
        const MapColumn& m = c.mapColumns[column];
        if (!rowInArea || !m.inArea || !rowPoint.onEarth) {
            // Off the map the disc distance is 0 or -1: no halo.
            putPixel(line, column, skyAt(c, scratch, column, row));
            continue;
        }
        // A map has no disc: its distance is 0 everywhere on the Earth, so
        // no rim blends toward the background and its plain colour stands in.
        DayNightTerms terms = dayNightTermsOf(c.shading, latitude, m.sun);
        shadeEarth(c, MapPlace{m.surface, m.cloud, mapRow}, 0, terms, c.background.color, line + 3 * column);
    }
}

// screenToMap of a globe pixel, worked out only if a stage needs its exact angles.
struct ExactGlobePoint {
    const ScreenMapping& mapping;
    int32_t column, row;
    bool known = false;
    ScreenPoint exact = {};

    const ScreenPoint& point()
    {
        if (!known)
            exact = screenToMap(mapping, column, row);
        known = true;
        return exact;
    }
};

// Where an on-Earth globe pixel samples the maps: by the polynomial angles
// where every position lies clear of a pixel's edge and the nearest pixel is
// read, so that the pixels are those of the exact angles; else by these.
// The polynomial map position comes from the row's run where it has one.
MapPlace globePlace(const RenderContext& c, const GlobeVector& vector, const GlobeRun& run, int32_t column,
                    ExactGlobePoint& exact)
{
    const ViewSettings& s = *c.settings;
    double mapX = 0, mapY = 0;
    bool inRun = column >= run.first && column < run.end;
    bool mapped = false;
    if (!c.filterOn) {
        int32_t i = column - run.first;
        mapped = inRun ? run.points.mapped[i] != 0 : globeMapPosition(c.mapping, vector, mapX, mapY);
        if (inRun && mapped) {
            mapX = run.points.mapX[i];
            mapY = run.points.mapY[i];
        }
    }
    if (mapped) {
        double cloudColumn = cloudX(c.clouds, mapX);
        if (clearOfPixelEdges(mapX) && clearOfPixelEdges(cloudColumn) && clearOfPixelEdges(mapY))
            return MapPlace{mapColumnOf(mapX, s.mapWidth), mapColumnOf(cloudColumn, s.mapWidth),
                            mapRowOf(mapY, s.mapHeight)};
    }
    const ScreenPoint& p = exact.point();
    return MapPlace{mapColumnOf(p.mapX, s.mapWidth), mapColumnOf(cloudX(c.clouds, p.mapX), s.mapWidth),
                    mapRowOf(p.mapY, s.mapHeight)};
}

// Whether the city lights of an Earth pixel take the palette step of the
// exact terms from terms worked out by the point's vector: inside the
// transition band their weight may lie a rounding away from the exact one.
bool cityLightStepCertain(const RenderContext& c, const MapPlace& place, const DayNightTerms& terms)
{
    if (!c.urbanOpen || !(terms.dayWeight > 0 && terms.dayWeight < 1))
        return true;
    const ViewSettings& s = *c.settings;
    uint8_t urban;
    sampleMapAt(c.urbanMap.data, 1, s.mapWidth, s.mapHeight, place.column, place.row, c.filterOn, &urban);
    return cityLightStepClear(c.shading, urban, terms.dayWeight);
}

// The run of a globe row: the columns whose disc distance may reach the
// disc (or the halo's outer edge), two more on each side for rounding, so
// that every column outside it is sky. No run outside the area, nor without
// the memory for it: the row's loop then works every column out alone.
void prepareGlobeRun(const RenderContext& c, int32_t row, GlobeRun& run)
{
    const ViewSettings& s = *c.settings;
    const Rect32& e = s.earthRect;
    double radius = discRadius(e);
    double ny = (radius + e.top - row - 0.5) / radius;
    double reach = c.shading.atmosphereEnabled && c.shading.outerRadius > 1 ? c.shading.outerRadius : 1;
    double halfWidth = reach * reach - ny * ny;
    run.first = run.end = 0;
    run.bounded = false;
    if (!inRows(s.areaRect, row))
        return;
    run.bounded = true;
    if (!(halfWidth >= 0))
        return;
    double centre = e.left + radius, span = std::sqrt(halfWidth) * radius;
    double first = std::floor(centre - span) - 2, end = std::ceil(centre + span) + 3;
    run.first = first > 0 ? static_cast<int32_t>(first) : 0;
    run.end = end < s.outputWidth ? static_cast<int32_t>(end) : s.outputWidth;
    if (run.end > run.first &&
        !globeRowPoints(c.mapping, c.discNx.data() + run.first, ny, run.end - run.first, run.points)) {
        run.first = run.end = 0;
        run.bounded = false;
    }
}

// Inlined whole, as a map row.
[[gnu::flatten]] void shadeGlobeRow(const RenderContext& c, const RowScratch& scratch, int32_t row, uint8_t* line)
{
    const ViewSettings& s = *c.settings;
    const Rect32& e = s.earthRect;
    double radius = discRadius(e);
    bool rowInArea = inRows(s.areaRect, row);
    double ny = (radius + e.top - row - 0.5) / radius;
    for (int32_t column = 0; column < s.outputWidth; column++) {
        const DiscAxis& x = c.discColumns[column];
        bool inRun = column >= scratch.globe.first && column < scratch.globe.end;
        double distance = !(rowInArea && x.inArea) || (!inRun && scratch.globe.bounded) ? -1
                          : inRun ? scratch.globe.points.discDistance[column - scratch.globe.first]
                                  : std::sqrt(x.n * x.n + ny * ny);
        bool reached =
            distance >= 0 && (distance <= 1 || (c.shading.atmosphereEnabled && distance <= c.shading.outerRadius));
        if (!reached) {
            // Outside the area, or beyond the halo: only the sky.
            putPixel(line, column, skyAt(c, scratch, column, row));
            continue;
        }
        GlobeVector vector = inRun ? globeVectorOfRun(scratch.globe.points, column - scratch.globe.first)
                                   : globeVectorOf(c.mapping, x.n, ny, distance);
        ExactGlobePoint exact = {c.mapping, column, row};
        DayNightTerms terms;
        bool byVector = dayNightTermsOfVector(c.shading, vector.unitX, vector.unitY, vector.unitZ, terms);
        if (!byVector)
            terms = dayNightTermsAt(c.shading, exact.point().longitude, exact.point().latitude);
        if (vector.onEarth) {
            MapPlace place = globePlace(c, vector, scratch.globe, column, exact);
            if (byVector && !cityLightStepCertain(c, place, terms))
                terms = dayNightTermsAt(c.shading, exact.point().longitude, exact.point().latitude);
            Rgb24 background = backgroundUnderEarth(c, column, row, vector.discDistance);
            shadeEarth(c, place, vector.discDistance, terms, background, line + 3 * column);
        } else {
            putPixel(line, column,
                     applyHalo(c.shading, skyAt(c, scratch, column, row), vector.discDistance, terms.cosZ));
        }
    }
}

RowWorkers workersOf(const RenderInputs& inputs)
{
    return RowWorkers{inputs.threads};
}

// Rows a worker takes at a time: about four bands a thread. Each thread
// works a part of the picture of its own (base/row_workers.cpp), and the
// bands let a thread whose part was quicker take over rows of the slower
// ones; more and shorter bands cost more processor time for the same wall
// time (with eight a thread, a 1080p globe on 15 threads took 6 % more,
// with sixteen 11 %, measured before the parts).
int32_t bandRowsFor(const RowWorkers& workers, int32_t rows)
{
    int32_t bands = 4 * resolveThreadCount(workers.threads);
    return rows / bands > 1 ? rows / bands : 1;
}

// The rows are final once shaded when neither the smoothing pass nor the
// labels come over them afterwards.
bool rowsFinalWhenShaded(const RenderContext& c)
{
    return !c.smoothing && !(c.settings->citiesEnabled && c.settings->cityCount > 0);
}

// Writes rows first..end - 1 (counted from the top) into the sink's file;
// stored bottom row first, they lie together, the last of them first.
void writeRowsToSink(RowSink& sink, const PictureView& picture, int32_t first, int32_t end)
{
    if (end <= first || sink.failed)
        return;
    uint64_t offset = bitmapPixelsOffset + static_cast<uint64_t>(picture.height - end) * picture.stride;
    uint64_t bytes = static_cast<uint64_t>(end - first) * picture.stride;
    if (!writeNewFileAt(*sink.file, offset, pictureAt(picture, 0, end - 1), bytes))
        sink.failed = true;
}

// The shaded bands of a picture on their way into the sink's file. The
// thread that finishes a band writes every shaded band not yet written,
// unless another thread is writing: the file is then written while the
// other bands are still being shaded, whatever order they finish in, and
// by one thread at a time (threads writing one file at once wait for its
// lock, and the system spins on it).
struct BandWriter {
    RowSink* sink = nullptr;
    const PictureView* picture = nullptr;
    int32_t rows = 0, bandRows = 1, bands = 0;
    std::unique_ptr<std::atomic<uint8_t>[]> state;  // a band's: bandShaded, bandWritten or 0
    std::mutex writing;
};

constexpr uint8_t bandShaded = 1, bandWritten = 2;

// A writer for the sink's file; none (null sink) without the memory for it,
// so that the picture is written whole after the render.
void startBandWriter(BandWriter& w, RowSink* sink, const PictureView& picture, int32_t rows, int32_t bandRows)
{
    w.bands = (rows + bandRows - 1) / bandRows;
    w.state.reset(new (std::nothrow) std::atomic<uint8_t>[w.bands]);
    if (!w.state)
        return;
    for (int32_t band = 0; band < w.bands; band++)
        w.state[band].store(0, std::memory_order_relaxed);
    w.sink = sink;
    w.picture = &picture;
    w.rows = rows;
    w.bandRows = bandRows;
}

// Writes the shaded bands not yet written, runs of them at a time; the
// caller holds the writing lock.
void writeShadedBands(BandWriter& w)
{
    for (int32_t band = 0; band < w.bands;) {
        int32_t end = band;
        while (end < w.bands && w.state[end].load(std::memory_order_acquire) == bandShaded)
            end++;
        if (end == band) {
            band++;
            continue;
        }
        writeRowsToSink(*w.sink, *w.picture, band * w.bandRows, std::min(end * w.bandRows, w.rows));
        for (; band < end; band++)
            w.state[band].store(bandWritten, std::memory_order_relaxed);
    }
}

bool everyBandWritten(const BandWriter& w)
{
    for (int32_t band = 0; band < w.bands; band++)
        if (w.state[band].load() != bandWritten)
            return false;
    return true;
}

// Rows first..end - 1, whole bands, are shaded: they and the others shaded
// so far go into the file unless another thread is writing (a band it has
// passed by then waits for the next one, or for the end of the render).
void rowsShadedFor(BandWriter& w, int32_t first, int32_t end)
{
    if (w.sink == nullptr)
        return;
    for (int32_t band = first / w.bandRows; band * w.bandRows < end; band++)
        w.state[band].store(bandShaded, std::memory_order_release);
    if (!w.writing.try_lock())
        return;
    writeShadedBands(w);
    w.writing.unlock();
}

// Shades every row into the picture; false when the render was cancelled.
bool renderPixels(RenderContext& c, const PictureView& picture, const std::atomic<uint8_t>* cancel)
{
    const ViewSettings& s = *c.settings;
    RowSink* sink = c.sink != nullptr && rowsFinalWhenShaded(c) && picture.stride > 0 ? c.sink : nullptr;
    RowWorkers workers = workersOf(*c.inputs);
    const int32_t bandRows = bandRowsFor(workers, s.outputHeight);
    BandWriter writer;
    if (sink != nullptr)
        startBandWriter(writer, sink, picture, s.outputHeight, bandRows);
    int32_t progressRows = c.smoothing ? 2 * s.outputHeight : s.outputHeight;
    bool map = s.projection == projectionMap;
    uint32_t padding = picture.stride - 3 * static_cast<uint32_t>(s.outputWidth);
    auto shadeRows = [&](int32_t first, int32_t end) {
        RowScratch scratch;
        for (int32_t row = first; row < end; row++) {
            if (isCancelled(cancel))
                return false;
            if (c.starsInUse)
                prepareStarRow(c.stars, row, s.outputWidth, scratch.stars);
            if (!map)
                prepareGlobeRun(c, row, scratch.globe);
            uint8_t* line = pictureAt(picture, 0, row);
            if (map)
                shadeMapRow(c, scratch, row, line);
            else
                shadeGlobeRow(c, scratch, row, line);
            std::memset(line + 3 * static_cast<size_t>(s.outputWidth), 0, padding);
        }
        rowsShadedFor(writer, first, end);
        return true;
    };
    auto reportRow = [&](int32_t row) {
        if (!c.isThumbnail)
            showProgress(row * 100 / progressRows);
    };
    bool finished = runRowBands(workers, s.outputHeight, bandRows, shadeRows, reportRow) && !isCancelled(cancel);
    if (finished && writer.sink != nullptr) {
        std::lock_guard<std::mutex> held(writer.writing);
        writeShadedBands(writer);
        sink->rowsWritten = !sink->failed && everyBandWritten(writer);
    }
    return finished;
}

void smoothingProgress(int32_t percent)
{
    showProgress(percent);
}

// Smoothing and labels over the finished pixels; false when cancelled.
bool finishPicture(RenderContext& c, const PictureView& picture, const std::atomic<uint8_t>* cancel)
{
    const ViewSettings& s = *c.settings;
    if (c.smoothing &&
        !smoothPicture(picture, s.antiAliasingSmoothness, c.isThumbnail, cancel,
                       c.isThumbnail ? nullptr : smoothingProgress, workersOf(*c.inputs)) &&
        isCancelled(cancel))
        return false;
    if (s.citiesEnabled && s.cityCount > 0)
        drawCityLabelsOn(picture, s, c.inputs->desktopWidth, c.inputs->desktopHeight,
                         c.inputs->preferences.terminatorShiftMinutes);
    return true;
}

// The pixels are the maps' only when no map changed while they were read.
int32_t changedMapResult(const RenderContext& c)
{
    if (mappedFileChanged(c.surfaceMap))
        return renderSurfaceMapChanged;
    if (mappedFileChanged(c.urbanMap))
        return renderUrbanMapChanged;
    if (mappedFileChanged(c.cloudMap))
        return renderCloudMapChanged;
    return 0;
}

// The slices of a map released side by side: whole page tables (2 MB of
// addresses each), so that no two wait for one page-table lock, and four of
// them, since each release also has the system tell every processor of the
// process to forget the pages (with 2 MB slices a 1080p map took 1 ms more
// processor time for the same wall time).
constexpr uint64_t releaseSpan = uint64_t(8) << 20;

struct MapSlice {
    const MappedFile* map;
    uint64_t offset, count;
};

// Gives the pages of the maps back to the system side by side on the
// helpers, before the maps are closed: closing a 28 MB map that a render
// has read everywhere otherwise gives back its 7,000 pages one by one on
// this thread after the last row (2 of a 1080p globe's 17 ms on 15 threads).
void releaseMapPagesSideBySide(RenderContext& c)
{
    RowWorkers workers = workersOf(*c.inputs);
    if (resolveThreadCount(workers.threads) < 2)
        return;
    std::vector<MapSlice> slices;
    try {
        for (const MappedFile* map : {&c.surfaceMap, &c.urbanMap, &c.cloudMap})
            for (uint64_t offset = 0, count = 0; map->data != nullptr && offset < map->size; offset += count) {
                count = releaseSpan - (reinterpret_cast<uintptr_t>(map->data) + offset) % releaseSpan;
                slices.push_back(MapSlice{map, offset, count});
            }
    } catch (const std::bad_alloc&) {
        return;  // closing the maps gives the pages back
    }
    runTasks(workers, static_cast<int32_t>(slices.size()),
             [&](int32_t k) { releaseMappedPages(*slices[k].map, slices[k].offset, slices[k].count); });
}

void releaseAll(RenderContext& c)
{
    releaseBackground(c.background);
    c.stars = StarRows{};
    showProgress(100);
    releaseMapPagesSideBySide(c);
    closeMapped(c.surfaceMap);
    closeMapped(c.urbanMap);
    closeMapped(c.cloudMap);
}

template <typename Table>
bool reserve(std::vector<Table>& tables, size_t count)
{
    try {
        tables.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The per-render tables, filled side by side by the helper threads: the
// colour adjustments of the day and night sides, the sun reflection and the
// Earth's shadow. A render without the memory for a table works its values
// out for every pixel.
void prepareTables(RenderContext& c)
{
    const ViewSettings& s = *c.settings;
    const bool adjust = reserve(c.adjustTables, 2 * static_cast<size_t>(adjustTableSize));
    const bool heights = reserve(c.sunHeightTables, 2);
    int dayRowStep = 256, nightRowStep = 256;
    auto fill = [&](int32_t table) {
        if (table == 0 && heights)
            fillReflectionTable(c.shading, c.sunHeightTables[0]);
        if (table == 1 && heights)
            fillShadowTable(c.shading, c.sunHeightTables[1]);
        if (table == 2 && adjust) {
            fillAdjustTable(&c.adjustTables[0], s.dayColor, s.dayBrightness, s.dayContrast);
            dayRowStep = adjustTableRowStep(&c.adjustTables[0]);
        }
        if (table == 3 && adjust) {
            fillAdjustTable(&c.adjustTables[adjustTableSize], s.nightColor, s.nightBrightness, s.nightContrast);
            nightRowStep = adjustTableRowStep(&c.adjustTables[adjustTableSize]);
        }
    };
    runTasks(workersOf(*c.inputs), 4, fill);
    if (adjust) {
        c.shading.dayAdjust = &c.adjustTables[0];
        c.shading.nightAdjust = &c.adjustTables[adjustTableSize];
        c.shading.dayAdjustRowStep = dayRowStep;
        c.shading.nightAdjustRowStep = nightRowStep;
    }
    if (heights) {
        c.shading.reflectionTable = &c.sunHeightTables[0];
        c.shading.shadowTable = &c.sunHeightTables[1];
    }
}

// Set-up and pixels into the bitmap file image at bitmap (54 header bytes,
// then the rows); the result code, with *cancelledOut set when the render
// stopped early.
int32_t renderInto(uint8_t* bitmap, const ViewSettings& settings, const RenderInputs& inputs,
                   const std::atomic<uint8_t>* cancel, bool* cancelledOut, RowSink* sink)
{
    RenderContext c;
    c.settings = &settings;
    c.sink = sink;
    c.inputs = &inputs;
    c.filterOn =
        settings.smoothingEnabled && (settings.filterMode == 2 || (settings.filterMode == 1 && settings.zoom > 1.0));
    c.isThumbnail = settings.mapWidth == thumbnailWidth;
    c.smoothing = settings.smoothingEnabled && settings.antiAliasingEnabled;
    int64_t now = inputs.nowSeconds;

    SubsolarPoint sun = solarPosition(settings.renderTime);
    c.shading = makeShadingConstants(settings, sun);
    c.mapping = makeScreenMapping(settings);
    prepareTables(c);
    setupCloudLayer(c.clouds, settings, inputs.preferences, now, c.filterOn);

    *cancelledOut = false;
    openMaps(c);
    if (c.result == 0) {
        prepareOverlays(c, now);
        PictureView picture = {bitmap + bitmapPixelsOffset, settings.outputWidth, settings.outputHeight,
                               bitmapStride(settings.outputWidth)};
        fillBitmapHeaders(bitmap, settings.outputWidth, settings.outputHeight);
        if (!prepareColumns(c))
            c.result = renderTempNotCreated;
        else
            *cancelledOut = !renderPixels(c, picture, cancel) || !finishPicture(c, picture, cancel);
        if (c.result == 0)
            c.result = changedMapResult(c);
    }
    releaseAll(c);
    return c.result;
}

// The picture's memory for as long as the render and the write need it.
struct PictureMemory {
    uint8_t* data;
    uint64_t size;
    explicit PictureMemory(uint64_t bytes) : data(allocatePictureMemory(bytes)), size(bytes) {}
    ~PictureMemory() { freePictureMemory(data, size); }
    PictureMemory(const PictureMemory&) = delete;
    PictureMemory& operator=(const PictureMemory&) = delete;
};

bool validPictureSize(const ViewSettings& s)
{
    return s.outputWidth >= 0 && s.outputHeight >= 0 && s.outputWidth <= maxPictureSide &&
           s.outputHeight <= maxPictureSide;
}

// The picture's headers and whatever rows the render has not written yet
// into the file; closes it. False when a write failed.
bool finishPictureFile(NewFile& file, const RowSink& sink, const uint8_t* bitmap, uint64_t size)
{
    bool written = !sink.failed && writeNewFileAt(file, 0, bitmap, sink.rowsWritten ? bitmapPixelsOffset : size);
    closeNewFile(file);
    return written;
}

}  // namespace

void setRenderProgressDisplay(RenderProgress display)
{
    progressDisplay.store(display);
}

void setDesktopSize(int32_t width, int32_t height)
{
    desktopWidth.store(width);
    desktopHeight.store(height);
}

RenderInputs renderInputsNow()
{
    RenderInputs inputs = {};
    std::memcpy(inputs.programFolder, programFolder, sizeof inputs.programFolder);
    std::memcpy(inputs.dataFolder, dataFolder, sizeof inputs.dataFolder);
    inputs.preferences = preferences;
    inputs.desktopWidth = desktopWidth.load();
    inputs.desktopHeight = desktopHeight.load();
    inputs.nowSeconds = utcNowSeconds();
    inputs.placeRetries = standardCopyRetries;
    inputs.threads = 0;
    return inputs;
}

int32_t renderView(const char* outputPath, const ViewSettings& settings, const std::atomic<uint8_t>* cancel)
{
    return renderViewWith(outputPath, settings, renderInputsNow(), cancel);
}

int32_t renderViewWith(const char* outputPath, const ViewSettings& settings, const RenderInputs& inputs,
                       const std::atomic<uint8_t>* cancel, bool* cancelledOut)
{
    if (cancelledOut)
        *cancelledOut = false;
    if (!validPictureSize(settings))
        return renderTempNotCreated;
    char tempPath[maxPathLength];
    if (!nameTemporaryBeside(outputPath, tempPath, sizeof tempPath))
        return renderTempNotCreated;
    // The temporary file comes first, so that a folder that cannot take it
    // fails before the render rather than after.
    NewFile file;
    if (!createNewFile(file, tempPath)) {
        deleteFile(tempPath);
        return renderTempNotCreated;
    }
    // The rows go into memory of the picture's own and from there into the
    // file as they are finished: its pages cost the system less than those
    // of a mapped file, each of which it would also have to find in the
    // file, make room for on the disk and mark for writing.
    const uint64_t size = bitmapFileSize(settings.outputWidth, settings.outputHeight);
    PictureMemory picture(size);
    if (picture.data == nullptr) {
        closeNewFile(file);
        deleteFile(tempPath);
        return renderTempNotCreated;
    }
    bool cancelled = false;
    RowSink sink;
    sink.file = &file;
    int32_t result = renderInto(picture.data, settings, inputs, cancel, &cancelled, &sink);
    cancelled = cancelled || isCancelled(cancel);
    if (result == 0 && !cancelled) {
        if (!finishPictureFile(file, sink, picture.data, size))
            result = renderTempNotCreated;
        else if (!moveOverWithRetries(tempPath, outputPath, inputs.placeRetries))
            result = renderPictureNotPlaced;
    }
    closeNewFile(file);
    deleteFile(tempPath);
    if (cancelledOut)
        *cancelledOut = cancelled;
    return cancelled ? 0 : result;
}

int32_t renderViewInMemory(const ViewSettings& settings, const RenderInputs& inputs, const std::atomic<uint8_t>* cancel,
                           std::vector<uint8_t>& bitmapOut, bool* cancelledOut)
{
    *cancelledOut = false;
    bitmapOut.clear();
    if (!validPictureSize(settings))
        return renderTempNotCreated;
    try {
        bitmapOut.resize(bitmapFileSize(settings.outputWidth, settings.outputHeight));
    } catch (const std::bad_alloc&) {
        return renderTempNotCreated;
    }
    int32_t result = renderInto(bitmapOut.data(), settings, inputs, cancel, cancelledOut, nullptr);
    if (result != 0 || *cancelledOut || isCancelled(cancel)) {
        *cancelledOut = *cancelledOut || isCancelled(cancel);
        bitmapOut.clear();
    }
    return *cancelledOut ? 0 : result;
}
