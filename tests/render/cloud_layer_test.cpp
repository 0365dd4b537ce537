// Tests of the cloud layer: the exponent and drift constants, and the
// whitening of the surface colour by a small cloud map.
#include "render/cloud_layer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(CloudLayer, ExponentFollowsDensityAndCloudType)
{
    struct Case {
        int type, density;
        double exponent;
    };
    // For type 0 the values follow 100 / (100 + density + 0.001) up to density 0 and 1 / (1 +
    // density / 20) above it; type 1 doubles them. The 0.001 keeps the divisor above zero at
    // density -100.
    for (Case c :
         {Case{0, 0, 100.0 / 100.001}, Case{1, 0, 200.0 / 100.001}, Case{0, 100, 1.0 / 6.0}, Case{1, 100, 1.0 / 3.0},
          Case{0, -100, 100000.0}, Case{1, -100, 200000.0}, Case{0, -50, 100.0 / 50.001}, Case{0, 20, 0.5}}) {
        // The tolerance is relative because the exponents run from 1/6 to 200000.
        EXPECT_NEAR(cloudExponent(c.type, c.density), c.exponent, c.exponent * 1e-9)
            << "type " << c.type << " density " << c.density;
    }
    EXPECT_NEAR(cloudExponent(0, 0), 0.99999, 1e-5);
    EXPECT_NEAR(cloudExponent(1, 0), 1.99998, 1e-5);
}

TEST(CloudLayer, RandomCloudsDriftOnceRoundTheMapPerPeriod)
{
    Preferences prefs{};
    struct Case {
        int64_t seconds;
        int32_t drift;
    };
    // One period is 2400000 seconds. A quarter of it moves a 400-wide map by 100 columns, given as
    // 400 - 100 = 300; whole periods drop out, and a time before zero still gives a column inside
    // the map.
    for (Case c : {Case{0, 0}, Case{600000, 300}, Case{1200000, 200}, Case{2399999, 0},
                   Case{2400000 * 700LL + 600000, 300}, Case{-600000, 100}}) {
        EXPECT_EQ(cloudDrift(prefs, 400, c.seconds), c.drift) << c.seconds;
    }
    // Either setting alone stops the drift, so the first is put back to 0 before the second is
    // tried.
    prefs.cloudDataMode = 1;
    EXPECT_EQ(cloudDrift(prefs, 400, 600000), 0);
    prefs.cloudDataMode = 0;
    prefs.cloudType = 1;
    EXPECT_EQ(cloudDrift(prefs, 400, 600000), 0);
}

class CloudPixels : public ::testing::Test {
protected:
    // A 4 x 1 cloud map: clear, thin, thick, full.
    std::vector<uint8_t> map = {0, 128, 200, 255};
    // The tests change one value at a time from an exponent and opacity of 1, where the opacity is
    // simply the map byte / 255.
    CloudLayer layer;

    void SetUp() override
    {
        layer.exponent = 1.0;
        layer.opacity = 1.0;
        layer.mapWidth = 4;
        layer.mapHeight = 1;
        // The size is judged against width times height, here 4 bytes, so both are set before the
        // map is attached.
        attachCloudMap(layer, map.data(), map.size());
    }
};

TEST_F(CloudPixels, FullCloudAtFullOpacityTurnsTheSurfaceWhite)
{
    Rgb24 color = {12, 34, 56};
    // 3.2 is read as column 3 without blending: 255 / 255 to the power 1, times opacity 1, gives
    // 1.
    EXPECT_DOUBLE_EQ(applyClouds(layer, 3.2, 0.0, color), 1.0);
    EXPECT_EQ(color, (Rgb24{255, 255, 255}));
}

TEST_F(CloudPixels, ClearSkyLeavesTheColourAndGivesNoOpacity)
{
    Rgb24 color = {12, 34, 56};
    // Position 0.5 reads column 0 alone; blending with the thin cloud in column 1 would give an
    // opacity above 0.
    EXPECT_EQ(applyClouds(layer, 0.5, 0.0, color), 0.0);
    EXPECT_EQ(color, (Rgb24{12, 34, 56}));
}

TEST_F(CloudPixels, WhiteningTruncatesEachChannel)
{
    layer.opacity = 0.5;
    Rgb24 color = {100, 0, 254};
    double a = applyClouds(layer, 1.0, 0.0, color);
    EXPECT_DOUBLE_EQ(a, 128.0 / 255.0 * 0.5);
    EXPECT_EQ(color.red, 138);   // 100 + 155 a = 138.90
    EXPECT_EQ(color.green, 64);  // 255 a = 64.0
    EXPECT_EQ(color.blue, 254);  // 254 + a = 254.25
}

TEST_F(CloudPixels, ExponentShapesTheOpacity)
{
    layer.exponent = 2.0;
    Rgb24 color = {0, 0, 0};
    double a = applyClouds(layer, 2.0, 0.0, color);
    EXPECT_DOUBLE_EQ(a, (200.0 / 255.0) * (200.0 / 255.0));
    EXPECT_EQ(color.red, 156);  // 255 a = 156.86
}

TEST_F(CloudPixels, DriftMovesTheCloudsAndWrapsRoundTheMap)
{
    layer.drift = 3;
    Rgb24 color = {0, 0, 0};
    applyClouds(layer, 0.0, 0.0, color);  // column 3: full cloud
    EXPECT_EQ(color.red, 255);
    // A fresh colour is needed, as the first one is already white and could not show whether
    // clouds were added.
    Rgb24 other = {0, 0, 0};
    EXPECT_EQ(applyClouds(layer, 1.0, 0.0, other), 0.0);  // 1 + 3 = 4 wraps to column 0: clear
    EXPECT_EQ(other.red, 0);
}

TEST_F(CloudPixels, MissingOrShortMapMeansNoClouds)
{
    Rgb24 color = {1, 2, 3};
    // One byte short of 4 x 1, and column 3 is the missing byte: the read must give no cloud
    // instead of going past the end.
    attachCloudMap(layer, map.data(), map.size() - 1);
    EXPECT_EQ(applyClouds(layer, 3.0, 0.0, color), 0.0);
    attachCloudMap(layer, nullptr, 0);
    EXPECT_EQ(applyClouds(layer, 3.0, 0.0, color), 0.0);
    EXPECT_EQ(color, (Rgb24{1, 2, 3}));
}

TEST(CloudLayer, SetupTakesTheRenderSettings)
{
    ViewSettings settings;
    std::memset(&settings, 0, sizeof settings);
    settings.cloudDensity = 100;
    settings.cloudOpacity = 40;
    settings.mapWidth = 400;
    settings.mapHeight = 200;
    Preferences prefs{};
    CloudLayer layer;
    // The opacity percentage becomes a fraction, and 600000 seconds on a 400-wide map give the
    // drift of 300 tested above. The map stays null until attachCloudMap is called.
    setupCloudLayer(layer, settings, prefs, 600000, true);
    EXPECT_NEAR(layer.exponent, 1.0 / 6.0, 1e-12);
    EXPECT_DOUBLE_EQ(layer.opacity, 0.4);
    EXPECT_EQ(layer.drift, 300);
    EXPECT_TRUE(layer.filterOn);
    EXPECT_EQ(layer.map, nullptr);
}

}  // namespace
