// The view settings record: everything that decides what one picture looks
// like, as the exact 1832-byte image of its settings file (little-endian,
// fields at fixed offsets, reserved bytes kept). Platform-independent.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/clock.h"

using ColorRef = uint32_t;  // red, green, blue, 0 (lowest byte red)

// Each byte is widened to 32 bits before it is shifted, and the top byte stays 0. For example
// makeColor(50, 70, 120) gives 0x00784632: 0x32 is red, 0x46 green and 0x78 blue.
constexpr ColorRef makeColor(uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<ColorRef>(red) | (static_cast<ColorRef>(green) << 8) | (static_cast<ColorRef>(blue) << 16);
}
// The narrowing cast keeps only the lowest byte, so 0x00784632 gives 0x32, which is 50.
constexpr uint8_t colorRed(ColorRef c)
{
    return static_cast<uint8_t>(c);
}
// After the shift 0x00784632 is 0x7846, and the cast drops the blue byte above green, leaving
// 0x46, or 70.
constexpr uint8_t colorGreen(ColorRef c)
{
    return static_cast<uint8_t>(c >> 8);
}
// The cast also discards whatever stands in the top byte, so a color with a nonzero fourth byte
// still yields its plain blue value.
constexpr uint8_t colorBlue(ColorRef c)
{
    return static_cast<uint8_t>(c >> 16);
}

// Because right and bottom belong to the rectangle, its width is right - left + 1: left 0 and
// right 1279 cover 1280 columns. A zeroed rectangle therefore covers one pixel and is not empty.
struct Rect32 {
    int32_t left, top, right, bottom;  // inclusive
};

struct CameraPoint {
    double latitude;   // radians
    double longitude;  // radians, east positive
    double zoom;
    int32_t minutes;  // first point: time of day (UTC); later points: minutes of the leg to it
    // Names the four bytes that alignment would otherwise add as padding, so they are part of the
    // record and are copied with it.
    int32_t reserved;
};
// The array in ViewSettings depends on this size: 20 points of 32 bytes take 640 bytes, from
// offset 328 up to dayViewEnabled at 968.
static_assert(sizeof(CameraPoint) == 32);

// Part of the file layout: another value would move every field behind cameraPoints and fail the
// offset checks below.
constexpr int maxCameraPoints = 20;
// Also fixed by the layout: 128 entries of 4 bytes fill offsets 1028 to 1539, just before
// backgroundEnabled.
constexpr int maxDisplayCities = 128;

// The numbers are stored in settings files, so existing values must keep their meaning. The record
// holds them in plain uint8_t fields, which can also contain a number that no enumerator names.
enum Projection : uint8_t { projectionGlobe = 0, projectionMap = 1 };
// Stored in the same way as Projection. Zero is the selected area, which is what a zero-filled
// record means.
enum ViewMode : uint8_t {
    viewSelectedArea = 0,
    viewFromSun = 1,
    viewCameraPath = 2,
    viewRandomPosition = 3,
};

