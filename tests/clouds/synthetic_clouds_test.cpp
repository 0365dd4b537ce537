// Tests of the synthetic cloud data transformation: the publisher's picture
// read back into the base map, the legend arithmetic and the ellipse measure
// on small hand-made pictures, the projection, and the failures.
#include "clouds/synthetic_clouds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/clouds/cloud_test_support.h"
#include "tools/common/cloud_publishing.h"

namespace {

constexpr double pi = 3.14159265358979323846;

class SyntheticClouds : public CloudFolders {
protected:
    void installPicture(const std::vector<uint8_t>& gif)
    {
        ASSERT_FALSE(gif.empty());
        writeBytes(programFile("Clouds1.int"), gif.data(), gif.size());
    }
    std::vector<uint8_t> baseMap() { return readBytes(dataFile("Clouds1-0.map")); }
};

// The density the publisher's grey step b stands for, by the program's legend
// arithmetic: 16 steps of brightness 60 + 13 b.
int32_t publishedStepDensity(int32_t b)
{
    return std::max(64, 16 + 13 * b * (255 - 16) / (255 - 60));
}

TEST_F(SyntheticClouds, PublishedPictureComesBackAsTheBaseMap)
{
    // Sixteen bands of longitude, one for each grey step, over the northern
    // half; the southern half is clear.
    EquirectImage density;
    density.width = 320;
    density.height = 160;
    density.bytesPerPixel = 1;
    density.pixels.assign(static_cast<size_t>(density.width) * density.height, 0);
    for (int32_t y = 0; y < density.height / 2; y++)
        for (int32_t x = 0; x < density.width; x++)
            density.pixels[static_cast<size_t>(y) * density.width + x] =
                static_cast<uint8_t>(publishedStepDensity(x * 16 / density.width));
    std::vector<uint8_t> gif;
    ASSERT_EQ(buildSyntheticCloudData(density, gif), 0);
    installPicture(gif);

    ASSERT_EQ(transformCloudData(), 0);
    std::vector<uint8_t> map = baseMap();
    // The publisher's ellipse spans columns 20..979 of its centre row: 959, made even.
    const int32_t w = 958, rows = 479;
    ASSERT_EQ(map.size(), static_cast<size_t>(w) * rows + 12);
    MapTrailer t = trailerOf(map);
    EXPECT_EQ(t.kind, 3);
    EXPECT_EQ(t.width, w);
    EXPECT_EQ(t.height, rows);
    for (int32_t b = 0; b < 16; b++) {
        int32_t column = static_cast<int32_t>((b + 0.5) / 16 * (w - 1));
        EXPECT_EQ(map[static_cast<size_t>(rows / 4) * w + column], publishedStepDensity(b)) << "band " << b;
        EXPECT_EQ(map[static_cast<size_t>(3 * rows / 4) * w + column], 0) << "band " << b;
    }

    std::vector<uint8_t> preview = readBytes(dataFile("Clouds1-300.map"));
    ASSERT_EQ(preview.size(), 45012u);
    EXPECT_EQ(trailerOf(preview).width, 300);
    EXPECT_EQ(trailerOf(preview).height, 150);
    EXPECT_EQ(preview[0], map[0]);
    EXPECT_EQ(preview[static_cast<size_t>(40) * 300 + 7], map[7 * 3 + 40 * 3 * static_cast<size_t>(w)]);
    EXPECT_FALSE(fileExists(dataFile("Clouds1-0.tmp").c_str()));
    EXPECT_FALSE(fileExists(dataFile("Clouds1-300.tmp").c_str()));
    ASSERT_FALSE(recordedStatus.empty());
    EXPECT_EQ(recordedStatus.front().text, "Transforming cloud data");
    EXPECT_EQ(recordedStatus.back().text, "Transformation complete");
    EXPECT_EQ(recordedStatus.back().progress, -1);
}

// A 420 x 260 picture: a rectangle measured 399 pixels wide (columns 10 to
// 409, rows 10 to 209) filled with one colour, and below it a legend band of
// 20 rows: a red mark, then grey steps 30 pixels wide from dark to white.
PalettePicture legendPicture(const std::vector<uint8_t>& greys, int32_t fillIndex)
{
    PalettePicture p(420, 260, 0);
    p.palette = {RgbColor{20, 30, 90}, RgbColor{220, 30, 30}, RgbColor{0, 200, 0}};
    for (uint8_t g : greys)
        p.palette.push_back(RgbColor{g, g, g});
    p.fill(10, 10, 409, 209, static_cast<uint8_t>(fillIndex));
    p.fill(150, 230, 169, 249, 1);
    for (size_t k = 0; k < greys.size(); k++)
        p.fill(170 + 30 * static_cast<int32_t>(k), 230, 199 + 30 * static_cast<int32_t>(k), 249,
               static_cast<uint8_t>(3 + k));
    return p;
}

struct LegendCase {
    std::vector<uint8_t> greys;  // left to right
    int32_t step;                // the grey the rectangle shows, or -1 for the green coast
    int32_t density;
};

TEST_F(SyntheticClouds, LegendStepsBecomeDensities)
{
    const LegendCase cases[] = {
        {{100, 150, 250}, 0, 85},   // 256 / 3
        {{100, 150, 250}, 1, 141},  // 85 + 50 * 170 / 150
        {{100, 150, 250}, 2, 255},
        {{40, 255}, 0, 128},
        {{30, 60, 90, 120, 150, 180, 210, 240}, 0, 64},  // 32, raised to 64
        {{30, 60, 90, 120, 150, 180, 210, 240}, 1, 64},  // 63, raised to 64
        {{30, 60, 90, 120, 150, 180, 210, 240}, 2, 95},
        {{30, 60, 90, 120, 150, 180, 210, 240}, 7, 255},
        {{100, 150, 250}, -1, 0},  // not a legend colour
        {{128, 128}, 0, 255},      // steps that cannot be told apart
    };
    for (const LegendCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step << " of " << c.greys.size());
        installPicture(legendPicture(c.greys, c.step < 0 ? 2 : 3 + c.step).gif());
        ASSERT_EQ(transformCloudData(), 0);
        std::vector<uint8_t> map = baseMap();
        ASSERT_EQ(map.size(), 398u * 199 + 12);  // 399 measured, made even
        EXPECT_EQ(map[99 * 398 + 199], c.density);
        EXPECT_EQ(map[30 * 398 + 50], c.density);
    }
}

