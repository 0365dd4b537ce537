// The cloud data publisher: prepares the two files a download server serves
// (and that the installer puts into the program folder as "Clouds1.int" and
// "Clouds2.int") from a whole-Earth cloud picture.
//   cloud_publisher INPUT.png SYNTHETIC_OUT SATELLITE_OUT [--width W] [--quality Q]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "tools/common/cloud_publishing.h"

namespace {

bool writeFileWhole(const char* path, const std::vector<uint8_t>& bytes)
{
    return replaceFileWhole(path, bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
}

}  // namespace

int main(int argc, char** argv)
{
    const char* paths[3] = {};
    int pathCount = 0, width = 4096, quality = 70;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc)
            width = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--quality") == 0 && i + 1 < argc)
            quality = std::atoi(argv[++i]);
        else if (pathCount < 3 && argv[i][0] != '-')
            paths[pathCount++] = argv[i];
        else
            pathCount = 99;
    }
    if (pathCount != 3 || width < 2 || width % 2 != 0 || quality < 1 || quality > 100) {
        std::fprintf(stderr,
                     "usage: cloud_publisher INPUT.png SYNTHETIC_OUT SATELLITE_OUT [--width W] [--quality Q]\n");
        return 2;
    }
    EquirectImage density;
    if (loadPngDensity(paths[0], density) != 0) {
        std::fprintf(stderr, "cloud_publisher: cannot read %s\n", paths[0]);
        return 1;
    }
    std::vector<uint8_t> synthetic, satellite;
    if (buildSyntheticCloudData(density, synthetic) != 0 || !writeFileWhole(paths[1], synthetic) ||
        buildSatelliteCloudData(density, width, quality, satellite) != 0 || !writeFileWhole(paths[2], satellite)) {
        std::fprintf(stderr, "cloud_publisher: cannot write the cloud data\n");
        return 1;
    }
    std::fprintf(stderr, "cloud_publisher: %s: %zu bytes, %s: %zu bytes\n", paths[1], synthetic.size(), paths[2],
                 satellite.size());
    return 0;
}
