// The star field of a whole render, made before the pixel loop so that rows
// can be shaded in any order on any number of threads: the field is scrolled
// through every output row in order (drawing exactly what a row-by-row render
// draws) and every cell row it fills is kept. Per output row, only the stars
// whose disc reaches that row are looked at, and only the columns they can
// reach. Each render owns its own. Platform-independent.
//
// Use: buildStarRows (false: no stars), then per output row prepareStarRow
// into a StarRow of the calling thread and starLightAt per background pixel.
#pragma once
#include <cstdint>
#include <vector>

#include "render/star_field.h"

// Only the stars a cell holds are kept, one after another: a cell's list has
// no fixed room, so a sparse field takes little memory. A star is kept as
// the place in the random table it was made from (two bytes), and each
// place's star is made once.
struct StarRows {
    std::vector<uint16_t> stars;     // places in starOfPlace
    std::vector<Star> starOfPlace;   // one per place of the random table
    std::vector<int32_t> cellStart;  // cell c of cell row b - 1 at b x cellsPerRow + c; one more at the end
    int32_t cellsPerRow = 0;
    int32_t cellRows = 0;  // cell rows kept, the empty one above the picture included
};

// One star as seen from one output row.
struct RowStar {
    double sx;   // the star's column position
    double dy2;  // (row - sy)^2
    double r2;   // radius^2
    double brightness;
};

// The stars of one output row: for each of the three cell rows around it and
// each cell column, those whose disc reaches the row, in the cells' order;
// and which columns any of them can light.
struct StarRow {
    int32_t row = -1;
    std::vector<RowStar> stars;
    std::vector<int32_t> firstStar;  // per (cell row 0..2, cell column): start in stars; one more at the end
    std::vector<uint8_t> lit;        // per output column: some star may light it
};

// Builds the field as buildStarField does and scrolls it through rows
// 0..height - 1, keeping every cell row; moves the shared cursor and the
// generator exactly as that scrolling does.
bool buildStarRows(StarRows& rows, const ViewSettings& settings);

void prepareStarRow(const StarRows& rows, int32_t row, int32_t outputWidth, StarRow& out);

// starIntensity of the pixel, bit for bit.
double starLightAt(const StarRow& row, int32_t column, int32_t cellsPerRow);
