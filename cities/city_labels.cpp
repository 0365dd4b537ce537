// The city-label overlay (cities/city_labels.h): where a city lies in the
// picture, and the labels drawn on a scratch surface and copied into the
// bitmap file, box and frame blended with the picture behind them.
// Platform-independent; drawing goes through platform/text_raster.h.
#include "cities/city_labels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "astro/solar_position.h"
#include "cities/city_database.h"
#include "mapdata/bitmap_file.h"
#include "mapdata/mapped_file.h"
#include "platform/file_ops.h"
#include "platform/text_raster.h"
#include "settings/preferences.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr uint32_t shadowColour = rasterRgb(1, 1, 1);
constexpr uint32_t labelTextFlags = rasterTextCentre | rasterTextNoPrefix;

// Toward zero; a position beyond 32 bits (a view record that no check has
// seen) is held to the range's ends, no number gives 0.
int32_t truncate(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

bool mapPixel(double longitude, double latitude, const ViewSettings& s, int32_t* x, int32_t* y)
{
    double mx = (longitude + pi) * s.mapWidth / (2 * pi);
    double my = (pi / 2 - latitude) * s.mapHeight / pi;
    // A window that crosses 180 degrees reaches past either end of the map.
    if (mx < s.sourceRect.left)
        mx += s.mapWidth;
    if (mx >= s.sourceRect.right)
        mx -= s.mapWidth;
    const Rect32& w = s.sourceRect;
    const Rect32& e = s.earthRect;
    *x = truncate((mx - w.left) / (static_cast<double>(w.right) - w.left + 1) * (static_cast<double>(e.right) - e.left + 1) +
                  e.left);
    *y = truncate((my - w.top) / (static_cast<double>(w.bottom) - w.top + 1) * (static_cast<double>(e.bottom) - e.top + 1) +
                  e.top);
    return true;
}

bool globePixel(double longitude, double latitude, const ViewSettings& s, int32_t* x, int32_t* y)
{
    double a = std::cos(latitude) * std::cos(longitude - s.viewLongitude);
    double b = std::cos(latitude) * std::sin(longitude - s.viewLongitude);
    double c = std::sin(latitude);
    double depth = std::cos(s.viewLatitude) * a + std::sin(s.viewLatitude) * c;
    double up = std::cos(s.viewLatitude) * c - std::sin(s.viewLatitude) * a;
    double radius = (static_cast<double>(s.earthRect.right) - s.earthRect.left + 1) / 2.0;
    *x = truncate(s.earthRect.left + radius + radius * b);
    *y = truncate(s.earthRect.top + radius - radius * up);
    return depth >= 0;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
int64_t daysSince1970(int64_t year, int64_t month, int64_t day)
{
    year -= month <= 2;
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yearOfEra = year - era * 400;
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear - 719468;
}

// The clock moment the picture was rendered for: renderTime holds it with
// the time bias and the terminator shift added, and the label text adds the
// bias itself.
int64_t renderClockSeconds(const ViewSettings& s)
{
    const UtcTime& t = s.renderTime;
    int64_t days = daysSince1970(t.yearsSince1900 + int64_t{1900}, t.month + int64_t{1}, t.day);
    int64_t moment = days * 86400 + t.hour * int64_t{3600} + t.minute * int64_t{60} + t.second;
    return moment - 60 * (static_cast<int64_t>(preferences.timeBiasMinutes) + preferences.terminatorShiftMinutes);
}

struct PlacedCity {
    uint32_t entry;
    int32_t x, y;
};

// The display entries whose cities are found and visible, in list order.
int placeCities(const ViewSettings& s, PlacedCity* placed)
{
    int count = 0;
    int entries = std::min<int>(s.cityCount, maxDisplayCities);
    for (int i = 0; i < entries; i++) {
        uint32_t entry = s.cityEntries[i];
        double longitude, latitude;
        if (cityLonLat(static_cast<uint16_t>(entry & 0xFFFF), &longitude, &latitude) != 0)
            continue;
        PlacedCity city{entry, 0, 0};
        if (cityPixel(longitude * degreesToRadians, latitude * degreesToRadians, s, &city.x, &city.y))
            placed[count++] = city;
    }
    return count;
}

struct Colours {
    uint32_t text, box, frame, arrow;
};

Colours labelColours(const ViewSettings& s)
{
    // The record's fourth byte is 0; it is not a colour channel.
    return Colours{s.labelTextColor & 0xFFFFFF, s.labelBoxColor & 0xFFFFFF, s.labelFrameColor & 0xFFFFFF,
                   s.labelArrowColor & 0xFFFFFF};
}

bool createScratch(RasterSurface& scratch, const ViewSettings& s, int32_t screenWidth, int32_t screenHeight)
{
    return createRasterContext(scratch) &&
           createRasterBitmap(scratch, std::max(screenWidth / 5, 1), std::max(screenHeight / 5, 1)) &&
           selectRasterBitmap(scratch) &&
           selectRasterFont(scratch, "Arial", s.labelFontSize, s.labelBold ? 600 : 400) &&
           setRasterTransparent(scratch);
}

struct Picture {
    MappedFile file;
    PictureView view = {nullptr, 0, 0, 0};
};

int32_t readLittle32(const uint8_t* at)
{
    return static_cast<int32_t>(at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24));
}

int32_t openPicture(Picture& picture, const char* path)
{
    // Opening for writing would leave an empty file where there was none.
    if (!fileExists(path) || openMapped(picture.file, path, mapForWriting, 0) != 0)
        return labelBitmapNotOpened;
    uint8_t fileHeader[bitmapFileHeaderBytes], infoHeader[bitmapInfoHeaderBytes];
    if (readMapped(picture.file, fileHeader, sizeof fileHeader) != 0 ||
        readMapped(picture.file, infoHeader, sizeof infoHeader) != 0)
        return labelHeadersNotRead;
    int32_t width = readLittle32(infoHeader + 4);
    int32_t height = readLittle32(infoHeader + 8);
    // Pixels the file does not hold must never be written.
    if (width <= 0 || height <= 0 || bitmapFileSize(width, height) > picture.file.size)
        return labelHeadersNotRead;
    picture.view = PictureView{picture.file.data + bitmapPixelsOffset, width, height, bitmapStride(width)};
    return 0;
}

// The box, the text with its outline, and the arrow in the corner that
// points at the city; w and h are the box's size.
void drawLabel(RasterSurface& scratch, const ViewSettings& s, const char* text, uint32_t position, int32_t* w,
               int32_t* h)
{
    Colours colours = labelColours(s);
    RasterRect measured{0, 0, 0, 0};
    measureRasterText(scratch, text, labelTextFlags, measured);
    *w = measured.right + 6 + (*text ? 2 : 0);
    *h = measured.bottom + 6;
    drawRasterBox(scratch, RasterRect{0, 0, *w, *h}, colours.frame, colours.box);

    RasterRect textRect{0, 4, *w, *h};
    if (s.labelShadow) {
        setRasterTextColour(scratch, shadowColour);
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                if (dx != 0 || dy != 0)
                    drawRasterText(scratch, text,
                                   RasterRect{textRect.left + dx, textRect.top + dy, textRect.right + dx,
                                              textRect.bottom + dy},
                                   labelTextFlags);
    }
    setRasterTextColour(scratch, colours.text);
    drawRasterText(scratch, text, textRect, labelTextFlags);

    int32_t r = *w - 1, b = *h - 1;
    RasterPoint arrows[4][3] = {
        {{r, b}, {r, b - 7}, {r - 7, b}},  // left top: the bottom-right corner
        {{0, b}, {0, b - 7}, {7, b}},      // right top: bottom left
        {{r, 0}, {r, 7}, {r - 7, 0}},      // left bottom: top right
        {{0, 0}, {0, 7}, {7, 0}},          // right bottom: top left
    };
    drawRasterTriangle(scratch, arrows[position], colours.frame, colours.arrow);
}

uint8_t blendChannel(uint8_t old, uint8_t target, int32_t opacity)
{
    return static_cast<uint8_t>(static_cast<int32_t>(old + (target - old) * static_cast<double>(opacity) / 100.0));
}

// Copies the w x h label, scaled down by d, to (left, top) of the picture.
// Box and frame pixels are blended at the box opacity; text, outline and
// arrow pixels are painted as they are.
void copyLabel(RasterSurface& scratch, const PictureView& picture, const ViewSettings& s, int32_t w, int32_t h, int32_t left,
               int32_t top, int32_t d)
{
    Colours colours = labelColours(s);
    const uint8_t* pixels = rasterPixels(scratch);
    // A label larger than the scratch surface is cut at its edge.
    int32_t columns = std::min(w, scratch.width), rows = std::min(h, scratch.height);
    for (int32_t j = 0; j < rows; j++) {
        const uint8_t* line = pixels + static_cast<size_t>(scratch.height - 1 - j) * scratch.stride;
        for (int32_t k = 0; k < columns; k++) {
            int32_t x = left + k / d, y = top + j / d;
            if (x < 0 || x >= picture.width || y < 0 || y >= picture.height)
                continue;
            const uint8_t* c = line + 3 * k;
            uint32_t colour = rasterRgb(c[2], c[1], c[0]);
            uint8_t* p = pictureAt(picture, x, y);
            if (colour == colours.box || colour == colours.frame) {
                p[0] = blendChannel(p[0], c[0], s.labelBoxOpacity);
                p[1] = blendChannel(p[1], c[1], s.labelBoxOpacity);
                p[2] = blendChannel(p[2], c[2], s.labelBoxOpacity);
            } else {
                p[0] = c[0];
                p[1] = c[1];
                p[2] = c[2];
            }
        }
    }
}

void drawPlacedCity(RasterSurface& scratch, const PictureView& picture, const ViewSettings& s, const PlacedCity& city,
                    int64_t clockSeconds, int32_t d)
{
    int flags = ((city.entry & cityEntryShowsName) ? cityLabelName : 0) |
                ((city.entry & cityEntryShowsTime) ? cityLabelTime : 0);
    char text[cityLineSize];
    if (cityLabelText(static_cast<uint16_t>(city.entry & 0xFFFF), text, flags, clockSeconds) != 0)
        return;
    uint32_t position = (city.entry >> 16) & 3;
    int32_t w, h;
    drawLabel(scratch, s, text, position, &w, &h);
    // The box's corner with the arrow lies on the city's pixel.
    bool onLeft = position == cityLabelLeftTop || position == cityLabelLeftBottom;
    bool above = position == cityLabelLeftTop || position == cityLabelRightTop;
    int32_t left = onLeft ? city.x - (w - 1) / d : city.x;
    int32_t top = above ? city.y - (h - 1) / d : city.y;
    copyLabel(scratch, picture, s, w, h, left, top, d);
}

}  // namespace

