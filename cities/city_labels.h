// The city-label overlay: labels of the chosen display cities with their
// names and local times, drawn into a finished 24-bit bitmap.
// Platform-independent.
#pragma once
#include <cstdint>

#include "settings/view_settings.h"

// Draws the labels into the bitmap file; 0 or a failure code.
int32_t drawCityLabels(const char* bitmapPath, const ViewSettings& settings);
