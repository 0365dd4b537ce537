// Writing a rendered picture to the path the user gave, in the format its
// name asks for: ".bmp" the 24-bit bitmap as the renderer makes it, ".png"
// and ".jpg"/".jpeg" the same pixels encoded from the picture in memory.
// The file appears whole, under its name only once complete.
#pragma once
#include <atomic>
#include <cstdint>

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

// Renders into the path; 0 or the render's code (pictureNotEncoded when the
// PNG or JPEG cannot be written). A set cancel flag stops it with 0 and
// nothing written.
int32_t renderPicture(const char* path, const ViewSettings& settings, const RenderInputs& inputs,
                      const std::atomic<uint8_t>* cancel);
// The same with the program's inputs of this moment.
int32_t renderPicture(const char* path, const ViewSettings& settings);
