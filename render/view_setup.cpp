// View setup and the two projections (equirectangular map, orthographic
// globe). All conversions from reals to integers truncate toward zero.
// Platform-independent.
#include "render/view_setup.h"

#include <algorithm>
#include <cmath>

#include "astro/solar_position.h"
#include "base/int_conversion.h"
#include "base/portable_random.h"
#include "render/arctangent_terms.h"

namespace {

// Turns a render's view settings into fixed geometry, then takes output pixels back to map
// positions, longitudes and latitudes. The preparation runs on one of two tracks: the flat map
// gets a window in map pixels and an output rectangle of the same shape, the globe gets a view
// centre and a disc. Both tracks leave their results in the settings, which the pixel functions
// then only read. A globe pixel becomes a point in space first and angles second. The polynomial
// arctangent at the end is a second way from that point to the map position, with screenToMap as
// its fallback.
constexpr double pi = 3.14159265358979323846;

// Sums of rectangle edges are taken in 64 bits and held to 32 on the way back.
int32_t clampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Both edges belong to the rectangle, hence the 1: left 0 and right 99 make 100 columns. Widening
// before the subtraction keeps far-apart edges from overflowing 32 bits.
int64_t rectWidth(const Rect32& r)
{
    return static_cast<int64_t>(r.right) - r.left + 1;
}
int64_t rectHeight(const Rect32& r)
{
    return static_cast<int64_t>(r.bottom) - r.top + 1;
}

// A centre, zoom or angle that is no number would make every pixel's
// position no number; the fallback keeps the picture defined.
double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// The offsets are added as they are, so the longitude may pass pi; on the map track wrapMapColumn
// later brings such columns back.
LonLat sunViewCentre(const ViewSettings& s)
{
    SubsolarPoint sun = solarPosition(s.renderTime);
    return LonLat{sun.longitude + s.sunViewLongitudeOffset, sun.latitude + s.sunViewLatitudeOffset};
}

// The viewpoint is a fraction of the map's size and is cut to a whole map pixel before it becomes
// angles. On a map 3600 wide, 0.5 gives column 1800 and longitude 0.
LonLat viewpointLonLat(const ViewSettings& s)
{
    return mapToLonLat(s, truncateToInt32(s.mapWidth * s.viewpointX), truncateToInt32(s.mapHeight * s.viewpointY));
}

// Shifts the map window so that the viewpoint stays a margin inside it; the
// margins are output-pixel counts used directly as map pixels.
void keepViewpointInWindow(const ViewSettings& s, Rect32& w)
{
    double vx = s.mapWidth * s.viewpointX;
    double vy = s.mapHeight * s.viewpointY;
    int32_t mx = s.outputWidth / 10;
    int32_t my = s.outputHeight / 10;
    // Moves both edges by the same amount, to within a pixel of rounding. With a window of
    // 500..1499, a margin of 100 and the viewpoint at 550, k is 50 and the window becomes
    // 450..1449.
    if (static_cast<int64_t>(w.left) + mx > vx) {
        int32_t k = truncateToInt32(w.left - vx + mx);
        w.right = clampToInt32(static_cast<int64_t>(w.right) - k);
        w.left = truncateToInt32(vx - mx);
    }
    // Comes after the left check, so in a window narrower than two margins this side decides.
    if (static_cast<int64_t>(w.right) - mx < vx) {
        int32_t k = truncateToInt32(vx - w.right + mx);
        w.left = clampToInt32(static_cast<int64_t>(w.left) + k);
        w.right = truncateToInt32(vx + mx);
    }
    if (static_cast<int64_t>(w.top) + my > vy) {
        int32_t k = truncateToInt32(w.top - vy + my);
        w.bottom = clampToInt32(static_cast<int64_t>(w.bottom) - k);
        w.top = truncateToInt32(vy - my);
    }
    if (static_cast<int64_t>(w.bottom) - my < vy) {
        int32_t k = truncateToInt32(vy - w.bottom + my);
        w.top = clampToInt32(static_cast<int64_t>(w.top) + k);
        w.bottom = truncateToInt32(vy + my);
    }
}

// The map window never leaves the map vertically; it keeps its height.
void limitWindowVertically(const ViewSettings& s, Rect32& w)
{
    // Subtracting the negative top moves the bottom down by as much: -30..69 becomes 0..99.
    if (w.top < 0) {
        w.bottom = clampToInt32(static_cast<int64_t>(w.bottom) - w.top);
        w.top = 0;
    }
    // On a map 1000 high, 950..1049 reaches 50 rows too far and becomes 900..999.
    if (w.bottom > s.mapHeight - 1) {
        w.top = clampToInt32(static_cast<int64_t>(w.top) - (static_cast<int64_t>(w.bottom) - (s.mapHeight - 1)));
        w.bottom = s.mapHeight - 1;
    }
}

// Sets zoom, in output pixels per map pixel, and sourceRect. The window may pass the left and
// right edges of the map, because screenToMap wraps columns; only rows are limited.
void prepareMapWindow(ViewSettings& s)
{
    // The four entries are the left, top, right and bottom of the drawn area as fractions of the
    // output size.
    const double* area = s.screenArea;
    CameraPosition camera = {0, 0, 1};
    if (s.viewMode == viewCameraPath) {
        camera = cameraPathPosition(s);
        s.zoom = camera.zoom;
    }
    // Each of these is the zoom at which the area shows the map's full width or height. For a full
    // 1920 x 1080 output and a 3600 x 1800 map they are about 0.533 and 0.6.
    double fillWidth = (area[2] - area[0]) * s.outputWidth / s.mapWidth;
    double fillHeight = (area[3] - area[1]) * s.outputHeight / s.mapHeight;
    // The smaller of the two is the lowest zoom allowed, since below it the map would fill neither
    // side. A zoom that is no number counts as 0 here and is raised like any other low one.
    s.zoom = std::max(finiteOr(s.zoom, 0), finiteOr(std::min(fillWidth, fillHeight), 0));

    // At the lowest zoom one direction would show more than the map has, so it is held to the
    // map's size: 1080 / 0.533 is about 2025 rows, held to 1800. squareMapPixels later shrinks the
    // output rectangle to match.
    int32_t visibleWidth = std::min(truncateToInt32((area[2] - area[0]) * s.outputWidth / s.zoom), s.mapWidth);
    int32_t visibleHeight = std::min(truncateToInt32((area[3] - area[1]) * s.outputHeight / s.zoom), s.mapHeight);
    int32_t halfWidth = visibleWidth / 2;
    int32_t halfHeight = visibleHeight / 2;

    // An unknown view mode keeps the centre of the window as it was.
    MapXY centre = {(static_cast<int64_t>(s.sourceRect.left) + s.sourceRect.right + 1) * 0.5,
                    (static_cast<int64_t>(s.sourceRect.top) + s.sourceRect.bottom + 1) * 0.5};
    switch (s.viewMode) {
    case viewSelectedArea:
        centre = MapXY{s.mapWidth * s.viewpointX, s.mapHeight * s.viewpointY};
        break;
    case viewFromSun: {
        LonLat sun = sunViewCentre(s);
        centre = lonLatToMap(s, sun.longitude, sun.latitude);
        break;
    }
    case viewCameraPath:
        centre = lonLatToMap(s, camera.longitude, camera.latitude);
        break;
    case viewRandomPosition: {
        LonLat random = randomCameraPosition();
        centre = lonLatToMap(s, random.longitude, random.latitude);
        break;
    }
    }

    centre = MapXY{finiteOr(centre.x, 0), finiteOr(centre.y, 0)};
    // The right and bottom edges are inclusive, hence the -1: centre 1800 and half width 960 give
    // 840..2759, which is 1920 columns. An odd visible size loses one pixel in the halving.
    Rect32 w = {truncateToInt32(centre.x - halfWidth), truncateToInt32(centre.y - halfHeight),
                truncateToInt32(centre.x + halfWidth - 1), truncateToInt32(centre.y + halfHeight - 1)};
    if (s.keepViewpointOnScreen)
        keepViewpointInWindow(s, w);
    // Must follow the viewpoint margin, so that the map's edge outranks it: near a pole the
    // viewpoint may end up closer to the window's edge than the margin.
    limitWindowVertically(s, w);
    s.sourceRect = w;
}

// Sets only the view angles, and the zoom on a camera path. prepareGlobeDisc needs both: it
// derives the diameter from the zoom and may still turn the view.
void prepareGlobeCentre(ViewSettings& s)
{
    LonLat centre;
    switch (s.viewMode) {
    case viewSelectedArea:
        centre = viewpointLonLat(s);
        break;
    case viewFromSun:
        centre = sunViewCentre(s);
        break;
    case viewCameraPath: {
        CameraPosition camera = cameraPathPosition(s);
        s.zoom = camera.zoom;
        centre = LonLat{camera.longitude, camera.latitude};
        break;
    }
    case viewRandomPosition:
        centre = randomCameraPosition();
        break;
    default:
        return;  // an unknown view mode leaves the centre as it was
    }
    s.viewLongitude = finiteOr(centre.longitude, 0);
    s.viewLatitude = finiteOr(centre.latitude, 0);
}

void prepareOutputRects(ViewSettings& s)
{
    const double* area = s.screenArea;
    double w = s.outputWidth;
    double h = s.outputHeight;
    // The globe leaves room for the atmosphere's halo around the disc.
    double margin = (s.projection == projectionGlobe && s.atmosphereEnabled) ? s.atmosphereThickness / 1000.0 * 0.5 : 0;
    // The origin shifts the picture, and the margin is taken off all four sides. A thickness of
    // 100 gives a margin of 0.05, so a full area 1000 pixels wide yields 50..949.
    s.earthRect =
        Rect32{truncateToInt32((s.originX + area[0] + margin) * w), truncateToInt32((area[1] + s.originY + margin) * h),
               truncateToInt32((s.originX + area[2] - margin) * w - 1),
               truncateToInt32((s.originY + area[3] - margin) * h - 1)};
    // Leaves out origin and margin, because this rectangle only tells screenToMap which pixels
    // belong to the area, while earthRect tells where the earth is placed.
    s.areaRect = Rect32{truncateToInt32(area[0] * w), truncateToInt32(area[1] * h), truncateToInt32(area[2] * w - 1),
                        truncateToInt32(area[3] * h - 1)};
}

// The disc's diameter follows the zoom (its circumference is the map's width
// times the zoom), raised so that it fills the smaller side of the area.
void prepareGlobeDisc(ViewSettings& s)
{
    // For a map twice as wide as high, scale times the larger output side comes to mapWidth * zoom
    // / pi. With 3600 x 1800, zoom 1 and an output of 1920 x 1080 the diameter is 1145.
    double scale =
        std::min(s.mapWidth * s.zoom / (s.outputWidth * pi), s.mapHeight * s.zoom / (s.outputHeight * pi / 2));
    int32_t diameter = std::max(truncateToInt32(s.outputWidth * scale), truncateToInt32(s.outputHeight * scale));
    int64_t tw = rectWidth(s.earthRect);
    int64_t th = rectHeight(s.earthRect);
    // Raised only when smaller than both sides. A disc larger than one side keeps its size, and
    // areaRect cuts it off.
    if (diameter < tw && diameter < th)
        diameter = clampToInt32(std::min(tw, th));
    int32_t cx = truncateToInt32(s.earthRect.left + tw * 0.5);
    int32_t cy = truncateToInt32(s.earthRect.top + th * 0.5);
    // Going half a diameter each way from one centre makes the rectangle square, which
    // globeVectorAt relies on when it takes the radius from the width alone.
    int64_t half = diameter / 2;
    s.earthRect =
        Rect32{clampToInt32(cx - half), clampToInt32(cy - half), clampToInt32(cx + half), clampToInt32(cy + half)};

    if (s.keepViewpointOnScreen) {
        LonLat viewpoint = viewpointLonLat(s);
        // Area width over diameter is the sine of the angle from the disc's centre to the area's
        // edge, and 0.6 of that angle is allowed. An area of 500 on a disc of 1000 gives 30
        // degrees, so 18. If the area is wider than the disc, the ratio is held to 1, because asin
        // has no value beyond it.
        double marginLongitude = 0.6 * std::asin(std::min(1.0, static_cast<double>(rectWidth(s.areaRect)) / diameter));
        double marginLatitude = 0.6 * std::asin(std::min(1.0, static_cast<double>(rectHeight(s.areaRect)) / diameter));
        // The viewpoint is fixed and the view turns towards it, just far enough to meet the limit:
        // view 40, viewpoint 10 and limit 18 degrees give a view of 28.
        if (s.viewLongitude - viewpoint.longitude > marginLongitude)
            s.viewLongitude = viewpoint.longitude + marginLongitude;
        if (s.viewLongitude - viewpoint.longitude < -marginLongitude)
            s.viewLongitude = viewpoint.longitude - marginLongitude;
        if (s.viewLatitude - viewpoint.latitude > marginLatitude)
            s.viewLatitude = viewpoint.latitude + marginLatitude;
        if (s.viewLatitude - viewpoint.latitude < -marginLatitude)
            s.viewLatitude = viewpoint.latitude - marginLatitude;
    }
}

// Narrows earthRect so that map pixels come out square.
void squareMapPixels(ViewSettings& s)
{
    Rect32& e = s.earthRect;
    double sourceAspect = static_cast<double>(rectWidth(s.sourceRect)) / rectHeight(s.sourceRect);
    int64_t tw = rectWidth(e);
    int64_t th = rectHeight(e);
    double targetAspect = static_cast<double>(tw) / th;
    if (targetAspect < sourceAspect) {
        // The window is wider in shape than the rectangle, so height is given up and the rest
        // centred: a 2:1 window in 1000 x 1000 gets height 500 and starts 250 lower.
        int32_t newHeight = truncateToInt32(th / (sourceAspect / targetAspect));
        e.top = truncateToInt32(e.top + (th - newHeight) * 0.5);
        e.bottom = clampToInt32(static_cast<int64_t>(e.top) + newHeight);
    } else if (targetAspect > sourceAspect) {
        // The opposite case gives up width: a square window in 1000 x 500 gets width 500 and
        // starts 250 further right.
        int32_t newWidth = truncateToInt32(tw * sourceAspect / targetAspect);
        e.left = truncateToInt32(e.left + (tw - newWidth) * 0.5);
        e.right = clampToInt32(static_cast<int64_t>(e.left) + newWidth);
    }
}

// Brings a map position into 0 <= x < mapWidth. A window reaches at most one
// map width beyond either edge, and one step of the width keeps those
// positions exactly as they were; anything farther off is wrapped by a
// remainder, so no position costs more than constant time. A position that
// is not a number stays outside the map.
double wrapMapColumn(double x, int32_t mapWidth)
{
    if (x < 0)
        x += mapWidth;
    else if (x >= mapWidth)
        x -= mapWidth;
    if (x >= 0 && x < mapWidth)
        return x;
    // An infinite position has no remainder, so it is sent to column 0.
    if (!std::isfinite(x))
        return std::isnan(x) ? x : 0.0;
    // On a map 3600 wide, 9000 is 5400 after the single step above and 1800 after the remainder.
    // fmod keeps the sign of x, so a negative remainder needs one more width.
    x = std::fmod(x, static_cast<double>(mapWidth));
    if (x < 0)
        x += mapWidth;
    // Adding the width to a tiny negative remainder can round up to mapWidth itself, which is
    // already outside the range.
    return x < mapWidth ? x : 0.0;
}

// With x at 0, any y that is not positive gives -pi / 2, so the poles get a definite longitude
// too.
double fourQuadrantAngle(double y, double x)
{
    if (x == 0)
        return y > 0 ? pi / 2 : -pi / 2;
    return std::atan2(y, x);
}

}  // namespace

