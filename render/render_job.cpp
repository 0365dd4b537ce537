// The render job: set-up, the pixel loop, smoothing and labels, and the
// replacement of the output. Everything a render computes lives in its own
// RenderContext, so renders on several threads never share state beyond the
// read-only maps and the shared random cursor. Platform-independent.
#include "render/render_job.h"

#include <cstdio>
#include <cstring>

#include "astro/solar_position.h"
#include "cities/city_labels.h"
#include "base/file_replace.h"
#include "base/folders.h"
#include "base/path_format.h"
#include "mapdata/bitmap_file.h"
#include "mapdata/map_container.h"
#include "mapdata/mapped_file.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "render/background.h"
#include "render/cloud_layer.h"
#include "render/map_sampling.h"
#include "render/smooth_image.h"
#include "render/star_field.h"
#include "render/surface_shading.h"
#include "render/view_setup.h"
#include "settings/preferences.h"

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

struct RenderContext {
    const ViewSettings* settings = nullptr;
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
    StarField stars;
    bool starsInUse = false;
    MappedFile output;
    char tempPath[maxPathLength] = {};
    bool tempNamed = false;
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
    if (!s.backgroundEnabled) {
        c.background.color = Rgb24{0, 0, 0};
        return;
    }
    loadBackground(c.background, s, c.isThumbnail, c.inputs->desktopWidth, c.inputs->desktopHeight, now);
    if (s.starsEnabled && s.starsBrightness != 0 && s.starsDensity != 0)
        c.starsInUse = buildStarField(c.stars, s);
}

bool nameTemporaryFile(RenderContext& c, const char* outputPath)
{
    uint32_t tick = static_cast<uint32_t>(tickMilliseconds());
    for (uint32_t attempt = 0; attempt < 100000; attempt++) {
        if (!formatPath(c.tempPath, sizeof c.tempPath, "%s%08X.tmp", outputPath, tick + attempt))
            return false;
        if (!fileExists(c.tempPath)) {
            c.tempNamed = true;
            return true;
        }
    }
    return false;
}

bool createOutput(RenderContext& c, const char* outputPath)
{
    const ViewSettings& s = *c.settings;
    if (!nameTemporaryFile(c, outputPath) ||
        openMapped(c.output, c.tempPath, mapForWriting, bitmapFileSize(s.outputWidth, s.outputHeight)) != 0) {
        c.result = renderTempNotCreated;
        return false;
    }
    if (writeBitmapHeaders(c.output, s.outputWidth, s.outputHeight) != 0) {
        c.result = renderHeaderNotWritten;
        return false;
    }
    return true;
}

Rgb24 shadePixel(const RenderContext& c, int32_t column, int32_t row)
{
    const ViewSettings& s = *c.settings;
    ScreenPoint point = screenToMap(c.mapping, column, row);
    Rgb24 background = backgroundColorAt(c.background, column, row);
    DayNightTerms terms = dayNightTerms(c.shading, point.longitude, point.latitude);
    if (point.onEarth) {
        uint8_t bgr[3];
        sampleMap(c.surfaceMap.data, 3, s.mapWidth, s.mapHeight, point.mapX, point.mapY, c.filterOn, bgr);
        uint8_t urban = 0;
        if (c.urbanOpen)
            sampleMap(c.urbanMap.data, 1, s.mapWidth, s.mapHeight, point.mapX, point.mapY, c.filterOn, &urban);
        Rgb24 surface = {bgr[2], bgr[1], bgr[0]};
        double opacity = applyClouds(c.clouds, point.mapX, point.mapY, surface);
        SurfaceSample sample = {surface, urban, opacity};
        return shadeSurface(c.shading, sample, terms, background, point.discDistance);
    }
    if (c.starsInUse)
        background = addStarLight(background, starIntensity(c.stars, column, row), s.starsBrightness);
    return applyHalo(c.shading, background, point.discDistance, terms.cosZ);
}

// Returns false when the render was cancelled.
bool renderPixels(RenderContext& c, const std::atomic<uint8_t>* cancel)
{
    const ViewSettings& s = *c.settings;
    int64_t stride = bitmapStride(s.outputWidth);
    int32_t progressRows = c.smoothing ? 2 * s.outputHeight : s.outputHeight;
    for (int32_t row = 0; row < s.outputHeight; row++) {
        if (c.starsInUse)
            scrollStarField(c.stars, row);
        if (!c.isThumbnail)
            showProgress(row * 100 / progressRows);
        uint8_t* line = c.output.data + 54 + (s.outputHeight - 1 - row) * stride;
        for (int32_t column = 0; column < s.outputWidth; column++) {
            Rgb24 color = shadePixel(c, column, row);
            line[3 * column] = color.blue;
            line[3 * column + 1] = color.green;
            line[3 * column + 2] = color.red;
            if (isCancelled(cancel))
                return false;
        }
    }
    return true;
}

void smoothingProgress(int32_t percent)
{
    showProgress(percent);
}

void finishPicture(RenderContext& c, const std::atomic<uint8_t>* cancel)
{
    const ViewSettings& s = *c.settings;
    if (c.smoothing)
        c.result = smoothImage(c.tempPath, s.antiAliasingSmoothness, c.isThumbnail, cancel,
                               c.isThumbnail ? nullptr : smoothingProgress);
    if (s.citiesEnabled && s.cityCount > 0)
        c.result = drawCityLabels(c.tempPath, s, c.inputs->desktopWidth, c.inputs->desktopHeight);
}

void releaseAll(RenderContext& c)
{
    releaseBackground(c.background);
    releaseStarField(c.stars);
    showProgress(100);
    closeMapped(c.surfaceMap);
    closeMapped(c.urbanMap);
    closeMapped(c.cloudMap);
    closeMapped(c.output);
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
    return inputs;
}

int32_t renderView(const char* outputPath, const ViewSettings& settings, const std::atomic<uint8_t>* cancel)
{
    return renderViewWith(outputPath, settings, renderInputsNow(), cancel);
}

int32_t renderViewWith(const char* outputPath, const ViewSettings& settings, const RenderInputs& inputs,
                       const std::atomic<uint8_t>* cancel)
{
    RenderContext c;
    c.settings = &settings;
    c.inputs = &inputs;
    c.filterOn = settings.smoothingEnabled && (settings.filterMode == 2 || (settings.filterMode == 1 && settings.zoom > 1.0));
    c.isThumbnail = settings.mapWidth == thumbnailWidth;
    c.smoothing = settings.smoothingEnabled && settings.antiAliasingEnabled;
    int64_t now = inputs.nowSeconds;

    SubsolarPoint sun = solarPosition(settings.renderTime);
    c.shading = makeShadingConstants(settings, sun);
    c.mapping = makeScreenMapping(settings);
    setupCloudLayer(c.clouds, settings, inputs.preferences, now, c.filterOn);

    openMaps(c);
    bool cancelled = false;
    if (c.result == 0) {
        prepareOverlays(c, now);
        if (createOutput(c, outputPath)) {
            cancelled = !renderPixels(c, cancel);
            closeMapped(c.surfaceMap);
            closeMapped(c.output);
            if (!cancelled)
                finishPicture(c, cancel);
        }
    }
    releaseAll(c);
    if (c.result == 0 && !cancelled && !isCancelled(cancel) && c.tempNamed)
        copyOverWithRetries(c.tempPath, outputPath, inputs.placeRetries);
    if (c.tempNamed)
        deleteFile(c.tempPath);
    return cancelled ? 0 : c.result;
}
