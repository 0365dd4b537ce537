// Synthetic cloud data to cloud base map: find the legend band and its grey
// steps, measure the Mollweide ellipse, and sample it for every point of an
// equirectangular map. Platform-independent.
#include "clouds/synthetic_clouds.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/file_replace.h"
#include "base/folders.h"
#include "base/path_format.h"
#include "base/status_report.h"
#include "clouds/cloud_files.h"
#include "mapdata/image_codec.h"
#include "mapdata/map_container.h"
#include "platform/file_ops.h"
#include "settings/preferences.h"

namespace {

// Derives cloud densities from a palette picture by comparing palette indexes, with the top left
// pixel's index as the background. transformPicture runs the stages in a fixed order: the legend
// gives the density table, the ellipse gives the map's size and projection, and writeBaseMap
// samples the picture into a mapped temporary file before copying it into place and making the
// preview. A failing stage hands its code back to transformPicture, the common exit that reports
// the end, releases the picture and deletes the temporary files. transformCloudData and
// transformCloudImage differ only in where the picture comes from.
constexpr double pi = 3.14159265358979323846;

// The palette index at column x, row y (top row 0) of an 8-bit image.
int32_t indexAt(const KitImage& image, int32_t x, int32_t y)
{
    // Rows are stored bottom up. x and y must lie inside the image, since nothing is checked here.
    return image.pixels[static_cast<size_t>(image.lastRow - y) * image.bytesPerRow + x];
}

// A palette index of the legend with the mean of its red, green and blue.
struct GreyStep {
    int32_t index;
    int32_t brightness;
};

// The lowest row that repeats the row ten above it and is not background in
// the middle, or -1.
int32_t findLegendRow(const KitImage& image, int32_t background)
{
    // The search runs upwards from the bottom and stops at 10 because row d - 10 must exist. Blank
    // rows would repeat trivially, so the middle pixel is tested first.
    for (int32_t d = image.lastRow; d >= 10; d--) {
        if (indexAt(image, image.lastColumn / 2, d) == background)
            continue;
        bool repeats = true;
        for (int32_t x = 0; x <= image.lastColumn && repeats; x++)
            repeats = indexAt(image, x, d) == indexAt(image, x, d - 10);
        if (repeats)
            return d;
    }
    return -1;
}

// The grey steps of the legend, read from its right end up to its first
// reddish colour.
std::vector<GreyStep> readLegend(const KitImage& image, int32_t row, int32_t background)
{
    std::vector<GreyStep> steps;
    int32_t x = image.lastColumn;
    while (x > 0 && indexAt(image, x, row) == background)
        x--;
    while (x >= 0) {
        // One run of equal indexes is one step, however wide it is.
        int32_t colour = indexAt(image, x, row);
        while (x >= 0 && indexAt(image, x, row) == colour)
            x--;
        const KitPaletteEntry& entry = image.palette[colour];
        int32_t red = entry.red, green = entry.green, blue = entry.blue;
        // A grey has red equal to blue; a colour such as (200, 180, 160) differs by 40 and ends
        // the legend, with all that lies left of it.
        if (red - blue >= 30)
            break;
        steps.push_back(GreyStep{colour, (blue + green + red) / 3});
        // Passes over one more pixel, so that a divider one pixel wide between two steps is not
        // taken for a step itself.
        x--;
    }
    return steps;
}

// Densities of the grey steps, brightest 255, the others spread above 256 / n.
void fillDensityTable(const std::vector<GreyStep>& steps, uint8_t table[256])
{
    // Indexes that are not in the legend keep density 0, which means no cloud.
    std::memset(table, 0, 256);
    int32_t lo = 255, hi = 0;
    for (const GreyStep& s : steps) {
        lo = std::min(lo, s.brightness);
        hi = std::max(hi, s.brightness);
    }
    // Needs at least one step, or this divides by zero; transformPicture turns an empty legend
    // away beforehand. Four steps of brightness 60, 120, 180 and 240 give step 64 and the
    // densities 64, 127, 191 and 255.
    int32_t step = 256 / static_cast<int32_t>(steps.size());
    for (const GreyStep& s : steps) {
        // Steps that all share one brightness cannot be told apart: they all
        // stand for the densest cloud.
        int32_t density = hi == lo ? 255 : step + (s.brightness - lo) * (255 - step) / (hi - lo);
        // The floor of 64 takes effect with more than four steps: with eight, step is 32 and the
        // darkest would get only 32.
        table[s.index] = static_cast<uint8_t>(std::min(255, std::max(64, density)));
    }
}

struct Ellipse {
    int32_t top = 0, bottom = 0, left = 0, right = 0;
};

// Walks from the picture's centre in four directions; each edge is the last pixel before the
// background, and an edge that is not found stays 0. If the centre itself is background, right -
// left becomes -2, and writeBaseMap refuses the picture.
Ellipse measureEllipse(const KitImage& image, int32_t background)
{
    int32_t cx = image.lastColumn / 2, cy = image.lastRow / 2;
    Ellipse e;
    for (int32_t y = cy; y >= 1; y--)
        if (indexAt(image, cx, y) == background) {
            e.top = y + 1;
            break;
        }
    for (int32_t y = cy; y <= image.lastRow - 1; y++)
        if (indexAt(image, cx, y) == background) {
            e.bottom = y - 1;
            break;
        }
    for (int32_t x = cx; x >= 1; x--)
        if (indexAt(image, x, cy) == background) {
            e.left = x + 1;
            break;
        }
    for (int32_t x = cx; x <= image.lastColumn - 1; x++)
        if (indexAt(image, x, cy) == background) {
            e.right = x - 1;
            break;
        }
    return e;
}

// Smooths the seam where each row's end meets the next row's start.
void bridgeRowStarts(uint8_t* pixels, int32_t width, int32_t rows)
{
    for (int32_t r = 0; r < rows; r++) {
        uint8_t* p = pixels + static_cast<size_t>(r + 1) * width - 1;
        // a is the last pixel of row r and b, c, d are the first three of the next row; b and c
        // are references, so they are changed in place. With 200, 0, 0, 100, b becomes 150 and c
        // then (150 + 100) / 2 = 125. After the last row these bytes fall in the room kept for the
        // trailer, so the trailer must be written later.
        uint8_t a = p[0], &b = p[1], &c = p[2], d = p[3];
        if (a != 0 && b == 0)
            b = static_cast<uint8_t>(c != 0 ? (a + c) / 2 : (a + d) / 2);
        if (c == 0 && d != 0)
            c = static_cast<uint8_t>((b + d) / 2);
    }
}

int32_t loadCloudPicture(const char* path, KitImage& image)
{
    KitImageInfo info;
    if (kitImageInfo(path, imageGif, &info) != 0 || kitAllocateImage(image, info.width, info.height, 8) != 0)
        return cloudSourceNotLoaded;
    // indexAt reads one byte a pixel, so any other depth after loading is refused.
    if (kitLoadImage(path, imageGif, image) != 0 || image.bitsPerPixel != 8) {
        kitReleaseImage(image);
        return cloudSourceNotLoaded;
    }
    return 0;
}

// Samples the ellipse for every map point into the mapped base map.
void projectClouds(const KitImage& image, const Ellipse& e, const uint8_t density[256], MappedFile& map, int32_t width,
                   int32_t rows)
{
    // A Mollweide ellipse is 2 * sqrt(2) radii high, so the radius follows from the measured
    // height; 1.996 instead of 2 makes it about 0.2 % larger. A height of 400 gives about 141.7.
    double radius = (e.bottom - e.top + 1) / 1.996 / std::sqrt(2.0);
    int32_t cx = (e.left + e.right) / 2, cy = (e.top + e.bottom) / 2;
    for (int32_t r = 0; r < rows; r++) {
        // Row 0 gets latitude -90, whose negative y lands at the top of the picture, so the map
        // keeps the picture's order from top to bottom.
        double latitude = (static_cast<double>(r) / (rows - 1) * pi - pi / 2) / (pi / 180);
        uint8_t* out = map.data + static_cast<size_t>(r) * width;
        MollweideRow projection = mollweideRow(latitude, radius);  // the bisection depends on the row alone
        for (int32_t c = 0; c < width; c++) {
            double longitude = (static_cast<double>(c) / (width - 1) * 2 * pi - pi) / (pi / 180);
            PlanePoint p = mollweideAt(projection, longitude);
            int32_t x = cx + static_cast<int32_t>(p.x), y = cy + static_cast<int32_t>(p.y);
            // Points near the rim can fall outside the picture, where indexAt must not read; they
            // become cloudless.
            bool inside = x >= 0 && x <= image.lastColumn && y >= 0 && y <= image.lastRow;
            out[c] = inside ? density[indexAt(image, x, y)] : 0;
        }
        reportStatus(nullptr, 100 * r / rows);
    }
}

int32_t writeBaseMap(const KitImage& image, const Ellipse& e, const uint8_t density[256], const char* tempPath,
                     const char* previewTemp)
{
    // An even width makes the map exactly 2:1: edges 10 and 811 give 801, then 800 x 400.
    // projectClouds divides by rows - 1, so a single row must not get through.
    int32_t width = e.right - e.left;
    if (width % 2 != 0)
        width--;
    int32_t rows = width / 2;
    if (rows < 2)  // no ellipse to speak of
        return cloudNoLegend;
    MappedFile map;
    uint64_t pixelBytes = static_cast<uint64_t>(width) * rows;
    if (openMapped(map, tempPath, mapForWriting, pixelBytes + sizeof(MapTrailer)) != 0)
        return cloudTempNotCreated;
    projectClouds(image, e, density, map, width, rows);
    bridgeRowStarts(map.data, width, rows);
    // Moves the position behind the pixels, where the mapping has room for the trailer.
    map.position = pixelBytes;
    if (writeCloudTrailer(map, width, rows) != 0)
        return cloudMapNotWritten;
    char finalPath[maxPathLength];
    if (!cloudMapPath(finalPath, "Clouds1", 0, "map"))
        return cloudMapNotWritten;
    // The preview needs the pixels after the mapping is closed, and the mapping is closed before
    // its file is copied.
    std::vector<uint8_t> base(map.data, map.data + pixelBytes);
    closeMapped(map);
    copyOverWithRetries(tempPath, finalPath);

    // The base map has been dealt with by now, so a failure of the preview does not undo it.
    int32_t code = writeCloudPreview(base.data(), width, previewTemp);
    if (code != 0)
        return code;
    char previewPath[maxPathLength];
    if (!cloudMapPath(previewPath, "Clouds1", thumbnailWidth, "map"))
        return cloudPreviewNotWritten;
    copyOverWithRetries(previewTemp, previewPath);
    return 0;
}

}  // namespace

