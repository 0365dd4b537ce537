// Writing a rendered picture to the path the user gave: a 24-bit bitmap as
// the renderer makes it, or a PNG of the same pixels for a name ending in
// ".png".
#pragma once
#include <cstdint>

#include "settings/view_settings.h"

// Renders into the path; 0 or the render's code (1 when the PNG cannot be written).
int32_t renderPicture(const char* path, const ViewSettings& settings);
