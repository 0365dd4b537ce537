// The city-label overlay (cities/city_labels.h): where a city lies in the
// picture, where each label goes so that none covers another, and the labels
// drawn on a scratch surface and copied into the bitmap file, box and frame
// blended with the picture behind them.
// Platform-independent; drawing goes through platform/text_raster.h.
#include "cities/city_labels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "astro/solar_position.h"
#include "base/int_conversion.h"
#include "cities/city_database.h"
#include "mapdata/bitmap_file.h"
#include "mapdata/mapped_file.h"
#include "platform/file_ops.h"
#include "platform/text_raster.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr uint32_t shadowColour = rasterRgb(1, 1, 1);
constexpr uint32_t labelTextFlags = rasterTextCentre | rasterTextNoPrefix;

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
    *x = truncateToInt32((mx - w.left) / (static_cast<double>(w.right) - w.left + 1) *
                             (static_cast<double>(e.right) - e.left + 1) +
                         e.left);
    *y = truncateToInt32((my - w.top) / (static_cast<double>(w.bottom) - w.top + 1) *
                             (static_cast<double>(e.bottom) - e.top + 1) +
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
    *x = truncateToInt32(s.earthRect.left + radius + radius * b);
    *y = truncateToInt32(s.earthRect.top + radius - radius * up);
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

// The moment on the user's clock that the labels show: renderTime holds the
// clock with the time bias and the terminator shift added; the shift moves
// only the Sun, not the clocks.
int64_t labelMoment(const ViewSettings& s, int32_t terminatorShiftMinutes)
{
    const UtcTime& t = s.renderTime;
    int64_t days = daysSince1970(t.yearsSince1900 + int64_t{1900}, t.month + int64_t{1}, t.day);
    int64_t moment = days * 86400 + t.hour * int64_t{3600} + t.minute * int64_t{60} + t.second;
    return moment - 60 * static_cast<int64_t>(terminatorShiftMinutes);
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

// The size of the box around the text on the scratch surface.
void measureLabel(RasterSurface& scratch, const char* text, int32_t* w, int32_t* h)
{
    RasterRect measured{0, 0, 0, 0};
    measureRasterText(scratch, text, labelTextFlags, measured);
    *w = measured.right + 6 + (*text ? 2 : 0);
    *h = measured.bottom + 6;
}

// The w x h box, the text with its outline, and the arrow in the corner that
// points at the city.
void paintLabel(RasterSurface& scratch, const ViewSettings& s, const char* text, uint32_t position, int32_t w,
                int32_t h)
{
    Colours colours = labelColours(s);
    drawRasterBox(scratch, RasterRect{0, 0, w, h}, colours.frame, colours.box);

    RasterRect textRect{0, 4, w, h};
    if (s.labelShadow) {
        setRasterTextColour(scratch, shadowColour);
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                if (dx != 0 || dy != 0)
                    drawRasterText(
                        scratch, text,
                        RasterRect{textRect.left + dx, textRect.top + dy, textRect.right + dx, textRect.bottom + dy},
                        labelTextFlags);
    }
    setRasterTextColour(scratch, colours.text);
    drawRasterText(scratch, text, textRect, labelTextFlags);

    int32_t r = w - 1, b = h - 1;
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
void copyLabel(RasterSurface& scratch, const PictureView& picture, const ViewSettings& s, int32_t w, int32_t h,
               int32_t left, int32_t top, int32_t d)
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

// A label as it is to be drawn: its text, its box's size on the scratch
// surface and the corner of the box that lies on the city, or left out.
struct LabelPlan {
    char text[cityLineSize];
    int32_t w = 0, h = 0;
    uint32_t position = cityLabelRightBottom;
    bool shown = false;
};

// The picture pixel of the box's top-left corner: the box's corner with the
// arrow lies on the city's pixel.
void labelOrigin(const PlacedCity& city, const LabelPlan& plan, uint32_t position, int32_t d, int32_t* left,
                 int32_t* top)
{
    bool onLeft = position == cityLabelLeftTop || position == cityLabelLeftBottom;
    bool above = position == cityLabelLeftTop || position == cityLabelRightTop;
    *left = onLeft ? city.x - (plan.w - 1) / d : city.x;
    *top = above ? city.y - (plan.h - 1) / d : city.y;
}

// The picture pixels a label covers, right and bottom inclusive.
struct LabelBox {
    int32_t left, top, right, bottom;
};

LabelBox labelBox(const RasterSurface& scratch, const PlacedCity& city, const LabelPlan& plan, uint32_t position,
                  int32_t d)
{
    LabelBox box;
    labelOrigin(city, plan, position, d, &box.left, &box.top);
    // What copyLabel copies: the label as far as the scratch surface holds it.
    box.right = box.left + (std::min(plan.w, scratch.width) - 1) / d;
    box.bottom = box.top + (std::min(plan.h, scratch.height) - 1) / d;
    return box;
}

bool insidePicture(const LabelBox& box, int32_t width, int32_t height)
{
    return box.left >= 0 && box.top >= 0 && box.right < width && box.bottom < height;
}

// Whether two boxes share a pixel of the picture.
bool boxesMeet(const LabelBox& a, const LabelBox& b, int32_t width, int32_t height)
{
    int32_t left = std::max({a.left, b.left, 0}), right = std::min({a.right, b.right, width - 1});
    int32_t top = std::max({a.top, b.top, 0}), bottom = std::min({a.bottom, b.bottom, height - 1});
    return left <= right && top <= bottom;
}

// The inhabitants the city lines give for each placed city (their sixth
// field), 0 for a line without one; one scan for all of them.
std::vector<int64_t> citySizes(const PlacedCity* placed, int count)
{
    std::vector<int64_t> sizes(count, 0);
    std::vector<bool> seen(count, false);
    char line[cityLineSize];
    CityTable table;
    for (int32_t result = openCityTable(table, citiesTextPath, citiesDataPath, line); result == 0;
         result = nextLine(table, line)) {
        uint16_t id;
        if (!fieldId(line, 0, &id))
            continue;
        for (int i = 0; i < count; i++)
            if (!seen[i] && id == static_cast<uint16_t>(placed[i].entry & 0xFFFF)) {
                seen[i] = true;  // the first line of an id is the city, as for its position
                sizes[i] = std::max<int64_t>(fieldInt(line, 5), 0);
            }
    }
    return sizes;
}

// The corners a label tries: its own, then below right, below left, above
// right and above left.
int candidatePositions(uint32_t own, uint32_t* positions)
{
    const uint32_t order[] = {cityLabelRightBottom, cityLabelLeftBottom, cityLabelRightTop, cityLabelLeftTop};
    int count = 0;
    positions[count++] = own;
    for (uint32_t p : order)
        if (p != own)
            positions[count++] = p;
    return count;
}

// Gives the label the first corner whose box meets none of the taken boxes
// and adds the box to them; a corner other than its own must also keep the
// whole box in the picture. False when no corner fits.
bool findPosition(const RasterSurface& scratch, int32_t width, int32_t height, const PlacedCity& city, LabelPlan& plan,
                  int32_t d, std::vector<LabelBox>& taken)
{
    uint32_t positions[4];
    int count = candidatePositions(plan.position, positions);
    for (int c = 0; c < count; c++) {
        LabelBox box = labelBox(scratch, city, plan, positions[c], d);
        if (c > 0 && !insidePicture(box, width, height))
            continue;
        bool clear = std::none_of(taken.begin(), taken.end(),
                                  [&](const LabelBox& other) { return boxesMeet(box, other, width, height); });
        if (clear) {
            plan.position = positions[c];
            taken.push_back(box);
            return true;
        }
    }
    return false;
}

// The texts and sizes of the labels, and their corners: the largest city
// first keeps its own corner, and each further label takes the first corner
// where it covers none placed before it, or is left out.
std::vector<LabelPlan> planLabels(RasterSurface& scratch, int32_t width, int32_t height, const PlacedCity* placed,
                                  int count, int64_t userSeconds, int32_t d)
{
    std::vector<LabelPlan> plans(count);
    for (int i = 0; i < count; i++) {
        uint32_t entry = placed[i].entry;
        int flags =
            ((entry & cityEntryShowsName) ? cityLabelName : 0) | ((entry & cityEntryShowsTime) ? cityLabelTime : 0);
        LabelPlan& plan = plans[i];
        plan.position = (entry >> 16) & 3;
        plan.shown = cityLabelText(static_cast<uint16_t>(entry & 0xFFFF), plan.text, flags, userSeconds) == 0;
        if (plan.shown)
            measureLabel(scratch, plan.text, &plan.w, &plan.h);
    }

    std::vector<int64_t> sizes = citySizes(placed, count);
    std::vector<int> order(count);
    for (int i = 0; i < count; i++)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sizes[a] > sizes[b]; });
    std::vector<LabelBox> taken;
    for (int i : order)
        if (plans[i].shown)
            plans[i].shown = findPosition(scratch, width, height, placed[i], plans[i], d, taken);
    return plans;
}

void drawPlannedLabel(RasterSurface& scratch, const PictureView& picture, const ViewSettings& s, const PlacedCity& city,
                      const LabelPlan& plan, int32_t d)
{
    paintLabel(scratch, s, plan.text, plan.position, plan.w, plan.h);
    int32_t left, top;
    labelOrigin(city, plan, plan.position, d, &left, &top);
    copyLabel(scratch, picture, s, plan.w, plan.h, left, top, d);
}

}  // namespace