// The sun's position and the camera path are both taken from renderTime, so the bias and shift
// move them together.
void fillRenderTimeFrom(ViewSettings& settings, const Preferences& prefs, int64_t clockSeconds)
{
    int64_t moment = clockSeconds + 60 * static_cast<int64_t>(prefs.timeBiasMinutes) +
                     60 * static_cast<int64_t>(prefs.terminatorShiftMinutes);
    settings.renderTime = utcBreakdown(moment);
}

void fillRenderTime(ViewSettings& settings, const Preferences& prefs)
{
    fillRenderTimeFrom(settings, prefs, utcNowSeconds());
}

// On a 3600 x 1800 map, column 0 is -pi, column 1800 is 0, row 0 is pi / 2 and row 1800 is -pi /
// 2. Positions off the map are carried on in a straight line, not wrapped.
LonLat mapToLonLat(const ViewSettings& settings, double x, double y)
{
    return LonLat{x * 2 * pi / settings.mapWidth - pi, pi / 2 - y * pi / settings.mapHeight};
}

// The exact inverse of mapToLonLat, apart from rounding; a longitude beyond pi gives a column
// beyond the map's edge.
MapXY lonLatToMap(const ViewSettings& settings, double longitude, double latitude)
{
    return MapXY{(longitude + pi) * settings.mapWidth / (2 * pi), (latitude - pi / 2) * settings.mapHeight / -pi};
}

