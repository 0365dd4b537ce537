// The render job: one view settings record and the moment stored in it
// become a 24-bit bitmap file. Pixels are written straight into a mapped
// temporary bitmap, which is smoothed, labelled and only then copied over
// the output, so the output is always the previous complete picture or the
// new complete one. Platform-independent.
//
// The caller fills the record's run-time fields first (mapWidth/mapHeight
// from the map's trailer, outputWidth/outputHeight, fillRenderTime,
// prepareView); renderView only reads it.
#pragma once
#include <atomic>
#include <cstdint>

#include "settings/view_settings.h"

// Result codes besides those of smoothing (6..9) and of the city labels.
constexpr int32_t renderSurfaceMapNotOpened = 43;
constexpr int32_t renderTempNotCreated = 44;
constexpr int32_t renderHeaderNotWritten = 45;

// Shows a render's progress, 0..100 (the tray icon on Windows, the terminal on Linux).
using RenderProgress = void (*)(int32_t percent);
void setRenderProgressDisplay(RenderProgress display);

// The desktop size, set at start-up: previews scale the background picture to
// it, and city labels are sized for it (smaller pictures get smaller labels).
void setDesktopSize(int32_t width, int32_t height);

// Renders into outputPath. A set cancel flag stops the render promptly with
// 0 and no output.
int32_t renderView(const char* outputPath, const ViewSettings& settings, const std::atomic<uint8_t>* cancel);
