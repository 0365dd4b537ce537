// The start-up check of the cloud maps. Platform-independent.
#include "clouds/cloud_preparation.h"

#include <algorithm>

#include "base/file_enumerator.h"
#include "base/folders.h"
#include "base/status_report.h"
#include "clouds/cloud_files.h"
#include "clouds/cloud_maps.h"
#include "mapdata/map_container.h"
#include "platform/file_ops.h"

namespace {

void addOnce(std::vector<int32_t>& widths, int32_t width)
{
    if (std::find(widths.begin(), widths.end(), width) == widths.end())
        widths.push_back(width);
}

bool cloudMapMissing(const char* base, int32_t width)
{
    char path[maxPathLength];
    return !cloudMapPath(path, base, width, "map") || !fileExists(path);
}

}  // namespace

void findMissingCloudMaps(bool rebuildAll, std::vector<int32_t>& map1Widths, std::vector<int32_t>& map2Widths)
{
    map1Widths.clear();
    map2Widths.clear();
    FileEnumerator files;
    if (!beginFiles(files, "%s\\*.%s", programFolder, "map"))
        return;
    do {
        ViewSettings size = {};
        if (readMapTrailer(currentPath(files), &size) != mapKindSurface || size.mapWidth < 2)
            continue;
        if (rebuildAll || cloudMapMissing("Clouds1", size.mapWidth))
            addOnce(map1Widths, size.mapWidth);
        if (rebuildAll || cloudMapMissing("Clouds2", size.mapWidth))
            addOnce(map2Widths, size.mapWidth);
    } while (nextFile(files));
    endFiles(files);
}

int32_t prepareCloudMaps(bool rebuildAll)
{
    std::vector<int32_t> map1Widths, map2Widths;
    findMissingCloudMaps(rebuildAll, map1Widths, map2Widths);
    if (map1Widths.empty() && map2Widths.empty())
        return 0;
    int32_t code = 0;
    // The base map is made afresh from the cloud data once, before the
    // first cloud map 1 (so that a first start without one finds one); the
    // other widths are drawn from the same base map.
    for (size_t k = 0; k < map1Widths.size() && code == 0; k++)
        code = generateCloudMap1(map1Widths[k], k == 0);
    for (size_t k = 0; k < map2Widths.size() && code == 0; k++)
        code = generateCloudMap2(map2Widths[k]);
    reportStatus("Idle", 0);
    return code;
}
