// The whole render's star field and its per-row selection of stars.
// Implements render/star_rows.h. Platform-independent.
#include "render/star_rows.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

void keepBufferRow(StarRows& rows, const StarField& field, int32_t bufferRow)
{
    const StarCell* from = &starCellAt(field, bufferRow, 0);
    rows.cells.insert(rows.cells.end(), from, from + field.cellsPerRow);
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
        rows.cells.reserve(static_cast<size_t>(height / starCellSize + 3) * field.cellsPerRow);
        keepBufferRow(rows, field, 0);
        keepBufferRow(rows, field, 1);
        keepBufferRow(rows, field, 2);
        for (int32_t row = 0; row < height; row++) {
            int32_t before = field.currentBlock;
            scrollStarField(field, row);
            if (field.currentBlock != before)
                keepBufferRow(rows, field, 2);
        }
    } catch (const std::bad_alloc&) {
        releaseStarField(field);
        rows = StarRows{};
        return false;
    }
    releaseStarField(field);
    return true;
}

void prepareStarRow(const StarRows& rows, int32_t row, int32_t outputWidth, StarRow& out)
{
    const int32_t n = rows.cellsPerRow;
    const int32_t b = row / starCellSize;
    out.row = row;
    out.stars.clear();
    out.firstStar.resize(static_cast<size_t>(3) * n + 1);
    out.lit.assign(static_cast<size_t>(outputWidth > 0 ? outputWidth : 0), 0);
    for (int32_t l = 0; l < 3; ++l) {
        const StarCell* cellRow = rows.cells.data() + static_cast<size_t>(b + l) * n;  // cell row b + l - 1
        for (int32_t cellColumn = 0; cellColumn < n; ++cellColumn) {
            out.firstStar[static_cast<size_t>(l) * n + cellColumn] = static_cast<int32_t>(out.stars.size());
            for (const Star& star : cellRow[cellColumn].slots) {
                if (star.radius == 0.0f)
                    break;
                double sy = (b + l - 1) * starCellSize + star.offsetY;
                double dy2 = (row - sy) * (row - sy);
                double r2 = static_cast<double>(star.radius) * star.radius;
                // q = dy2 + dx^2 is never below dy2, so such a star lights nothing on this row.
                if (dy2 > r2)
                    continue;
                double sx = cellColumn * starCellSize + star.offsetX;
                out.stars.push_back(RowStar{sx, dy2, r2, star.brightness});
                int32_t from = static_cast<int32_t>(std::floor(sx - star.radius)) - 1;
                int32_t to = static_cast<int32_t>(std::ceil(sx + star.radius)) + 1;
                for (int32_t c = from < 0 ? 0 : from; c <= to && c < outputWidth; ++c)
                    out.lit[c] = 1;
            }
        }
    }
    out.firstStar[static_cast<size_t>(3) * n] = static_cast<int32_t>(out.stars.size());
}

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
                if (star.r2 >= q)
                    intensity += (1.0 - intensity) * ((star.r2 - q) / star.r2) * star.brightness;
            }
        }
    }
    return intensity;
}
