// How long the cloud maps take at the map widths in use, from the installed
// cloud data that scripts/fetch-data makes (build/data/program, run from the
// source folder): cloud map 1 (the particle splatting, the heaviest job of
// the program) at 4320 and 2160 pixels, and cloud map 2 (unscrambling,
// decoding and resampling the satellite photo) at 4320. The maps are written
// into a fresh temporary data folder. Native only.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "base/data_folder.h"
#include "base/status_report.h"
#include "clouds/cloud_maps.h"
#include "clouds/synthetic_clouds.h"
#include "render/random_table.h"
#include "settings/preferences.h"

namespace {

// The temporary data folder, removed with the maps at the end of the run.
struct BenchDataFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("lumaterra-bench-" + std::to_string(std::random_device{}()));
    BenchDataFolder() { std::filesystem::create_directories(path); }
    ~BenchDataFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The folders and the base map, once: "" or what is missing.
std::string prepareFolders()
{
    static BenchDataFolder data;
    static std::string problem = [] {
        if (!setProgramFolder("build/data/program") || !setDataFolder(data.path.string().c_str()))
            return std::string("cannot set the folders");
        initRandomTable();
        preferences.cloudDataMode = 0;  // the installed data
        setStatusDisplay(nullptr);
        if (transformCloudData() != 0)
            return std::string("no cloud data in build/data/program (run scripts/fetch-data)");
        return std::string();
    }();
    return problem;
}

void cloudMap1(benchmark::State& state)
{
    if (std::string problem = prepareFolders(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    int32_t width = static_cast<int32_t>(state.range(0));
    for (auto _ : state)
        if (generateCloudMap1(width, false) != 0)
            state.SkipWithError("the generation failed");
    state.counters["pixels/s"] =
        benchmark::Counter(static_cast<double>(width) * (width / 2), benchmark::Counter::kIsIterationInvariantRate);
}

void cloudMap2(benchmark::State& state)
{
    if (std::string problem = prepareFolders(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    int32_t width = static_cast<int32_t>(state.range(0));
    for (auto _ : state)
        if (generateCloudMap2(width) != 0)
            state.SkipWithError("the generation failed (is build/data/program/Clouds2.int there?)");
}

}  // namespace

BENCHMARK(cloudMap1)->Arg(4320)->Arg(2160)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cloudMap2)->Arg(4320)->Unit(benchmark::kMillisecond)->UseRealTime();