// The first point's minutes are the start time after midnight UTC; every later point's minutes are
// the length of the leg that leads to it. The path repeats without a leg from the last point back
// to the first.
CameraPosition cameraPathPosition(const ViewSettings& settings)
{
    int n = std::min<int>(settings.cameraPointCount, maxCameraPoints);
    const CameraPoint* p = settings.cameraPoints;
    if (n == 0)
        return CameraPosition{0, 0, 1};
    if (n == 1)
        return CameraPosition{p[0].latitude, p[0].longitude, p[0].zoom};

    int64_t total = 0;
    for (int k = 1; k < n; k++)
        total += 60 * static_cast<int64_t>(p[k].minutes);
    const UtcTime& time = settings.renderTime;
    int64_t t = time.second + 60 * static_cast<int64_t>(time.minute) + 3600 * static_cast<int64_t>(time.hour) -
                60 * static_cast<int64_t>(p[0].minutes);
    if (total > 0) {
        // The % operator would keep a negative sign, so whole cycles are added first: with a total
        // of 7200, -1000 becomes 6200 and -7200 becomes 0.
        if (t < 0)
            t += ((-t + total - 1) / total) * total;  // add the cycle until t >= 0
        t %= total;
    }

    int i = 0;  // the leg from p[i] to p[i + 1]
    // Takes off finished legs. With a start at 60 and legs of 30 and 90 minutes, 04:15 is 11700 s
    // after the start, or 4500 s into the 7200 s cycle. The first leg takes 1800, and the
    // remaining 2700 of 5400 s put the camera halfway along the second.
    while (i < n - 1 && t - 60 * static_cast<int64_t>(p[i + 1].minutes) >= 0) {
        t -= 60 * static_cast<int64_t>(p[i + 1].minutes);
        i++;
    }
    // With no negative leg times this is reached only when all legs are 0 minutes long and the
    // start time has come; before that time the first point holds.
    if (i == n - 1)
        return CameraPosition{p[i].latitude, p[i].longitude, p[i].zoom};
    int64_t legSeconds = 60 * static_cast<int64_t>(p[i + 1].minutes);
    double f = legSeconds == 0 ? 0.0 : static_cast<double>(t) / legSeconds;
    return CameraPosition{p[i].latitude + f * (p[i + 1].latitude - p[i].latitude),
                          p[i].longitude + f * (p[i + 1].longitude - p[i].longitude),
                          p[i].zoom + f * (p[i + 1].zoom - p[i].zoom)};
}

