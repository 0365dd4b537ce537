// The star field behind the Earth: stars placed at random per 32 x 32 pixel
// cell of the output, from the shared random table, with only three cell
// rows held at a time (the one of the current pixel row, the one above and
// the one below), so its memory is 864 bytes per 32 columns whatever the
// picture's height. Each render owns its own field. Platform-independent.
//
// Use: buildStarField (false: no stars, nothing to release), then for every
// output row scrollStarField once and starIntensity per background pixel,
// finally releaseStarField (also safe on a field that was never built).
#pragma once
#include <cstdint>

#include "render/rgb24.h"
#include "settings/view_settings.h"

constexpr int32_t starCellSize = 32;
constexpr int32_t starSlotsPerCell = 16;  // a radius of 0 ends a cell's list: at most 15 stars
constexpr int32_t maxStarsPerCell = starSlotsPerCell - 1;
constexpr int32_t starSizeTableLength = 100;

struct Star {
    float offsetX;  // 0..32 within the cell
    float offsetY;
    float radius;  // 0 ends the cell's list
    float brightness;
};
static_assert(sizeof(Star) == 16);

struct StarCell {
    Star slots[starSlotsPerCell];
    uint16_t drawnAt[starSlotsPerCell];  // each star's place in the random table: it is made from there
};
static_assert(sizeof(StarCell) == 288);

struct StarField {
    StarCell* cells = nullptr;  // 3 rows of cellsPerRow cells: previous, current, next
    int32_t cellsPerRow = 0;
    int32_t currentBlock = 0;  // the cell row held in the middle row
    float sizeTable[starSizeTableLength] = {};
    double density = 0.0;  // starsDensity / 100
};

// The star whose draws start at place i of the random table: its size from
// there, its offsets from the next two places.
Star starDrawnAt(const StarField& field, int32_t i);

// Allocates and fills the field for the settings' output width and star
// density; false (and no field) when the buffer cannot be allocated.
bool buildStarField(StarField& field, const ViewSettings& settings);

// Moves the field on to an output row: stirs the shared cursor by the row
// number and, on entering a new cell row, shifts the rows up and fills the
// next one with new stars.
void scrollStarField(StarField& field, int32_t row);

// The light of the stars near the pixel, 0..1, summed over the 3 x 3 cells
// around it; the row must be one the field was scrolled to.
double starIntensity(const StarField& field, int32_t column, int32_t row);

void releaseStarField(StarField& field);

// A background colour brightened by the star light of its pixel, scaled by
// starsBrightness (percent) and limited to full white.
Rgb24 addStarLight(Rgb24 background, double intensity, int32_t starsBrightness);

// The stars of one cell, in order, up to the radius-0 end of its list.
int32_t starCount(const StarCell& cell);
// The cell of buffer row 0..2 (previous, current, next) and a column.
const StarCell& starCellAt(const StarField& field, int32_t bufferRow, int32_t cellColumn);
