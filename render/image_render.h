// Preparing a wallpaper or screen-saver render the way the image worker
// does: the working map's size from its trailer, the screen's size as the
// output, the random screen area when asked, the moment and the view.
// Platform-independent; the Windows worker threads and the command-line
// program both call it on a private copy of a view settings record.
#pragma once
#include <cstdint>

#include "settings/preferences.h"
#include "settings/view_settings.h"

// Code for a working map that is missing.
constexpr int32_t imageMapMissing = 38;

// Moves and resizes the screen area at random as the record's
// randomizeAreaPosition and randomizeAreaSize ask, keeping it inside the picture.
void randomizeScreenArea(ViewSettings& settings);

// Fills every run-time field for a picture of screenWidth x screenHeight at
// the moment clockSeconds (the clock, before the time bias); 0 or 38.
int32_t prepareImageRender(ViewSettings& settings, int32_t screenWidth, int32_t screenHeight, const Preferences& prefs,
                           int64_t clockSeconds);