LonLat randomCameraPositionAt(int64_t seconds)
{
    // The product is formed unsigned, so it wraps instead of overflowing. The same second always
    // gives the same seed, and two renders within one second get the same position.
    seedRandom(static_cast<uint32_t>(static_cast<uint64_t>(seconds) * static_cast<uint64_t>(seconds)));
    double longitude = static_cast<double>(nextRandom()) / randomMax * 2 * pi - pi;
    // The sine of the latitude is drawn evenly, not the latitude itself, which would crowd the
    // points at the poles. A quarter of the random range gives sine -0.5, or 30 degrees south.
    double latitude = std::asin(-1.0 + 2.0 * nextRandom() / randomMax);
    return LonLat{longitude, latitude};
}

LonLat randomCameraPosition()
{
    return randomCameraPositionAt(utcNowSeconds());
}

// Only the side that is too long shrinks: for a 2:1 map, 400 x 300 becomes 400 x 200 and 400 x 100
// becomes 200 x 100. It has to run before prepareView, which derives its rectangles from the
// output size.
void fitOutputToMap(ViewSettings& settings)
{
    double outputAspect = static_cast<double>(settings.outputWidth) / settings.outputHeight;
    double mapAspect = static_cast<double>(settings.mapWidth) / settings.mapHeight;
    if (outputAspect < mapAspect)
        settings.outputHeight = truncateToInt32(settings.outputWidth / mapAspect);
    else if (outputAspect > mapAspect)
        settings.outputWidth = truncateToInt32(mapAspect * settings.outputHeight);
}