// Field order, types and reserved gaps together make the file image. Fields must not be reordered,
// resized or inserted; a new one can only take over reserved bytes of suitable size and alignment,
// and its offset check must be changed with it. Older records carry whatever was stored in those
// bytes before.
struct ViewSettings {
    // This and formatRevision are the pair that isCompatibleRecord judges. A negative value is
    // possible, so the type has to stay signed.
    int32_t formatVersion;
    int32_t formatRevision;
    char mapName[64];
    int32_t mapWidth;
    int32_t mapHeight;
    // Occupies offsets 80 to 115, which is 36 bytes. Its type comes from platform/clock.h, so a
    // change of size there breaks this layout.
    UtcTime renderTime;  // run-time
    // Fills the gap up to offset 120, where the 64-bit time below has its 8-byte alignment.
    int32_t reserved116;
    int64_t lastRenderTime;
    uint8_t active;
    // Brings the next 32-bit field to offset 132, a multiple of four; the other small reserved
    // arrays fill such alignment gaps too.
    uint8_t reserved129[3];
    int32_t activateAfterMinutes;
    uint8_t updateEnabled;
    uint8_t reserved137[3];
    int32_t updateMinutes;
    double reserved144;
    double viewLatitude;   // run-time
    double viewLongitude;  // run-time
    int32_t outputWidth;   // run-time
    int32_t outputHeight;  // run-time
    Rect32 sourceRect;     // run-time
    Rect32 earthRect;      // run-time
    Rect32 areaRect;       // run-time
    double screenArea[4];  // left, top, right, bottom as fractions of the picture
    double originX;
    double originY;
    double viewpointX;
    double viewpointY;
    double zoom;
    uint8_t randomizeAreaPosition;
    uint8_t randomizeAreaSize;
    // Holds a Projection value; the byte after it holds a ViewMode value.
    uint8_t projection;
    uint8_t viewMode;
    uint8_t reserved300[4];
    double sunViewLatitudeOffset;
    double sunViewLongitudeOffset;
    uint8_t keepViewpointOnScreen;
    // A byte can count to 255 but cameraPoints has room for 20, so a stored count needs checking
    // against maxCameraPoints before it is used as a loop limit.
    uint8_t cameraPointCount;
    uint8_t reserved322[6];
    CameraPoint cameraPoints[maxCameraPoints];
    uint8_t dayViewEnabled;
    uint8_t urbanVisibility;
    uint8_t urbanDensity;
    uint8_t sunReflectionBrightness;
    uint8_t sunReflectionSize;
    // Signed, as are the other brightness, contrast and color adjustments: the built-in records
    // store -40, -30 and -20 for the night ones, which would read as large positive numbers in an
    // unsigned field.
    int8_t dayBrightness;
    int8_t dayContrast;
    int8_t dayColor;
    uint8_t nightViewEnabled;
    uint8_t nightLightsBrightness;
    uint8_t nightLightsDensity;
    uint8_t colorizationIntensity;
    ColorRef colorizationColor;
    uint8_t earthShadowDarkness;
    uint8_t earthShadowSize;
    int8_t nightBrightness;
    int8_t nightContrast;
    int8_t nightColor;
    uint8_t reserved989[3];
    int32_t transitionMinutesEquator;
    int32_t transitionMinutesPolar;
    uint8_t cloudsEnabled;
    int8_t cloudDensity;
    uint8_t cloudOpacity;
    uint8_t citiesEnabled;
    ColorRef labelTextColor;
    ColorRef labelBoxColor;
    ColorRef labelFrameColor;
    ColorRef labelArrowColor;
    int8_t labelFontSize;
    int8_t labelBoxOpacity;
    uint8_t labelBold;
    uint8_t labelShadow;
    // As with the camera points, the byte can exceed the array: cityEntries ends at 128 entries.
    uint8_t cityCount;
    uint8_t reserved1025[3];
    uint32_t cityEntries[maxDisplayCities];
    uint8_t backgroundEnabled;
    uint8_t reserved1541[3];
    ColorRef backgroundColor;
    uint8_t backgroundImageEnabled;
    // Starts at the odd offset 1549, which is fine for single characters. The 260 bytes include
    // the terminator, so the longest path has 259 characters.
    char backgroundImagePath[260];
    uint8_t backgroundImageRandomPosition;
    uint8_t starsEnabled;
    uint8_t starsBrightness;
    uint8_t starsDensity;
    uint8_t smoothingEnabled;
    uint8_t filterMode;
    uint8_t antiAliasingEnabled;
    uint8_t antiAliasingSmoothness;
    uint8_t atmosphereEnabled;
    int8_t atmosphereThickness;
    int8_t atmosphereRefraction;
    int8_t atmosphereOuterDensity;
    int8_t atmosphereInnerDensity;
    // Moves the colors from offset 1822 to 1824, since a ColorRef needs a multiple of four.
    uint8_t reserved1822[2];
    ColorRef atmosphereOuterColor;
    ColorRef atmosphereInnerColor;
};