TEST_F(SyntheticClouds, PictureWithoutLegendFailsAndKeepsTheOldBaseMap)
{
    PalettePicture p(60, 40, 0);
    for (int32_t k = 0; k < 20; k++)
        p.palette.push_back(RgbColor{static_cast<uint8_t>(10 * k), static_cast<uint8_t>(10 * k), 0});
    for (int32_t y = 0; y < p.height; y++)
        p.fill(0, y, p.width - 1, y, static_cast<uint8_t>(y % 20));  // no row repeats the one ten above
    installPicture(p.gif());
    std::vector<uint8_t> old = rawMap(3, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    writeBytes(dataFile("Clouds1-0.map"), old.data(), old.size());

    EXPECT_EQ(transformCloudData(), cloudNoLegend);
    EXPECT_EQ(lastStatus(), "Transformation failed");
    EXPECT_EQ(baseMap(), old);
    EXPECT_FALSE(fileExists(dataFile("Clouds1-0.tmp").c_str()));
}

TEST_F(SyntheticClouds, DownloadedPictureFirstThenTheInstalledOne)
{
    PalettePicture installed = legendPicture({100, 150, 250}, 3);   // density 85
    PalettePicture downloaded = legendPicture({100, 150, 250}, 5);  // density 255
    installPicture(installed.gif());
    std::vector<uint8_t> gif = downloaded.gif();
    writeBytes(dataFile("Clouds1.net"), gif.data(), gif.size());

    preferences.cloudDataMode = 0;  // no downloads: the installed picture
    ASSERT_EQ(transformCloudData(), 0);
    EXPECT_EQ(baseMap()[99 * 398 + 199], 85);
    preferences.cloudDataMode = 1;
    ASSERT_EQ(transformCloudData(), 0);
    EXPECT_EQ(baseMap()[99 * 398 + 199], 255);
    writeBytes(dataFile("Clouds1.net"), "<html>", 6);  // a damaged download
    ASSERT_EQ(transformCloudData(), 0);
    EXPECT_EQ(baseMap()[99 * 398 + 199], 85);
    deleteFile(programFile("Clouds1.int").c_str());
    EXPECT_EQ(transformCloudData(), cloudSourceNotLoaded);
    EXPECT_EQ(lastStatus(), "Transformation failed");
}

TEST(Mollweide, PolesEquatorAndTheEqualAreaEquation)
{
    const double r = 100, root2 = std::sqrt(2.0);
    PlanePoint north = mollweide(0, 90, r), south = mollweide(30, -90, r), east = mollweide(180, 0, r),
               west = mollweide(-90, 0, r);
    EXPECT_EQ(north.x, 0);
    EXPECT_DOUBLE_EQ(north.y, root2 * r);
    EXPECT_EQ(south.x, 0);
    EXPECT_DOUBLE_EQ(south.y, -root2 * r);
    EXPECT_DOUBLE_EQ(east.x, 2 * root2 * r);
    EXPECT_EQ(east.y, 0);
    EXPECT_DOUBLE_EQ(west.x, -root2 * r);
    for (double latitude : {-60.0, -10.0, 1e-3, 45.0, 89.9}) {
        PlanePoint p = mollweide(90, latitude, r);
        double theta = std::asin(p.y / (root2 * r));
        EXPECT_NEAR(2 * theta + std::sin(2 * theta), pi * std::sin(latitude * pi / 180), 1e-12) << latitude;
        EXPECT_NEAR(p.x, std::cos(theta) * root2 * r, 1e-9) << latitude;
    }
}

TEST(Mollweide, SineOfDegreesIsExactAtRightAngles)
{
    EXPECT_EQ(sinDegrees(90), 1);
    EXPECT_EQ(sinDegrees(450), 1);
    EXPECT_EQ(sinDegrees(-270), 1);
    EXPECT_EQ(sinDegrees(180), 0);
    EXPECT_EQ(sinDegrees(0), 0);
    EXPECT_EQ(sinDegrees(-180), 0);
    EXPECT_EQ(sinDegrees(270), -1);
    EXPECT_EQ(sinDegrees(-90), -1);
    EXPECT_DOUBLE_EQ(sinDegrees(30), 0.5);
}

}  // namespace
