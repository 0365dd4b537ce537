// Which of the two pictures the scheduler asks for at a moment: the
// wallpaper when its copy is active and its update interval has passed since
// its last render started, the screen-saver picture the same way but only
// while the screen saver shows it. Platform-independent.
#pragma once
#include <cstdint>

struct ViewSettings;

// True when more than updateMinutes x 60 seconds have passed since lastRenderTime.
bool isRenderDue(const ViewSettings& copy, int64_t now);

// -1 none, 0 the wallpaper, 1 the screen-saver picture, 2 both (the request
// of requestRender), from the two live copies.
int32_t dueRenders(const ViewSettings& wallpaper, const ViewSettings& screenSaver, bool screenSaverShowing,
                   int64_t now);
