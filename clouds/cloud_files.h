// Shared pieces of the cloud map writers: the raw cloud map layout (one byte
// a pixel and the trailer 3, width, height), the data-folder names of cloud
// maps and their temporary files, and the status lines of long jobs.
// Platform-independent.
#pragma once
#include <cstdint>

#include "mapdata/mapped_file.h"

constexpr int32_t cloudMapKind = 3;

// "<dataFolder>\\<base>-<width>.<extension>", false when it does not fit.
bool cloudMapPath(char* out, const char* base, int32_t width, const char* extension);

// Writes the trailer (3, width, height) at the file's position.
int32_t writeCloudTrailer(MappedFile& file, int32_t width, int32_t height);

// Writes a 300 x 150 preview of a cloud map: pixel (row g, column h) is map
// byte trunc(h * step + g * step * width) with step = width / 300.
// 0, or one of the failure codes below.
constexpr int32_t cloudPreviewNotCreated = 10;  // the file cannot be created
constexpr int32_t cloudPreviewNotWritten = 11;  // a write failed
int32_t writeCloudPreview(const uint8_t* map, int32_t width, const char* path);
