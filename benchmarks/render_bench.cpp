// Time of one whole picture: 1920 x 1080 map and globe views with the
// built-in settings, rendered from a 4320 x 2160 working map (and its
// city-lights map) made in a temporary folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/data_folder.h"
#include "render/image_render.h"
#include "mapdata/map_container.h"
#include "render/random_table.h"
#include "render/render_job.h"

namespace {

void writeMap(const std::string& path, int32_t kind, int32_t width, int32_t height, int bytesPerPixel)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * bytesPerPixel + 12);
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
        initRandomTable();
    }
    ~BenchFolder() { std::filesystem::remove_all(root); }
};

void renderPicture(benchmark::State& state, const ViewSettings& defaults)
{
    static BenchFolder folder;
    std::string output = (folder.root / "picture.bmp").string();
    for (auto _ : state) {
        ViewSettings copy = defaults;
        copy.cloudsEnabled = 0;
        prepareImageRender(copy, 1920, 1080, preferenceDefaults(), 1781784000);
        benchmark::DoNotOptimize(renderView(output.c_str(), copy, nullptr));
    }
}

void mapView(benchmark::State& state)
{
    renderPicture(state, wallpaperDefaults());
}

void globeView(benchmark::State& state)
{
    renderPicture(state, screenSaverDefaults());
}

}  // namespace

BENCHMARK(mapView)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(globeView)->Unit(benchmark::kMillisecond)->MinTime(2.0);
