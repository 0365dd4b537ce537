// Star placement per cell and the star light of a pixel. Platform-
// independent; cell filling uses the program's stand-in for the C library's
// rand together with the shared random table.
#include "render/star_field.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/portable_random.h"
#include "render/random_table.h"

// Scatters stars over a grid of square cells and works out how much light they add to a background
// pixel. Only three cell rows are kept: the one holding the current picture row and its two
// neighbours. buildStarField comes first, then scrollStarField with rising rows before
// starIntensity is asked about them, and addStarLight blends the result. Cells draw from a shared
// random cursor, so the order of filling decides the pattern.
Star starDrawnAt(const StarField& field, int32_t i)
{
    double e = field.sizeTable[static_cast<int32_t>(randomTable[i] * 99)];
    Star star;
    star.offsetX = static_cast<float>(randomValueAt(i + 1) * starCellSize);
    star.offsetY = static_cast<float>(randomValueAt(i + 2) * starCellSize);
    star.radius = static_cast<float>(2.5 * e);
    star.brightness = static_cast<float>(std::sqrt(e));
    return star;
}

namespace {

StarCell* bufferRow(StarField& field, int32_t row)
{
    return field.cells + static_cast<int64_t>(row) * field.cellsPerRow;
}

// New stars for one cell: the count from one draw, then three table values a
// star (size, x offset, y offset), leaving the cursor after the last one.
void fillCell(StarField& field, StarCell& cell)
{
    int32_t i = wrapRandomIndex(static_cast<int64_t>(nextRandom()) + currentRandomCursor());
    double r = randomTable[i];
    i = wrapRandomIndex(i + 1);
    setRandomCursor(i);
    // The draw scales the count between half and all of what the density allows: density 1 and r =
    // 0.5 give three quarters of maxStarsPerCell. The cap below matters for densities above 1.
    int32_t count = static_cast<int32_t>(field.density * (r * 0.5 + 0.5) * maxStarsPerCell);
    if (count > maxStarsPerCell)
        count = maxStarsPerCell;
    for (int32_t s = 0; s < count; ++s) {
        cell.slots[s] = starDrawnAt(field, i);
        cell.drawnAt[s] = static_cast<uint16_t>(i);
        i = wrapRandomIndex(i + 3);
    }
    setRandomCursor(i);
    // A zero radius ends the list, hiding stars left from the cell's earlier use. It needs one
    // slot beyond maxStarsPerCell.
    cell.slots[count].radius = 0.0f;
}

void fillRow(StarField& field, int32_t row)
{
    StarCell* cells = bufferRow(field, row);
    for (int32_t c = 0; c < field.cellsPerRow; ++c)
        fillCell(field, cells[c]);
}

}  // namespace

bool buildStarField(StarField& field, const ViewSettings& settings)
{
    // Frees an earlier buffer, so field.cells must already be null or come from a previous build.
    releaseStarField(field);
    int32_t width = settings.outputWidth > 0 ? settings.outputWidth : 0;
    field.cellsPerRow = (width + starCellSize - 1) / starCellSize;
    // A picture without columns has no background to put stars on.
    if (field.cellsPerRow > 0)
        field.cells = static_cast<StarCell*>(std::calloc(3 * static_cast<size_t>(field.cellsPerRow), sizeof(StarCell)));
    if (field.cells == nullptr) {
        field.cellsPerRow = 0;
        return false;
    }
    // The high power keeps nearly all sizes close to 0.25: entry 90 is about 0.251, entry 98 about
    // 0.456. No entry is zero, so a real star is not mistaken for the end mark.
    for (int32_t i = 0; i < starSizeTableLength; ++i)
        field.sizeTable[i] = static_cast<float>(0.25 + 0.75 * std::pow(i / 100.0, 64));
    field.density = settings.starsDensity / 100.0;
    // calloc left row 0 with every radius 0: no stars above the first cell row.
    fillRow(field, 1);
    fillRow(field, 2);
    field.currentBlock = 0;
    return true;
}

void scrollStarField(StarField& field, int32_t row)
{
    if (field.cells == nullptr)
        return;
    // Runs on each call, before the block test; moving it below would change the later stars.
    advanceRandom(row);
    int32_t block = row / starCellSize;
    if (block == field.currentBlock)
        return;
    // Source and target overlap, hence memmove. The buffer moves by one cell row however far the
    // block jumped, so blocks must not be skipped.
    std::memmove(bufferRow(field, 0), bufferRow(field, 1), 2 * sizeof(StarCell) * field.cellsPerRow);
    fillRow(field, 2);
    field.currentBlock = block;
}

double starIntensity(const StarField& field, int32_t column, int32_t row)
{
    double intensity = 0.0;
    if (field.cells == nullptr)
        return intensity;
    const int32_t f = column / starCellSize;
    const int32_t b = field.currentBlock;
    // Looks at the 3 x 3 cells around the pixel, because a star near a cell border shines into the
    // next cell.
    for (int32_t l = 0; l < 3; ++l) {
        for (int32_t o = -1; o <= 1; ++o) {
            const int32_t cellColumn = f + o;
            if (cellColumn < 0 || cellColumn >= field.cellsPerRow)
                continue;
            const StarCell& cell = starCellAt(field, l, cellColumn);
            for (const Star& star : cell.slots) {
                if (star.radius == 0.0f)
                    break;
                double sx = cellColumn * starCellSize + star.offsetX;
                double sy = (b + l - 1) * starCellSize + star.offsetY;
                double q = (row - sy) * (row - sy) + (column - sx) * (column - sx);
                double r2 = static_cast<double>(star.radius) * star.radius;
                // Light falls from the centre to zero at the radius, and each star fills part of
                // the darkness left, so the sum stays within 1. Two stars of 0.6 each give 0.6 +
                // 0.4 * 0.6 = 0.84.
                if (r2 >= q)
                    intensity += (1.0 - intensity) * ((r2 - q) / r2) * star.brightness;
            }
        }
    }
    return intensity;
}

void releaseStarField(StarField& field)
{
    // Resetting the fields makes a second release harmless and lets starIntensity return 0.
    std::free(field.cells);
    field.cells = nullptr;
    field.cellsPerRow = 0;
    field.currentBlock = 0;
}

Rgb24 addStarLight(Rgb24 background, double intensity, int32_t starsBrightness)
{
    double m = intensity * starsBrightness / 100.0;
    m = m < 0.0 ? 0.0 : (m > 1.0 ? 1.0 : m);
    // Moves the channel towards 255 by the share m: 100 with m = 0.5 becomes 177.
    auto brighten = [m](uint8_t c) { return static_cast<uint8_t>(static_cast<int>(c + m * (255 - c))); };
    return {brighten(background.red), brighten(background.green), brighten(background.blue)};
}

int32_t starCount(const StarCell& cell)
{
    int32_t n = 0;
    // The slot bound is tested first, so a list without an end mark stops there.
    while (n < starSlotsPerCell && cell.slots[n].radius != 0.0f)
        ++n;
    return n;
}

const StarCell& starCellAt(const StarField& field, int32_t bufferRow, int32_t cellColumn)
{
    return field.cells[static_cast<int64_t>(bufferRow) * field.cellsPerRow + cellColumn];
}
