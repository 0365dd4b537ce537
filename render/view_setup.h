// View setup and projections: turns a render's private view settings copy
// and its moment into concrete geometry (viewpoint, raised zoom, the map
// window and the output rectangles), and maps every output pixel back to map
// coordinates, longitude and latitude. Platform-independent.
//
// Call sequence of a render: fillRenderTime, (fitOutputToMap for previews),
// prepareView, then makeScreenMapping once and screenToMap for every pixel.
#pragma once
#include <cstdint>

#include "settings/preferences.h"
#include "settings/view_settings.h"

struct LonLat {
    double longitude;  // radians, east positive
    double latitude;   // radians, north positive
};

struct MapXY {
    double x;  // map pixels from 180 W eastward
    double y;  // map pixels from the North Pole southward
};

struct CameraPosition {
    double latitude;
    double longitude;
    double zoom;
};

// Sets renderTime to the UTC breakdown of clockSeconds plus the preferences'
// time bias and terminator shift (minutes each).
void fillRenderTimeFrom(ViewSettings& settings, const Preferences& prefs, int64_t clockSeconds);
// The same with the system clock.
void fillRenderTime(ViewSettings& settings, const Preferences& prefs);

LonLat mapToLonLat(const ViewSettings& settings, double x, double y);
MapXY lonLatToMap(const ViewSettings& settings, double longitude, double latitude);

// Where the camera path puts the camera at the render time.
CameraPosition cameraPathPosition(const ViewSettings& settings);

// A point uniformly distributed over the sphere; the generator is seeded
// from the given moment (seconds since 1970), or from the clock.
LonLat randomCameraPositionAt(int64_t seconds);
LonLat randomCameraPosition();

// Shrinks outputWidth or outputHeight to the map's aspect ratio (previews).
void fitOutputToMap(ViewSettings& settings);

// Fills zoom, viewLatitude, viewLongitude, sourceRect, earthRect and areaRect.
void prepareView(ViewSettings& settings);

// What screenToMap needs, computed once per render.
struct ScreenMapping {
    const ViewSettings* settings;
    double sinViewLatitude, cosViewLatitude;
    double sinViewLongitude, cosViewLongitude;
};

struct ScreenPoint {
    bool onEarth;
    double mapX, mapY;
    double longitude, latitude;
    double discDistance;  // globe: distance from the disc centre, 1 at the rim; map: 0; outside the area: -1
};

ScreenMapping makeScreenMapping(const ViewSettings& settings);
ScreenPoint screenToMap(const ScreenMapping& mapping, int column, int row);

// A globe pixel as screenToMap sees it before any angle: its disc distance
// and its point in space (x toward 0 E on the equator, y toward 90 E, z the
// North Pole; outside the disc, where the halo is, the mirrored point), with
// that point's direction as a unit vector: cos(latitude) cos(longitude),
// cos(latitude) sin(longitude), sin(latitude).
struct GlobeVector {
    bool onEarth;
    double discDistance;
    double x, y, z;
    double unitX, unitY, unitZ;
};
GlobeVector globeVectorAt(const ScreenMapping& mapping, int column, int row);
// The same from the pixel's place on the disc, for a caller that has it: nx
// to the right and ny upward in disc radii, as globeVectorAt reckons them,
// and their distance sqrt(nx * nx + ny * ny) from the disc's centre.
GlobeVector globeVectorOf(const ScreenMapping& mapping, double nx, double ny, double discDistance);

// The map position of an on-Earth globe vector (its mapX and mapY) with
// longitude and latitude from a polynomial arctangent, within a few units
// of the last place of screenToMap's: false where the vector has no
// longitude (a pole), and the caller takes screenToMap.
bool globeMapPosition(const ScreenMapping& mapping, const GlobeVector& vector, double& mapX, double& mapY);

// Whether a map position lies farther than any rounding of globeMapPosition
// from a pixel's edge, so that its pixel is the one screenToMap's position
// gives.
bool clearOfPixelEdges(double position);
