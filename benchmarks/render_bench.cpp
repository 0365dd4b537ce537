// Time of one whole picture: map and globe views with the built-in settings
// and synthetic clouds, at 1920 x 1080 and 3840 x 2160, on one thread and on
// one a processor, rendered from a 4320 x 2160 working map (with its
// city-lights and cloud maps) made in a temporary folder; and the PNG
// encoding of a finished picture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/data_folder.h"
#include "base/row_workers.h"
#include "mapdata/bitmap_file.h"
#include "mapdata/map_container.h"
#include "mapdata/picture_png.h"
#include "render/image_render.h"
#include "render/random_table.h"
#include "render/render_job.h"

namespace {

// Generates patterned map files in a temporary folder, points both the program and the data folder
// there, and times renders and a PNG encoding against them. A BenchFolder must exist before any
// render, since it sets the folders, writes the maps and fills the random table. The two views
// share renderPicture and differ only in the settings handed in; the PNG case renders once in
// memory and times just the encoder. The folder is a function-local static, so repeated calls of a
// benchmark function do not write the maps again.
void writeMap(const std::string& path, int32_t kind, int32_t width, int32_t height, int bytesPerPixel)
{
    // The 12 extra bytes hold the trailer behind the pixels: 4320 x 2160 at 3 bytes a pixel gives
    // 27993600 + 12.
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * bytesPerPixel + 12);
    // Each channel rises at its own rate along a row and wraps at 256: at x = 100, y = 10 the
    // three channels get 130, 230 and 330 & 0xFF = 74.
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++)
            for (int c = 0; c < bytesPerPixel; c++)
                bytes[(static_cast<size_t>(y) * width + x) * bytesPerPixel + c] =
                    static_cast<uint8_t>((x * (c + 1) + y * 3) & 0xFF);
    MapTrailer trailer = {kind, width, height};
    std::memcpy(&bytes[bytes.size() - 12], &trailer, 12);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

struct BenchFolder {
    std::filesystem::path root;
    BenchFolder()
    {
        root = std::filesystem::temp_directory_path() / "lumaterra-render-bench";
        std::filesystem::create_directories(root);
        setProgramFolder(root.string().c_str());
        setDataFolder(root.string().c_str());
        writeMap((root / "Photographic (10 km).map").string(), 1, 4320, 2160, 3);
        writeMap((root / "Urban-4320.map").string(), 2, 4320, 2160, 1);
        writeMap((root / "Clouds1-4320.map").string(), 3, 4320, 2160, 1);
        initRandomTable();
    }
    ~BenchFolder() { std::filesystem::remove_all(root); }
};

// Arguments: picture width, height, threads (0: one a processor).
void renderPicture(benchmark::State& state, const ViewSettings& defaults)
{
    static BenchFolder folder;
    std::string output = (folder.root / "picture.bmp").string();
    int32_t width = static_cast<int32_t>(state.range(0)), height = static_cast<int32_t>(state.range(1));
    RenderInputs inputs = renderInputsNow();
    // Built-in preferences replace the current ones, so that timings do not depend on them.
    inputs.preferences = preferenceDefaults();
    inputs.threads = static_cast<int32_t>(state.range(2));
    for (auto _ : state) {
        // A fresh copy for each iteration keeps changes from carrying over; the preparation is
        // timed along with the render.
        ViewSettings copy = defaults;
        copy.cloudsEnabled = 1;
        prepareImageRender(copy, width, height, inputs.preferences, 1781784000);
        benchmark::DoNotOptimize(renderViewWith(output.c_str(), copy, inputs, nullptr));
    }
    // Reports the resolved number, so a run with argument 0 shows how many threads that meant.
    state.counters["threads"] = resolveThreadCount(inputs.threads);
}

void mapView(benchmark::State& state)
{
    renderPicture(state, wallpaperDefaults());
}

void globeView(benchmark::State& state)
{
    renderPicture(state, screenSaverDefaults());
}

// A rendered 1920 x 1080 map encoded as a PNG from memory.
void pngOfPicture(benchmark::State& state)
{
    static BenchFolder folder;
    ViewSettings s = wallpaperDefaults();
    RenderInputs inputs = renderInputsNow();
    inputs.preferences = preferenceDefaults();
    prepareImageRender(s, 1920, 1080, inputs.preferences, 1781784000);
    std::vector<uint8_t> bitmap;
    bool cancelled = false;
    if (renderViewInMemory(s, inputs, nullptr, bitmap, &cancelled) != 0) {
        state.SkipWithError("the render failed");
        return;
    }
    // The view starts behind the bitmap's headers; bitmap must stay alive and unresized while it
    // is in use.
    PictureView picture = {bitmap.data() + bitmapPixelsOffset, 1920, 1080, bitmapStride(1920)};
    std::vector<uint8_t> png;
    for (auto _ : state)
        benchmark::DoNotOptimize(encodePicturePng(picture, png));
    state.counters["bytes"] = static_cast<double>(png.size());
}

// Four runs for each view: both sizes on one thread, then both with 0.
void pictureSizes(benchmark::internal::Benchmark* b)
{
    for (int threads : {1, 0}) {
        b->Args({1920, 1080, threads});
        b->Args({3840, 2160, threads});
    }
}

}  // namespace

// Wall-clock time is what counts here, because CPU time of the calling thread would miss the work
// of the others.
BENCHMARK(mapView)->Apply(pictureSizes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(globeView)->Apply(pictureSizes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(pngOfPicture)->Unit(benchmark::kMillisecond)->UseRealTime();