// The order matters: prepareOutputRects writes earthRect afresh, and the last step reshapes it in
// place using the window, or the zoom and view angles, from the first step.
void prepareView(ViewSettings& settings)
{
    bool map = settings.projection == projectionMap;
    if (map)
        prepareMapWindow(settings);
    else
        prepareGlobeCentre(settings);
    prepareOutputRects(settings);
    if (map)
        squareMapPixels(settings);
    else
        prepareGlobeDisc(settings);
}

// Keeps a pointer to the settings, so they must outlive the mapping. The sines and cosines are
// fixed here; a later change of the view angles needs a new mapping.
ScreenMapping makeScreenMapping(const ViewSettings& settings)
{
    return ScreenMapping{&settings, std::sin(settings.viewLatitude), std::cos(settings.viewLatitude),
                         std::sin(settings.viewLongitude), std::cos(settings.viewLongitude)};
}

ScreenPoint screenToMap(const ScreenMapping& mapping, int column, int row)
{
    const ViewSettings& s = *mapping.settings;
    ScreenPoint point = {false, 0, 0, 0, 0, -1};
    const Rect32& area = s.areaRect;
    if (column < area.left || column > area.right || row < area.top || row > area.bottom)
        return point;

    const Rect32& e = s.earthRect;
    if (s.projection == projectionMap) {
        const Rect32& w = s.sourceRect;
        // Scales the offset within earthRect to the window: with 1000 output columns from 0 and a
        // window 0..1999, column 500 gives 1000.
        double x = (static_cast<double>(column) - e.left) / rectWidth(e) * rectWidth(w) + w.left;
        double y = (static_cast<double>(row) - e.top) / rectHeight(e) * rectHeight(w) + w.top;
        // Only the row decides, since columns are wrapped; rows in the bands above and below the
        // map are not on the earth.
        point.onEarth = y >= 0 && y < s.mapHeight;
        x = wrapMapColumn(x, s.mapWidth);
        LonLat lonLat = mapToLonLat(s, x, y);
        point.mapX = x;
        point.mapY = y;
        point.longitude = lonLat.longitude;
        point.latitude = lonLat.latitude;
        point.discDistance = 0;
        return point;
    }

    GlobeVector v = globeVectorAt(mapping, column, row);
    point.onEarth = v.onEarth;
    point.discDistance = v.discDistance;
    point.longitude = fourQuadrantAngle(v.y, v.x);
    // At a pole the divisor is 0, the quotient infinite and the result pi / 2 with the sign of z.
    point.latitude = std::atan(v.z / std::sqrt(v.x * v.x + v.y * v.y));
    point.mapX = s.mapWidth * point.longitude / (2 * pi) + s.mapWidth * 0.5;
    point.mapY = s.mapHeight * 0.5 - point.latitude * s.mapHeight / pi;
    return point;
}

