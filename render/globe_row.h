// The globe geometry of a run of pixels of one row at a time: for each
// pixel what globeVectorOf and globeMapPosition give (render/view_setup.h),
// worked out two pixels at once with the processor's paired double
// arithmetic (SSE2, on every x86-64 processor) where the compiler offers it.
// Each paired operation rounds as its one-at-a-time form does, and the
// operations come in the same order, so every value is bit for bit the one
// the per-pixel functions give. Platform-independent.
#pragma once
#include <cstdint>
#include <vector>

#include "render/view_setup.h"

// The points of one run, column i of the run at index i. Room is made by
// globeRowPoints and kept between rows.
struct GlobeRowPoints {
    std::vector<double> discDistance;
    std::vector<double> x, y, z;
    std::vector<double> unitX, unitY, unitZ;
    std::vector<double> mapX, mapY;  // where mapped
    std::vector<uint8_t> mapped;     // globeMapPosition's answer
};

// The points of `count` pixels of a row whose disc coordinates are nx[0..count)
// and ny (as globeVectorAt reckons them). False without the memory for them.
bool globeRowPoints(const ScreenMapping& mapping, const double* nx, double ny, int32_t count, GlobeRowPoints& out);

// Point i of a run as globeVectorOf gives it.
GlobeVector globeVectorOfRun(const GlobeRowPoints& points, int32_t i);
