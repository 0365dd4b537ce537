// Writing a rendered picture to the path the user gave: a 24-bit bitmap as
// the renderer makes it, or a PNG of the same pixels for a name ending in
// ".png", encoded from the picture in memory.
#pragma once
#include <atomic>
#include <cstdint>

#include "render/render_job.h"
#include "settings/view_settings.h"

// Code for a PNG that cannot be encoded or put in place.
constexpr int32_t pictureNotWritten = 1;

// Renders into the path; 0 or the render's code (pictureNotWritten for a
// PNG). A set cancel flag stops it with 0 and nothing written.
int32_t renderPicture(const char* path, const ViewSettings& settings, const RenderInputs& inputs,
                      const std::atomic<uint8_t>* cancel);