GlobeVector globeVectorAt(const ScreenMapping& mapping, int column, int row)
{
    const Rect32& e = mapping.settings->earthRect;
    double radius = rectWidth(e) * 0.5;
    double nx = (column - (e.left + radius)) / radius;
    double ny = (radius + e.top - row - 0.5) / radius;  // grows upward; half a pixel on this axis only
    return globeVectorOf(mapping, nx, ny, std::sqrt(nx * nx + ny * ny));
}

GlobeVector globeVectorOf(const ScreenMapping& mapping, double nx, double ny, double discDistance)
{
    GlobeVector v = {};
    v.discDistance = discDistance;
    double nz = std::sqrt(std::fabs(1 - nx * nx - ny * ny));  // mirrored outside the disc, for the halo
    // Tilts the view by its latitude, then the next lines turn it by its longitude. For the disc's
    // centre, nx and ny are 0 and nz is 1, and the point comes out at exactly the view's latitude
    // and longitude.
    double towardViewer = nz * mapping.cosViewLatitude - ny * mapping.sinViewLatitude;
    v.x = mapping.cosViewLongitude * towardViewer - mapping.sinViewLongitude * nx;
    v.y = mapping.sinViewLongitude * towardViewer + mapping.cosViewLongitude * nx;
    v.z = nz * mapping.sinViewLatitude + ny * mapping.cosViewLatitude;
    // Relies on the caller's distance, which must agree with nx and ny.
    v.onEarth = v.discDistance <= 1;
    // On the disc the point is a unit vector already, but for rounding.
    double length = v.onEarth ? 1 : std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Outside the disc the mirrored point is longer than 1: at distance 1.5 its squared length is
    // 2.25 + 1.25 = 3.5, so it is divided by about 1.87.
    v.unitX = v.x / length;
    v.unitY = v.y / length;
    v.unitZ = v.z / length;
    return v;
}

