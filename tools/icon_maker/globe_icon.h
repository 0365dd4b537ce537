// The program's icons, drawn by our own code: the globe of icon 201 (half lit,
// half in night) and the twelve progress frames 202-213, a night globe that
// fills clockwise from twelve o'clock with the lit Earth. Each icon file holds
// a 16 x 16 and a 32 x 32 image, 32-bit with alpha and an AND mask.
// Plain C++ without the engine, so that the Windows build can compile and run
// it on the build machine before the resources are compiled.
#pragma once
#include <cstdint>
#include <vector>

// frame -1: the program icon; 0..11: progress frame 202 + frame, filled
// (frame + 1) / 12 of the way round. Rows top-down, 4 bytes a pixel
// (blue, green, red, alpha).
std::vector<uint8_t> drawGlobeIcon(int32_t size, int32_t frame);

// An .ico file holding the 16 x 16 and 32 x 32 images of one frame.
std::vector<uint8_t> globeIconFile(int32_t frame);
