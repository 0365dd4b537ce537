// The whole render's star field and its per-row selection of stars.
// Implements render/star_rows.h. Platform-independent.
#include "render/star_rows.h"

#include <cmath>
#include <cstring>
#include <new>

#include "render/random_table.h"

namespace {

// Appends one buffer row of the field to the kept lists. The last entry of cellStart is a slot
// still to be filled, so it must hold one entry before the first call; each cell writes its start
// there and adds the next slot, and the final write closes the last cell, even an empty one.
void keepBufferRow(StarRows& rows, const StarField& field, int32_t bufferRow)
{
    for (int32_t c = 0; c < field.cellsPerRow; c++) {
        const StarCell& cell = starCellAt(field, bufferRow, c);
        rows.cellStart.back() = static_cast<int32_t>(rows.stars.size());
        rows.stars.insert(rows.stars.end(), cell.drawnAt, cell.drawnAt + starCount(cell));
        rows.cellStart.push_back(0);
    }
    rows.cellStart.back() = static_cast<int32_t>(rows.stars.size());
    rows.cellRows++;
}

}  // namespace

bool buildStarRows(StarRows& rows, const ViewSettings& settings)
{
    rows = StarRows{};
    StarField field;
    if (!buildStarField(field, settings))
        return false;
    rows.cellsPerRow = field.cellsPerRow;
    int32_t height = settings.outputHeight > 0 ? settings.outputHeight : 0;
    try {
        // The star table needs the built field, since starDrawnAt reads it, and must be complete
        // before prepareStarRow looks up kept places.
        rows.starOfPlace.resize(randomTableSize);
        for (int32_t place = 0; place < randomTableSize; place++)
            rows.starOfPlace[place] = starDrawnAt(field, place);
        rows.cellStart.reserve(static_cast<size_t>(height / starCellSize + 3) * field.cellsPerRow + 1);
        rows.cellStart.push_back(0);
        // A cell holds density x (0.5 .. 1) x 15 stars, three quarters of that
        // on average over a row: room for a little more, so that the list
        // rarely grows (and never doubles) while the field is scrolled.
        double perCell = field.density * 0.75 * maxStarsPerCell * 1.05 + 0.5;
        rows.stars.reserve(static_cast<size_t>(static_cast<double>(rows.cellStart.capacity()) * perCell));
        // These are cell rows -1, 0 and 1; the loop then adds one per new block. A height of 64
        // enters only block 1, at row 32, which adds cell row 2.
        keepBufferRow(rows, field, 0);
        keepBufferRow(rows, field, 1);
        keepBufferRow(rows, field, 2);
        for (int32_t row = 0; row < height; row++) {
            int32_t before = field.currentBlock;
            // Called even where no cell row changes, because each call stirs the shared cursor
            // that later stars depend on.
            scrollStarField(field, row);
            if (field.currentBlock != before)
                keepBufferRow(rows, field, 2);
        }
    } catch (const std::bad_alloc&) {
        // The field owns a raw buffer, so it is released here too, and the half-filled lists are
        // dropped.
        releaseStarField(field);
        rows = StarRows{};
        return false;
    }
    releaseStarField(field);
    return true;
}

// Expects a row within the built height. Row 40 gives b = 1, so stored rows 1 to 3 are read, which
// are cell rows 0 to 2.
void prepareStarRow(const StarRows& rows, int32_t row, int32_t outputWidth, StarRow& out)
{
    const int32_t n = rows.cellsPerRow;
    const int32_t b = row / starCellSize;
    out.row = row;
    out.stars.clear();
    out.firstStar.resize(static_cast<size_t>(3) * n + 1);
    out.lit.assign(static_cast<size_t>(outputWidth > 0 ? outputWidth : 0), 0);
    for (int32_t l = 0; l < 3; ++l) {
        const int32_t* cellRow = rows.cellStart.data() + static_cast<size_t>(b + l) * n;  // cell row b + l - 1
        for (int32_t cellColumn = 0; cellColumn < n; ++cellColumn) {
            out.firstStar[static_cast<size_t>(l) * n + cellColumn] = static_cast<int32_t>(out.stars.size());
            // For the last column the end is the next cell row's first start, or the closing
            // entry.
            for (int32_t s = cellRow[cellColumn]; s < cellRow[cellColumn + 1]; ++s) {
                const Star& star = rows.starOfPlace[rows.stars[s]];
                double sy = (b + l - 1) * starCellSize + star.offsetY;
                double dy2 = (row - sy) * (row - sy);
                double r2 = static_cast<double>(star.radius) * star.radius;
                // q = dy2 + dx^2 is never below dy2, so such a star lights nothing on this row.
                if (dy2 > r2)
                    continue;
                double sx = cellColumn * starCellSize + star.offsetX;
                out.stars.push_back(RowStar{sx, dy2, r2, star.brightness});
                // One spare column each side, so rounding cannot lose a lit pixel: sx 40.5 with
                // radius 2.25 marks columns 37 to 44, and starLightAt makes the exact test.
                int32_t from = static_cast<int32_t>(std::floor(sx - star.radius)) - 1;
                int32_t to = static_cast<int32_t>(std::ceil(sx + star.radius)) + 1;
                for (int32_t c = from < 0 ? 0 : from; c <= to && c < outputWidth; ++c)
                    out.lit[c] = 1;
            }
        }
    }
    out.firstStar[static_cast<size_t>(3) * n] = static_cast<int32_t>(out.stars.size());
}

// Pass the cellsPerRow the row was prepared with, as it locates the slots.
double starLightAt(const StarRow& row, int32_t column, int32_t cellsPerRow)
{
    double intensity = 0.0;
    if (column < 0 || column >= static_cast<int32_t>(row.lit.size()) || row.lit[column] == 0)
        return intensity;
    const int32_t f = column / starCellSize;
    for (int32_t l = 0; l < 3; ++l) {
        for (int32_t o = -1; o <= 1; ++o) {
            const int32_t cellColumn = f + o;
            if (cellColumn < 0 || cellColumn >= cellsPerRow)
                continue;
            size_t slot = static_cast<size_t>(l) * cellsPerRow + cellColumn;
            for (int32_t i = row.firstStar[slot]; i < row.firstStar[slot + 1]; ++i) {
                const RowStar& star = row.stars[i];
                double q = star.dy2 + (column - star.sx) * (column - star.sx);
                // Each star fills part of the remaining darkness: with r2 = 4, q = 1 and
                // brightness 0.8 it gives 0.6, and a second such star raises that to 0.84.
                // Changing the order of the stars could change the last bits.
                if (star.r2 >= q)
                    intensity += (1.0 - intensity) * ((star.r2 - q) / star.r2) * star.brightness;
            }
        }
    }
    return intensity;
}