bool cityPixel(double longitude, double latitude, const ViewSettings& settings, int32_t* x, int32_t* y)
{
    bool front = settings.projection == projectionMap ? mapPixel(longitude, latitude, settings, x, y)
                                                      : globePixel(longitude, latitude, settings, x, y);
    const Rect32& area = settings.areaRect;
    return front && *x >= 0 && *y >= 0 && *x >= area.left && *x < area.right && *y >= area.top &&
           *y < area.bottom;
}

int32_t drawCityLabels(const char* bitmapPath, const ViewSettings& settings, int32_t screenWidth,
                       int32_t screenHeight)
{
    PlacedCity placed[maxDisplayCities];
    if (placeCities(settings, placed) == 0)
        return 0;
    Picture picture;
    int32_t result = openPicture(picture, bitmapPath);
    if (result == 0)
        drawCityLabelsOn(picture.view, settings, screenWidth, screenHeight);
    closeMapped(picture.file);
    return result;
}

void drawCityLabelsOn(const PictureView& picture, const ViewSettings& settings, int32_t screenWidth,
                      int32_t screenHeight)
{
    PlacedCity placed[maxDisplayCities];
    int count = placeCities(settings, placed);
    if (count == 0 || picture.width <= 0 || picture.height <= 0)
        return;
    RasterSurface scratch;
    if (!createScratch(scratch, settings, screenWidth, screenHeight))
        return;  // nothing can be drawn; the picture stays as it is
    int32_t d = settings.outputHeight > 0 ? std::max(screenHeight / settings.outputHeight, 1) : 1;
    int64_t clockSeconds = renderClockSeconds(settings);
    for (int i = 0; i < count; i++)
        drawPlacedCity(scratch, picture, settings, placed[i], clockSeconds, d);
}