// The last color ends at 1828 + 4 = 1832, a multiple of eight, so no hidden padding follows it.
// Together with the offset checks this stops the build as soon as a compiler setting or an edit
// moves a field.
static_assert(sizeof(ViewSettings) == 1832);
static_assert(offsetof(ViewSettings, formatVersion) == 0);
static_assert(offsetof(ViewSettings, formatRevision) == 4);
static_assert(offsetof(ViewSettings, mapName) == 8);
static_assert(offsetof(ViewSettings, mapWidth) == 72);
static_assert(offsetof(ViewSettings, mapHeight) == 76);
static_assert(offsetof(ViewSettings, renderTime) == 80);
// Also guards the size of UtcTime: if it grew beyond 36 bytes, this field would move and the check
// would fail.
static_assert(offsetof(ViewSettings, reserved116) == 116);
static_assert(offsetof(ViewSettings, lastRenderTime) == 120);
static_assert(offsetof(ViewSettings, active) == 128);
static_assert(offsetof(ViewSettings, activateAfterMinutes) == 132);
static_assert(offsetof(ViewSettings, updateEnabled) == 136);
static_assert(offsetof(ViewSettings, updateMinutes) == 140);
static_assert(offsetof(ViewSettings, reserved144) == 144);
static_assert(offsetof(ViewSettings, viewLatitude) == 152);
static_assert(offsetof(ViewSettings, viewLongitude) == 160);
static_assert(offsetof(ViewSettings, outputWidth) == 168);
static_assert(offsetof(ViewSettings, outputHeight) == 172);
static_assert(offsetof(ViewSettings, sourceRect) == 176);
static_assert(offsetof(ViewSettings, earthRect) == 192);
static_assert(offsetof(ViewSettings, areaRect) == 208);
static_assert(offsetof(ViewSettings, screenArea) == 224);
static_assert(offsetof(ViewSettings, originX) == 256);
static_assert(offsetof(ViewSettings, originY) == 264);
static_assert(offsetof(ViewSettings, viewpointX) == 272);
static_assert(offsetof(ViewSettings, viewpointY) == 280);
static_assert(offsetof(ViewSettings, zoom) == 288);
static_assert(offsetof(ViewSettings, randomizeAreaPosition) == 296);
static_assert(offsetof(ViewSettings, randomizeAreaSize) == 297);
static_assert(offsetof(ViewSettings, projection) == 298);
static_assert(offsetof(ViewSettings, viewMode) == 299);
static_assert(offsetof(ViewSettings, reserved300) == 300);
static_assert(offsetof(ViewSettings, sunViewLatitudeOffset) == 304);
static_assert(offsetof(ViewSettings, sunViewLongitudeOffset) == 312);
static_assert(offsetof(ViewSettings, keepViewpointOnScreen) == 320);
static_assert(offsetof(ViewSettings, cameraPointCount) == 321);
static_assert(offsetof(ViewSettings, reserved322) == 322);
static_assert(offsetof(ViewSettings, cameraPoints) == 328);
static_assert(offsetof(ViewSettings, dayViewEnabled) == 968);
static_assert(offsetof(ViewSettings, urbanVisibility) == 969);
static_assert(offsetof(ViewSettings, urbanDensity) == 970);
static_assert(offsetof(ViewSettings, sunReflectionBrightness) == 971);
static_assert(offsetof(ViewSettings, sunReflectionSize) == 972);
static_assert(offsetof(ViewSettings, dayBrightness) == 973);
static_assert(offsetof(ViewSettings, dayContrast) == 974);
static_assert(offsetof(ViewSettings, dayColor) == 975);
static_assert(offsetof(ViewSettings, nightViewEnabled) == 976);
static_assert(offsetof(ViewSettings, nightLightsBrightness) == 977);
static_assert(offsetof(ViewSettings, nightLightsDensity) == 978);
static_assert(offsetof(ViewSettings, colorizationIntensity) == 979);
static_assert(offsetof(ViewSettings, colorizationColor) == 980);
static_assert(offsetof(ViewSettings, earthShadowDarkness) == 984);
static_assert(offsetof(ViewSettings, earthShadowSize) == 985);
static_assert(offsetof(ViewSettings, nightBrightness) == 986);
static_assert(offsetof(ViewSettings, nightContrast) == 987);
static_assert(offsetof(ViewSettings, nightColor) == 988);
static_assert(offsetof(ViewSettings, reserved989) == 989);
static_assert(offsetof(ViewSettings, transitionMinutesEquator) == 992);
static_assert(offsetof(ViewSettings, transitionMinutesPolar) == 996);
static_assert(offsetof(ViewSettings, cloudsEnabled) == 1000);
static_assert(offsetof(ViewSettings, cloudDensity) == 1001);
static_assert(offsetof(ViewSettings, cloudOpacity) == 1002);
static_assert(offsetof(ViewSettings, citiesEnabled) == 1003);
static_assert(offsetof(ViewSettings, labelTextColor) == 1004);
static_assert(offsetof(ViewSettings, labelBoxColor) == 1008);
static_assert(offsetof(ViewSettings, labelFrameColor) == 1012);
static_assert(offsetof(ViewSettings, labelArrowColor) == 1016);
static_assert(offsetof(ViewSettings, labelFontSize) == 1020);
static_assert(offsetof(ViewSettings, labelBoxOpacity) == 1021);
static_assert(offsetof(ViewSettings, labelBold) == 1022);
static_assert(offsetof(ViewSettings, labelShadow) == 1023);
static_assert(offsetof(ViewSettings, cityCount) == 1024);
static_assert(offsetof(ViewSettings, reserved1025) == 1025);
static_assert(offsetof(ViewSettings, cityEntries) == 1028);
static_assert(offsetof(ViewSettings, backgroundEnabled) == 1540);
static_assert(offsetof(ViewSettings, reserved1541) == 1541);
static_assert(offsetof(ViewSettings, backgroundColor) == 1544);
static_assert(offsetof(ViewSettings, backgroundImageEnabled) == 1548);
static_assert(offsetof(ViewSettings, backgroundImagePath) == 1549);
static_assert(offsetof(ViewSettings, backgroundImageRandomPosition) == 1809);
static_assert(offsetof(ViewSettings, starsEnabled) == 1810);
static_assert(offsetof(ViewSettings, starsBrightness) == 1811);
static_assert(offsetof(ViewSettings, starsDensity) == 1812);
static_assert(offsetof(ViewSettings, smoothingEnabled) == 1813);
static_assert(offsetof(ViewSettings, filterMode) == 1814);
static_assert(offsetof(ViewSettings, antiAliasingEnabled) == 1815);
static_assert(offsetof(ViewSettings, antiAliasingSmoothness) == 1816);
static_assert(offsetof(ViewSettings, atmosphereEnabled) == 1817);
static_assert(offsetof(ViewSettings, atmosphereThickness) == 1818);
static_assert(offsetof(ViewSettings, atmosphereRefraction) == 1819);
static_assert(offsetof(ViewSettings, atmosphereOuterDensity) == 1820);
static_assert(offsetof(ViewSettings, atmosphereInnerDensity) == 1821);
static_assert(offsetof(ViewSettings, reserved1822) == 1822);
static_assert(offsetof(ViewSettings, atmosphereOuterColor) == 1824);
static_assert(offsetof(ViewSettings, atmosphereInnerColor) == 1828);

// The built-in records are stamped with these two numbers and isCompatibleRecord compares against
// them. Raising one keeps older non-negative pairs readable, but it also changes the single
// negative pair that is accepted.
constexpr int32_t currentFormatVersion = 3;
constexpr int32_t currentFormatRevision = 4;

// True when a stored record with this version pair can be read by this build.
bool isCompatibleRecord(int32_t formatVersion, int32_t formatRevision);

// The three built-in records, read-only.
const ViewSettings& wallpaperDefaults();
const ViewSettings& screenSaverDefaults();
const ViewSettings& previewTemplate();

// The two live copies (index 0 wallpaper, index 1 screen saver). Owned by the
// main thread.
constexpr int wallpaperCopy = 0;
constexpr int screenSaverCopy = 1;
// Index it with the two constants above, not with a ViewMode or Projection value.
extern ViewSettings viewCopies[2];

// Puts both live copies back to their built-in defaults.
void resetViewCopies();
