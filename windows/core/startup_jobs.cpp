// The start-up jobs behind the progress dialog (windows/core/startup_jobs.h). The
// dialog is only shown when there is something to do. Win32 only.
#include "windows/core/startup_jobs.h"

#include <vector>

#include "base/file_enumerator.h"
#include "base/folders.h"
#include "clouds/cloud_preparation.h"
#include "mapdata/map_container.h"
#include "windows/core/progress_dialog.h"

namespace {

int32_t prepareMissingCloudMaps()
{
    return prepareCloudMaps(false);
}

}  // namespace

int32_t extractAllMapsAtStartup()
{
    FileEnumerator files;
    bool any = beginFiles(files, "%s\\*.%s", programFolder, "lmd");
    endFiles(files);
    if (!any)
        return 0;
    return runWithProgressDialog([] { return extractAllMaps(); });
}

int32_t prepareCloudMapsAtStartup()
{
    std::vector<int32_t> map1Widths, map2Widths;
    findMissingCloudMaps(false, map1Widths, map2Widths);
    if (map1Widths.empty() && map2Widths.empty())
        return 0;
    return runWithProgressDialog(prepareMissingCloudMaps);
}
