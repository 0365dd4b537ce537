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

}  // namespace

BENCHMARK(BM_ShadeGlobeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadeMapFrame)->Unit(benchmark::kMillisecond);
