// How long the per-pixel surface shading of one 1920 x 1080 picture takes:
// the Sun's terms, day and night colours, blend and atmosphere for every
// pixel, with the view geometry worked out beforehand (it is not timed here)
// and the sun height tables a render makes.
// Native only.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "astro/solar_position.h"
#include "render/surface_shading.h"
#include "render/view_setup.h"

namespace {

struct Frame {
    ViewSettings settings;
    ShadingConstants constants;
    std::unique_ptr<SunHeightTable[]> sunHeightTables;  // the reflection and the shadow, as a render has them
    std::vector<ScreenPoint> points;
};

// The wallpaper defaults at a fixed moment, with the night side in view.
Frame makeFrame(Projection projection)
{
    Frame f;
    f.settings = wallpaperDefaults();
    ViewSettings& s = f.settings;
    s.projection = projection;
    s.viewMode = viewSelectedArea;
    s.viewpointX = (60.0 + 180) / 360;
    s.viewpointY = 0.4;
    s.mapWidth = 4320;
    s.mapHeight = 2160;
    s.outputWidth = 1920;
    s.outputHeight = 1080;
    s.atmosphereEnabled = 1;
    s.renderTime = utcBreakdown(1797595200);  // 2026-12-18 12:00 UTC
    prepareView(s);
    f.constants = makeShadingConstants(s, solarPosition(s.renderTime));
    f.sunHeightTables = std::make_unique<SunHeightTable[]>(2);
    fillSunHeightTables(f.constants, f.sunHeightTables[0], f.sunHeightTables[1]);
    f.constants.reflectionTable = &f.sunHeightTables[0];
    f.constants.shadowTable = &f.sunHeightTables[1];
    ScreenMapping mapping = makeScreenMapping(s);
    f.points.reserve(static_cast<size_t>(s.outputWidth) * s.outputHeight);
    for (int row = 0; row < s.outputHeight; row++)
        for (int column = 0; column < s.outputWidth; column++)
            f.points.push_back(screenToMap(mapping, column, row));
    return f;
}

void shadeFrame(benchmark::State& state, Projection projection)
{
    Frame f = makeFrame(projection);
    const Rgb24 background = {0, 0, 0};
    std::vector<Rgb24> out(f.points.size());
    for (auto _ : state) {
        for (size_t i = 0; i < f.points.size(); i++) {
            const ScreenPoint& p = f.points[i];
            DayNightTerms terms = dayNightTermsAt(f.constants, p.longitude, p.latitude);
            if (p.onEarth) {
                // A varied surface and city-lights value, without a map to read.
                SurfaceSample sample = {
                    {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 3), 90}, static_cast<int>(i * 7 % 256), 0};
                out[i] = shadeSurface(f.constants, sample, terms, background, p.discDistance);
            } else {
                out[i] = applyHalo(f.constants, background, p.discDistance, terms.cosZ);
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.points.size()));
}

void BM_ShadeGlobeFrame(benchmark::State& state)
{
    shadeFrame(state, projectionGlobe);
}

void BM_ShadeMapFrame(benchmark::State& state)
{
    shadeFrame(state, projectionMap);
}

// Where every pixel of a 1920 x 1080 globe lies and how the Sun stands
// there: by the angles (screenToMap, dayNightTermsAt), and by the point in
// space, with the polynomial arctangent and the angles only where those
// leave a doubt, as a render takes them.
void globePoints(benchmark::State& state, bool byVector)
{
    Frame f = makeFrame(projectionGlobe);
    const ViewSettings& s = f.settings;
    ScreenMapping mapping = makeScreenMapping(s);
    double sum = 0;
    for (auto _ : state) {
        for (int row = 0; row < s.outputHeight; row++)
            for (int column = 0; column < s.outputWidth; column++) {
                DayNightTerms terms;
                double mapX = 0, mapY = 0;
                if (byVector) {
                    GlobeVector v = globeVectorAt(mapping, column, row);
                    if (!v.onEarth)
                        continue;
                    bool certain = dayNightTermsOfVector(f.constants, v.unitX, v.unitY, v.unitZ, terms) &&
                                   globeMapPosition(mapping, v, mapX, mapY) && clearOfPixelEdges(mapX) &&
                                   clearOfPixelEdges(mapY);
                    if (certain) {
                        sum += terms.dayWeight + mapX + mapY;
                        continue;
                    }
                }
                ScreenPoint p = screenToMap(mapping, column, row);
                if (!p.onEarth)
                    continue;
                terms = dayNightTermsAt(f.constants, p.longitude, p.latitude);
                sum += terms.dayWeight + p.mapX + p.mapY;
            }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.outputWidth) * s.outputHeight);
}

void BM_GlobePointsByAngles(benchmark::State& state)
{
    globePoints(state, false);
}

void BM_GlobePointsByVector(benchmark::State& state)
{
    globePoints(state, true);
}

}  // namespace

BENCHMARK(BM_GlobePointsByAngles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlobePointsByVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadeGlobeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadeMapFrame)->Unit(benchmark::kMillisecond);
