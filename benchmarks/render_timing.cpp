// Renders one view several times in one process, as the Windows program and
// the daemon do, and prints each render's wall and processor seconds: the
// same program on both builds, so that the Windows build's times under Wine
// stand beside the native ones (benchmarks/wine_table.sh). The first render
// also pays for the helper threads and the maps' first reading; the others
// show what a program that keeps running pays.
//
// Usage: lumaterra_render_timing PROGRAM_FOLDER DATA_FOLDER map|globe WIDTHxHEIGHT THREADS RENDERS OUTPUT
//   THREADS 0 is one a processor; the data folder holds the cloud maps; the
//   view is the built-in wallpaper (map) or screen-saver (globe) view with
//   clouds, at 2026-06-18 12:00 UTC.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

#include "base/data_folder.h"
#include "render/image_render.h"
#include "render/random_table.h"
#include "render/render_job.h"
#include "settings/view_settings.h"

namespace {

constexpr int64_t renderMoment = 1781784000;  // 2026-06-18T12:00:00Z

// The process's user and system seconds so far.
double processorSeconds()
{
#ifdef _WIN32
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user))
        return 0;
    auto seconds = [](const FILETIME& t) {
        return ((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
#else
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
#endif
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv)
{
    int width = 0, height = 0;
    if (argc != 8 || (std::strcmp(argv[3], "map") != 0 && std::strcmp(argv[3], "globe") != 0) ||
        std::sscanf(argv[4], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: lumaterra_render_timing PROGRAM_FOLDER DATA_FOLDER map|globe WIDTHxHEIGHT "
                             "THREADS RENDERS OUTPUT\n");
        return 2;
    }
    setProgramFolder(argv[1]);
    setDataFolder(argv[2]);
    initRandomTable();
    RenderInputs inputs = renderInputsNow();
    inputs.preferences = preferenceDefaults();
    inputs.threads = std::atoi(argv[5]);
    const int renders = std::atoi(argv[6]);
    const ViewSettings& defaults = std::strcmp(argv[3], "map") == 0 ? wallpaperDefaults() : screenSaverDefaults();
    setDesktopSize(width, height);
    for (int k = 0; k < renders; k++) {
        double wall = wallSeconds(), processor = processorSeconds();
        ViewSettings copy = defaults;
        copy.cloudsEnabled = 1;
        int32_t result = prepareImageRender(copy, width, height, inputs.preferences, renderMoment);
        if (result == 0)
            result = renderViewWith(argv[7], copy, inputs, nullptr);
        if (result != 0) {
            std::fprintf(stderr, "lumaterra_render_timing: render error %d\n", static_cast<int>(result));
            return 1;
        }
        std::printf("%.4f %.4f\n", wallSeconds() - wall, processorSeconds() - processor);
    }
    return 0;
}
