// Fuzz harness of the downloaded cloud data: the first input byte picks the
// synthetic cloud picture (a GIF, "Clouds1.net") or the scrambled satellite
// JPEG ("Clouds2.net"); the rest is the file, from which the cloud map of a
// small map width is made as after a download.
#include <cstdint>

#include "clouds/cloud_maps.h"
#include "fuzz/fuzz_support.h"
#include "platform/file_ops.h"
#include "settings/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::folders();
    if (size < 1)
        return 0;
    preferences = preferenceDefaults();
    preferences.cloudDataMode = 1;
    constexpr int32_t mapWidth = 216;
    if (data[0] % 2 == 0) {
        fuzz::writeWhole(fuzz::dataPath("Clouds1.net"), data + 1, size - 1);
        generateCloudMap1(mapWidth, true);
    } else {
        fuzz::writeWhole(fuzz::dataPath("Clouds2.net"), data + 1, size - 1);
        generateCloudMap2(mapWidth);
    }
    return 0;
}
