// The synthetic cloud data (a palette GIF with the Earth's clouds in a
// Mollweide ellipse and a legend of grey steps below it) turned into the
// synthetic cloud base map "Clouds1-0.map" and its preview "Clouds1-300.map"
// in the data folder. Platform-independent.
#pragma once
#include <cstdint>

#include "clouds/cloud_files.h"

// Result codes of transformCloudData (and the preview's of cloud_files.h).
constexpr int32_t cloudNoLegend = 6;
constexpr int32_t cloudTempNotCreated = 7;
constexpr int32_t cloudMapNotWritten = 9;
constexpr int32_t cloudSourceNotLoaded = 15;

struct PlanePoint {
    double x;  // grows east
    double y;  // grows north
};

// The terms of the Mollweide projection that depend on the latitude alone.
struct MollweideRow {
    double scale;  // sqrt(2) x radius
    int32_t pole;  // 1 at 90 N, -1 at 90 S, else 0
    bool equator;
    double cosTheta, sinTheta;  // of the auxiliary angle
};
MollweideRow mollweideRow(double latitude, double radius);
// The same point as mollweide, bit for bit.
PlanePoint mollweideAt(const MollweideRow& row, double longitude);
// Forward Mollweide projection of degrees onto a sphere of radius R pixels.
PlanePoint mollweide(double longitude, double latitude, double radius);

// The sine of degrees, exactly 1, 0, -1, 0 at the multiples of 90.
double sinDegrees(double angle);

// Reads "Clouds1.net" of the data folder (when clouds are downloaded) or
// "Clouds1.int" of the program folder and writes the base map and preview.
int32_t transformCloudData();

// The same from a given picture file (no fallback); for tools and tests.
int32_t transformCloudImage(const char* path);