namespace {

// The arctangent of t >= 0 (no number stays no number), from the constants
// of render/arctangent_terms.h.
double arctangentOfPositive(double t)
{
    const double* high = arctangentHigh;
    const double* low = arctangentLow;
    const double* a = arctangentTerms;
    int id;
    // Uses atan(t) = atan(c) + atan((t - c) / (1 + c * t)) with c = 0.5, 1, 1.5 or infinity, which
    // leaves t below 0.4375 in size for the polynomial. For t = 1 the reduced t is 0 and the
    // result is high[1] + low[1].
    if (t < 0.4375) {
        id = -1;
    } else if (t < 0.6875) {
        id = 0;
        t = (2.0 * t - 1.0) / (2.0 + t);
    } else if (t < 1.1875) {
        id = 1;
        t = (t - 1.0) / (t + 1.0);
    } else if (t < 2.4375) {
        id = 2;
        t = (t - 1.5) / (1.0 + 1.5 * t);
    } else {
        // A t that is no number fails every comparison above and passes through here unchanged in
        // kind; an infinite t becomes 0 and gives the table's last angle.
        id = 3;
        t = -1.0 / t;
    }
    double z = t * t, w = z * z;
    double odd = z * (a[0] + w * (a[2] + w * (a[4] + w * (a[6] + w * (a[8] + w * a[10])))));
    double even = w * (a[1] + w * (a[3] + w * (a[5] + w * (a[7] + w * a[9]))));
    if (id < 0)
        return t - t * (odd + even);
    // The small parts are summed before the large one, so that low is not lost to rounding; the
    // brackets must stay as they are.
    return high[id] - ((t * (odd + even) - low[id]) - t);
}

// atan2(y, x) for x != 0.
double arctangentOf(double y, double x)
{
    // Finds the angle in the first quadrant and then mirrors it: for y = -1 and x = -1, pi / 4
    // becomes 3 pi / 4 and then -3 pi / 4.
    double angle = arctangentOfPositive(std::fabs(y / x));
    if (x < 0)
        angle = pi - angle;
    return y < 0 ? -angle : angle;
}

}  // namespace

bool globeMapPosition(const ScreenMapping& mapping, const GlobeVector& v, double& mapX, double& mapY)
{
    const ViewSettings& s = *mapping.settings;
    double axis = std::sqrt(v.x * v.x + v.y * v.y);
    // The negated test also refuses an axis that is no number. An x of 0 is refused even away from
    // the poles, because arctangentOf divides by it. mapX and mapY are then left untouched.
    if (!(axis > 0) || v.x == 0)
        return false;
    double longitude = arctangentOf(v.y, v.x);
    double latitude = arctangentOf(v.z, axis);
    // Same formulas as in screenToMap; change both together, or the two routes give different
    // pixels.
    mapX = s.mapWidth * longitude / (2 * pi) + s.mapWidth * 0.5;
    mapY = s.mapHeight * 0.5 - latitude * s.mapHeight / pi;
    return true;
}

bool clearOfPixelEdges(double position)
{
    // The polynomial's angles lie within about 1e-15 of the library's; a
    // millionth of a pixel leaves room for maps up to a billion pixels wide.
    constexpr double margin = 1e-6;
    // Must come before the cast, which is undefined for values outside 32 bits. A position that is
    // no number fails the test as well.
    if (!(position > -2147483648.0 && position < 2147483647.0))
        return false;
    // 12.5 leaves 0.5 and passes; 12.9999999 leaves 0.9999999, too close to 13, and fails.
    double fraction = std::fabs(position - static_cast<double>(static_cast<int32_t>(position)));
    return fraction > margin && fraction < 1 - margin;
}
