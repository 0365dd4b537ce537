// Fuzz harness of map containers: the input is a container "Fuzzed.lmd" in
// the program folder, unpacked into its working map and thumbnail as at
// start-up, whose trailer is then read back.
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "mapdata/map_container.h"
#include "platform/file_ops.h"
#include "settings/view_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::folders();
    fuzz::writeWhole(fuzz::programPath("Fuzzed.lmd"), data, size);
    deleteFile(fuzz::programPath("Fuzzed.min").c_str());
    if (extractMap("Fuzzed") == 0) {
        ViewSettings record = wallpaperDefaults();
        readMapTrailer(fuzz::programPath("Fuzzed.map").c_str(), &record);
    }
    deleteFile(fuzz::programPath("Fuzzed.map").c_str());
    return 0;
}
