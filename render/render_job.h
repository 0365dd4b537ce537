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
#include <vector>

#include "base/file_replace.h"
#include "base/folders.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"

// Result codes besides those of smoothing (6..9) and of the city labels.
constexpr int32_t renderSurfaceMapNotOpened = 43;
constexpr int32_t renderTempNotCreated = 44;
constexpr int32_t renderHeaderNotWritten = 45;
// The finished picture could not be put in place of the output (a folder in
// its way, a read-only or full disk) after every retry; the old one stays.
constexpr int32_t renderPictureNotPlaced = 46;
// A map changed while the render read it (another program shortened or
// rewrote it); the picture is thrown away and the old one stays. The next
// render reads the map as it is then.
constexpr int32_t renderSurfaceMapChanged = 47;
constexpr int32_t renderUrbanMapChanged = 48;
constexpr int32_t renderCloudMapChanged = 49;

// The largest width or height of a picture (a 16384 x 16384 picture takes 768 MB).
constexpr int32_t maxPictureSide = 16384;

// Shows a render's progress, 0..100 (the tray icon on Windows, the terminal on Linux).
using RenderProgress = void (*)(int32_t percent);
void setRenderProgressDisplay(RenderProgress display);

// The desktop size, set at start-up: previews scale the background picture to
// it, and city labels are sized for it (smaller pictures get smaller labels).
void setDesktopSize(int32_t width, int32_t height);

// Everything a render takes from outside its settings record: the folders of
// the maps, the preferences that choose the clouds, the desktop size, the
// clock and how hard to try putting the picture in place. Nothing in the
// pixel path reads a global.
struct RenderInputs {
    char programFolder[maxPathLength];
    char dataFolder[maxPathLength];
    Preferences preferences;
    int32_t desktopWidth, desktopHeight;
    int64_t nowSeconds;  // the clock: drift of the random clouds, background offset
    CopyRetries placeRetries;
    int32_t threads;  // rows shaded on this many threads; 0: one per processor
};

// The inputs of a render started now: the program's folders, preferences
// and desktop size, and the system clock.
RenderInputs renderInputsNow();

// Renders into outputPath: the picture is made in a mapped temporary file
// beside it (the output path followed by 8 hexadecimal digits and ".tmp"),
// smoothed and labelled there, and moved over the output whole. A set
// cancel flag stops the render promptly with 0 and no output; the temporary
// file is removed on every path.
int32_t renderView(const char* outputPath, const ViewSettings& settings, const std::atomic<uint8_t>* cancel);
// *cancelledOut (if given) tells a cancelled render, which returns 0 and
// leaves the old picture, from a finished one.
int32_t renderViewWith(const char* outputPath, const ViewSettings& settings, const RenderInputs& inputs,
                       const std::atomic<uint8_t>* cancel, bool* cancelledOut = nullptr);

// Renders into memory: bitmapOut becomes the whole bitmap file image (54
// header bytes, then the rows bottom-up), empty on failure or cancellation
// (*cancelledOut, with 0).
int32_t renderViewInMemory(const ViewSettings& settings, const RenderInputs& inputs, const std::atomic<uint8_t>* cancel,
                           std::vector<uint8_t>& bitmapOut, bool* cancelledOut);
