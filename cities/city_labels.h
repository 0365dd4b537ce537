// The city-label overlay: boxes with the names and local times of the chosen
// display cities, each with an arrow on its city, drawn into a finished
// 24-bit bitmap. Platform-independent; the labels are drawn on a scratch
// surface of platform/text_raster.h and copied into the file pixel by pixel.
//
// A display entry (ViewSettings::cityEntries) holds the cityId in bits 0-15,
// the label position in bits 16-17 (the cityLabel... values below), "show
// the name" in bit 18 and "show the local time" in bit 19.
#pragma once
#include <cstdint>

#include "mapdata/bitmap_file.h"
#include "settings/view_settings.h"

// Where the box lies beside its city.
constexpr uint32_t cityLabelLeftTop = 0;
constexpr uint32_t cityLabelRightTop = 1;
constexpr uint32_t cityLabelLeftBottom = 2;
constexpr uint32_t cityLabelRightBottom = 3;

constexpr uint32_t cityEntryShowsName = 1u << 18;
constexpr uint32_t cityEntryShowsTime = 1u << 19;

constexpr uint32_t makeCityEntry(uint16_t cityId, uint32_t position, bool name, bool time)
{
    return cityId | ((position & 3) << 16) | (name ? cityEntryShowsName : 0) | (time ? cityEntryShowsTime : 0);
}

// Result codes of drawCityLabels.
constexpr int32_t labelBitmapNotOpened = 80;
constexpr int32_t labelHeadersNotRead = 81;

// The picture pixel at which a point of the Earth (radians) is drawn, for
// the record's projection and run-time geometry. False when the point lies
// on the far side of the globe or outside the screen area; x and y are set
// either way.
bool cityPixel(double longitude, double latitude, const ViewSettings& settings, int32_t* x, int32_t* y);

// Draws the labels of the record's display cities into the bitmap file.
// Labels never cover each other: the largest city (by the inhabitants its
// city line gives, then list order) keeps its entry's corner; a label that
// would meet one placed before it tries the other corners around its city
// (below right, below left, above right, above left), each of them kept
// wholly inside the picture, and is left out when none fits. The screen's
// size sets the scratch surface (a fifth of it each way) and the scale: a
// picture smaller than the screen (a preview) gets its labels shrunk by
// screenHeight / outputHeight. The local times are those of the record's
// renderTime less the terminator shift (which moves the Sun, not the
// clocks). A city that cannot be found is left out.
// 0 (also when no city is visible: the file is then not opened), 80 the
// bitmap cannot be opened for writing, 81 its headers cannot be read or
// describe more pixels than the file holds.
int32_t drawCityLabels(const char* bitmapPath, const ViewSettings& settings, int32_t screenWidth, int32_t screenHeight,
                       int32_t terminatorShiftMinutes);
// The same labels drawn into a picture in memory.
void drawCityLabelsOn(const PictureView& picture, const ViewSettings& settings, int32_t screenWidth,
                      int32_t screenHeight, int32_t terminatorShiftMinutes);
