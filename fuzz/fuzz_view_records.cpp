// Fuzz harness of the view records read from files: presets, camera paths,
// the settings files "Options0" and "Options1", and "Preferences" with
// "DynPrefs", each loaded as the program loads it and followed by a small
// render of what was loaded. The first input byte picks the file; the rest is
// its content (for the settings files, the pieces of each file). A fourth
// choice hands the bytes to the render as a record unchecked, since the
// render must stay sound whatever a record holds.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "render/image_render.h"
#include "render/render_job.h"
#include "settings/presets.h"
#include "settings/settings_files.h"
#include "settings/view_settings.h"

namespace {

constexpr int64_t fixedMoment = 1781784000;  // 2026-06-18 12:00 UTC

void renderSmall(ViewSettings record)
{
    std::strcpy(record.mapName, "Fuzz");
    if (prepareImageRender(record, 64, 40, preferences, fixedMoment) == 0)
        renderView(fuzz::dataPath("picture.bmp").c_str(), record, nullptr);
}

void loadAndRenderPreset(const std::string& content)
{
    fuzz::writeWhole(fuzz::dataPath("Fuzzed.lmp"), content);
    ViewSettings record = wallpaperDefaults();
    if (loadPreset("Fuzzed", record) == 0)
        renderSmall(record);
}

void loadAndRenderCameraPath(const std::string& content, uint8_t projection)
{
    fuzz::writeWhole(fuzz::dataPath("Fuzzed.lmc"), content);
    ViewSettings record = wallpaperDefaults();
    record.viewMode = viewCameraPath;
    record.projection = projection & 1;
    if (loadCameraPath("Fuzzed", record) == 0)
        renderSmall(record);
}

void loadAndRenderSettings(const uint8_t* data, size_t size)
{
    std::vector<std::string> pieces = fuzz::splitPieces(data, size, 4);
    const char* names[] = {"Options0.dcf", "Options1.dcf", "Preferences.dcf", "DynPrefs.dcf"};
    for (size_t i = 0; i < 4; ++i)
        fuzz::writeWhole(fuzz::dataPath(names[i]), i < pieces.size() ? pieces[i] : std::string());
    loadSettings();
    renderSmall(viewCopies[wallpaperCopy]);
    renderSmall(viewCopies[screenSaverCopy]);
}

void renderUnchecked(const std::string& content, uint8_t projection)
{
    ViewSettings record = wallpaperDefaults();
    std::memcpy(&record, content.data(), std::min(content.size(), sizeof record));
    record.projection = projection & 1;
    renderSmall(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool mapsWritten = [] {
        fuzz::folders();
        fuzz::writeWorkingMap("Fuzz", 432, 216);
        fuzz::writeWorkingMap("Fuzz.min-source", 300, 150);
        std::rename(fuzz::programPath("Fuzz.min-source.map").c_str(), fuzz::programPath("Fuzz.min").c_str());
        return true;
    }();
    (void)mapsWritten;
    if (size < 2)
        return 0;
    std::string content(reinterpret_cast<const char*>(data + 2), size - 2);
    switch (data[0] % 4) {
    case 0:
        loadAndRenderPreset(content);
        break;
    case 1:
        loadAndRenderCameraPath(content, data[1]);
        break;
    case 2:
        loadAndRenderSettings(data + 2, size - 2);
        break;
    default:
        renderUnchecked(content, data[1]);
        break;
    }
    return 0;
}