bool cityPixel(double longitude, double latitude, const ViewSettings& settings, int32_t* x, int32_t* y)
{
    bool front = settings.projection == projectionMap ? mapPixel(longitude, latitude, settings, x, y)
                                                      : globePixel(longitude, latitude, settings, x, y);
    const Rect32& area = settings.areaRect;
    return front && *x >= 0 && *y >= 0 && *x >= area.left && *x < area.right && *y >= area.top && *y < area.bottom;
}

int32_t drawCityLabels(const char* bitmapPath, const ViewSettings& settings, int32_t screenWidth, int32_t screenHeight,
                       int32_t terminatorShiftMinutes)
{
    PlacedCity placed[maxDisplayCities];
    if (placeCities(settings, placed) == 0)
        return 0;
    Picture picture;
    int32_t result = openPicture(picture, bitmapPath);
    if (result == 0)
        drawCityLabelsOn(picture.view, settings, screenWidth, screenHeight, terminatorShiftMinutes);
    closeMapped(picture.file);
    return result;
}

void drawCityLabelsOn(const PictureView& picture, const ViewSettings& settings, int32_t screenWidth,
                      int32_t screenHeight, int32_t terminatorShiftMinutes)
{
    PlacedCity placed[maxDisplayCities];
    int count = placeCities(settings, placed);
    if (count == 0 || picture.width <= 0 || picture.height <= 0)
        return;
    RasterSurface scratch;
    if (!createScratch(scratch, settings, screenWidth, screenHeight))
        return;  // nothing can be drawn; the picture stays as it is
    int32_t d = settings.outputHeight > 0 ? std::max(screenHeight / settings.outputHeight, 1) : 1;
    int64_t userSeconds = labelMoment(settings, terminatorShiftMinutes);
    std::vector<LabelPlan> plans = planLabels(scratch, picture.width, picture.height, placed, count, userSeconds, d);
    // Drawn in list order, so that labels that meet nowhere come out as they
    // always did.
    for (int i = 0; i < count; i++)
        if (plans[i].shown)
            drawPlannedLabel(scratch, picture, settings, placed[i], plans[i], d);
}
