// Tests of map sampling (nearest and bilinear, with the wrap-around at the
// last column and row) and of the clamped bitmap pixel read.
#include "render/map_sampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A 4 x 2 map of three bytes a pixel, every channel distinct:
// pixel (col, row) = blue 10 * col + 100 * row, green 200 - that, red col + row.
std::vector<uint8_t> colourMap()
{
    std::vector<uint8_t> map;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) {
            int v = 10 * col + 100 * row;
            map.push_back(static_cast<uint8_t>(v));
            map.push_back(static_cast<uint8_t>(200 - v));
            map.push_back(static_cast<uint8_t>(col + row));
        }
    return map;
}

struct Rgb {
    int b, g, r;
    bool operator==(const Rgb&) const = default;
};

Rgb sample(const std::vector<uint8_t>& map, double x, double y, bool filterOn)
{
    uint8_t out[3];
    sampleMap(map.data(), 3, 4, 2, x, y, filterOn, out);
    return {out[0], out[1], out[2]};
}

Rgb stored(const std::vector<uint8_t>& map, int col, int row)
{
    const uint8_t* p = &map[(row * 4 + col) * 3];
    return {p[0], p[1], p[2]};
}

TEST(SampleMap, IntegerPositionsGiveTheStoredPixelInBothModes)
{
    auto map = colourMap();
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(sample(map, col, row, false), stored(map, col, row)) << col << "," << row;
            EXPECT_EQ(sample(map, col, row, true), stored(map, col, row)) << col << "," << row;
        }
}

TEST(SampleMap, NearestTruncatesFractionalPositions)
{
    auto map = colourMap();
    EXPECT_EQ(sample(map, 2.99, 0.99, false), stored(map, 2, 0));
    EXPECT_EQ(sample(map, 1.5, 1.75, false), stored(map, 1, 1));
    EXPECT_EQ(sample(map, 3.999, 1.999, false), stored(map, 3, 1));
}

TEST(SampleMap, BilinearBlendsEachStepWithTruncation)
{
    auto map = colourMap();
    // x = 1.5 between columns 1 and 2, y = 0.25 between rows 0 and 1:
    // blue top = 15, bottom = 115, value = trunc(15 * 0.75 + 115 * 0.25) = 40;
    // green top = 185, bottom = 85, value = 160; red top = trunc(1.5) = 1,
    // bottom = trunc(2.5) = 2, value = trunc(1.25) = 1.
    EXPECT_EQ(sample(map, 1.5, 0.25, true), (Rgb{40, 160, 1}));
}

TEST(SampleMap, BilinearAtTheLastColumnBlendsWithColumnZeroOfTheSameRow)
{
    auto map = colourMap();
    // Column 3 (blue 30, green 170, red 3) with column 0 (0, 200, 0), row 0.
    EXPECT_EQ(sample(map, 3.5, 0.0, true), (Rgb{15, 185, 1}));
    // Row 1: column 3 (130, 70, 4) with column 0 (100, 100, 1).
    EXPECT_EQ(sample(map, 3.5, 1.0, true), (Rgb{115, 85, 2}));
}

TEST(SampleMap, BilinearAtTheLastRowBlendsWithRowZero)
{
    auto map = colourMap();
    // Row 1, column 2 (120, 80, 3) with row 0, column 2 (20, 180, 2).
    EXPECT_EQ(sample(map, 2.0, 1.5, true), (Rgb{70, 130, 2}));
}

TEST(SampleMap, ExactEdgesReadColumnZeroAndTheLastRow)
{
    auto map = colourMap();
    for (bool filterOn : {false, true}) {
        EXPECT_EQ(sample(map, 4.0, 0.0, filterOn), stored(map, 0, 0));
        EXPECT_EQ(sample(map, 1.0, 2.0, filterOn), stored(map, 1, 1));
        EXPECT_EQ(sample(map, 4.0, 2.0, filterOn), stored(map, 0, 1));
    }
}

TEST(SampleMap, PositionsBeyondTheMapStayInsideIt)
{
    auto map = colourMap();
    for (bool filterOn : {false, true}) {
        EXPECT_EQ(sample(map, 9.0, 0.0, filterOn), stored(map, 1, 0));
        EXPECT_EQ(sample(map, -1.0, 0.0, filterOn), stored(map, 3, 0));
        EXPECT_EQ(sample(map, 0.0, -3.0, filterOn), stored(map, 0, 0));
        EXPECT_EQ(sample(map, 0.0, 7.5, filterOn), stored(map, 0, 1));
        EXPECT_EQ(sample(map, NAN, INFINITY, filterOn), stored(map, 0, 1));
    }
}

TEST(SampleMap, OneBytePixels)
{
    const std::vector<uint8_t> map = {0, 100, 200, 255, 10, 20, 30, 40};
    uint8_t v;
    sampleMap(map.data(), 1, 4, 2, 2.0, 1.0, false, &v);
    EXPECT_EQ(v, 30);
    sampleMap(map.data(), 1, 4, 2, 3.5, 0.0, true, &v);
    EXPECT_EQ(v, 127);  // trunc(255 * 0.5 + 0 * 0.5)
}

TEST(BitmapRowBytes, PadsRowsToFourBytesAtAnyWidth)
{
    EXPECT_EQ(bitmapRowBytes(1), 4);
    EXPECT_EQ(bitmapRowBytes(3), 12);
    EXPECT_EQ(bitmapRowBytes(4), 12);
    EXPECT_EQ(bitmapRowBytes(5), 16);
    EXPECT_EQ(bitmapRowBytes(INT32_MAX), 6442450944LL);
}

TEST(ReadClampedPixel, HoldsCoordinatesInsideThePicture)
{
    // A 3 x 2 bitmap: stride 12, pixel (x, y) has blue 10 * y + x.
    std::vector<uint8_t> file(54 + 2 * 12, 0xEE);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            file[54 + y * 12 + 3 * x] = static_cast<uint8_t>(10 * y + x);
    struct Case {
        int x, y, blue;
    };
    for (Case c : {Case{0, 0, 0}, Case{2, 1, 12}, Case{-1, 0, 0}, Case{3, 0, 2}, Case{1, -1, 1}, Case{1, 2, 11},
                   Case{-5, 9, 10}}) {
        EXPECT_EQ(readClampedPixel(file.data(), c.x, c.y, 3, 2)[0], c.blue) << c.x << "," << c.y;
    }
}

}  // namespace