double sinDegrees(double angle)
{
    // fmod keeps the sign of its first argument, so each quarter turn is tested in both signs. For
    // example 180 leaves 90 and gives 0, and -90 leaves -180 and gives -1.
    double fromRightAngle = std::fmod(angle - 90.0, 360.0);
    if (fromRightAngle == 0)
        return 1;
    if (fromRightAngle == 90 || fromRightAngle == -270)
        return 0;
    if (fromRightAngle == 180 || fromRightAngle == -180)
        return -1;
    if (fromRightAngle == 270 || fromRightAngle == -90)
        return 0;
    return std::sin(angle * pi / 180);
}

MollweideRow mollweideRow(double latitude, double radius)
{
    MollweideRow row = {};
    row.scale = std::sqrt(2.0) * radius;
    // The poles and the equator are exact cases that need no bisection; mollweideAt tests their
    // flags before it uses the angle terms.
    if (std::fabs(latitude) == 90) {
        row.pole = latitude > 0 ? 1 : -1;
        return row;
    }
    if (latitude == 0) {
        row.equator = true;
        return row;
    }
    // Solve t + sin t = pi sin(latitude) by bisection on [-pi, pi].
    double target = pi * sinDegrees(latitude);
    double low = -pi, high = pi, t = target;
    // t + sin t never falls as t grows, so the sign of the error tells which half holds the root.
    // At latitude 30 the target is 1.5708, the first error is 1, and the upper bound moves down to
    // 1.5708. The count ends the loop even if rounding keeps the error above the tolerance.
    for (int i = 0; i < 100; i++) {
        double error = t + std::sin(t) - target;
        if (std::fabs(error) < 1e-13)
            break;
        if (error > 0)
            high = t;
        else
            low = t;
        t = (low + high) / 2;
    }
    // The equation was solved for t, twice the auxiliary angle.
    double theta = t / 2;
    row.cosTheta = std::cos(theta);
    row.sinTheta = std::sin(theta);
    return row;
}

