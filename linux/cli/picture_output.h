// Writing a rendered picture to the paths the user gave, each in the format
// its name asks for: ".bmp" the 24-bit bitmap as the renderer makes it,
// ".png" and ".jpg"/".jpeg" the same pixels encoded from the picture in
// memory. Each file appears whole, under its name only once complete.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "render/render_job.h"
#include "settings/view_settings.h"

enum PictureFormat {
    pictureUnknown,
    pictureBmp,
    picturePng,
    pictureJpeg,
};

// The format of a file name by its extension, whatever the letter case.
PictureFormat pictureFormatOf(const char* path);

// Code when the encoded picture cannot be written.
constexpr int32_t pictureNotEncoded = 1;

// Renders into the path; 0 or the render's code (1 when the PNG or JPEG
// cannot be written).
int32_t renderPicture(const char* path, const ViewSettings& settings);

// Renders once and writes the same picture to every path, each in the
// format of its name (at least one path, each of a known format). A set
// cancel flag stops it with 0, nothing written and *cancelledOut set.
int32_t renderPictures(const std::vector<std::string>& paths, const ViewSettings& settings);
int32_t renderPictures(const std::vector<std::string>& paths, const ViewSettings& settings, const RenderInputs& inputs,
                       const std::atomic<uint8_t>* cancel, bool* cancelledOut);