PlanePoint mollweideAt(const MollweideRow& row, double longitude)
{
    if (row.pole != 0)
        return PlanePoint{0, row.pole > 0 ? row.scale : -row.scale};
    if (row.equator)
        return PlanePoint{longitude * row.scale / 90, 0};
    // Longitude 180 gives x = 2 * scale * cosTheta, which makes the ellipse twice as wide as high.
    return PlanePoint{row.cosTheta * longitude * row.scale / 90, row.sinTheta * row.scale};
}

PlanePoint mollweide(double longitude, double latitude, double radius)
{
    return mollweideAt(mollweideRow(latitude, radius), longitude);
}

namespace {

// Everything after loading: the legend, the ellipse, the base map and its
// preview; reports the end and releases the picture.
int32_t transformPicture(KitImage& image, int32_t code)
{
    char tempPath[maxPathLength], previewTemp[maxPathLength];
    bool named = cloudMapPath(tempPath, "Clouds1", 0, "tmp") && cloudMapPath(previewTemp, "Clouds1", 300, "tmp");
    if (code == 0 && !named)
        code = cloudTempNotCreated;
    if (code == 0) {
        int32_t background = indexAt(image, 0, 0);
        int32_t legendRow = findLegendRow(image, background);
        std::vector<GreyStep> steps;
        if (legendRow >= 0)
            steps = readLegend(image, legendRow, background);
        // Covers both a picture without a legend row and a legend whose right end is already
        // reddish.
        if (steps.empty()) {
            code = cloudNoLegend;
        } else {
            uint8_t density[256];
            fillDensityTable(steps, density);
            code = writeBaseMap(image, measureEllipse(image, background), density, tempPath, previewTemp);
        }
    }
    reportStatus(code == 0 ? "Transformation complete" : "Transformation failed", -1);
    kitReleaseImage(image);
    // The temporary files go after success and failure alike, but only when both paths were really
    // built.
    if (named) {
        deleteFile(tempPath);
        deleteFile(previewTemp);
    }
    return code;
}

}  // namespace

int32_t transformCloudImage(const char* path)
{
    reportStatus("Transforming cloud data", 0);
    KitImage image;
    // The argument is evaluated before the call, so the picture is filled by the time
    // transformPicture starts.
    return transformPicture(image, loadCloudPicture(path, image));
}

int32_t transformCloudData()
{
    reportStatus("Transforming cloud data", 0);
    KitImage image;
    char path[maxPathLength];
    // Starting with the failure code sends the program straight to the picture in its own folder
    // when downloads are off; a downloaded file that does not load ends up there as well.
    int32_t code = cloudSourceNotLoaded;
    if (preferences.cloudDataMode != 0 && formatPath(path, sizeof path, "%s\\%s", dataFolder, "Clouds1.net"))
        code = loadCloudPicture(path, image);
    if (code != 0 && formatPath(path, sizeof path, "%s\\%s", programFolder, "Clouds1.int"))
        code = loadCloudPicture(path, image);
    return transformPicture(image, code);
}
