// Tests of the city-lights map made from a lights picture: which lights the
// built-in settings draw, how bright, what "Density" does to them, that
// resampling loses none, and a whole render of the faintest kept light.
#include "tools/common/lights_density.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "mapdata/map_container.h"
#include "render/image_render.h"
#include "render/render_job.h"
#include "render/surface_shading.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"
#include "tests/file_bytes.h"
#include "tests/folders_fixture.h"

namespace {

constexpr int faintestKeptLight = lightsNoiseFloor + 1;

// A grey picture (blue, green, red all equal, so its luminance is the value).
EquirectImage greyPicture(int32_t width, int32_t height, const std::vector<uint8_t>& values)
{
    EquirectImage picture;
    picture.width = width;
    picture.height = height;
    picture.bytesPerPixel = 3;
    for (uint8_t v : values)
        picture.pixels.insert(picture.pixels.end(), {v, v, v});
    return picture;
}

ShadingConstants builtInShading(int nightLightsDensity)
{
    ViewSettings s = wallpaperDefaults();
    s.nightLightsDensity = static_cast<uint8_t>(nightLightsDensity);
    return makeShadingConstants(s, SubsolarPoint{});
}

// The palette index the renderer gives an urban value at full night.
int nightIndexOf(int urban, int nightLightsDensity = wallpaperDefaults().nightLightsDensity)
{
    return urbanLevelAbove(urban, builtInShading(nightLightsDensity).thrNight);
}

int luminanceOf(Rgb24 c)
{
    return (2 * c.red + 5 * c.green + c.blue) / 8;
}

// How many levels brighter a land colour renders at full night with this
// urban value than without, at the built-in settings.
int brighteningAtNight(Rgb24 land, int urban)
{
    ShadingConstants k = builtInShading(wallpaperDefaults().nightLightsDensity);
    DayNightTerms night = {-0.5, -1.0 / 3, 0.0};
    return luminanceOf(nightColorOf(k, {land, urban, 0.0}, night)) -
           luminanceOf(nightColorOf(k, {land, 0, 0.0}, night));
}

TEST(LightsDensity, LightsAboveTheNoiseFloorAreDrawnAndRiseWithTheirBrightness)
{
    const std::vector<uint8_t> lights = {0, 4, lightsNoiseFloor, faintestKeptLight, 20, 46, 100, 255};
    EquirectImage map = lightsDensityOf(greyPicture(8, 1, lights), 8, 1);
    ASSERT_EQ(map.bytesPerPixel, 1);
    ASSERT_EQ(map.pixels.size(), lights.size());
    int previousIndex = 0;
    for (size_t i = 0; i < lights.size(); i++) {
        int light = lights[i], urban = map.pixels[i], index = nightIndexOf(urban);
        SCOPED_TRACE(testing::Message() << "light " << light << ", urban " << urban << ", index " << index);
        if (light <= lightsNoiseFloor) {
            EXPECT_EQ(index, 0);  // the picture's background and noise: not drawn
            continue;
        }
        EXPECT_GT(index, previousIndex);  // drawn, brighter than the fainter light before it
        previousIndex = index;
        // On a plain of the map the light stands out from the night land by at
        // least its brightness in the picture, as far as the palette reaches.
        EXPECT_GE(brighteningAtNight(Rgb24{60, 70, 40}, urban), std::min(light, 110));
    }
    EXPECT_EQ(nightIndexOf(map.pixels.back()), 254);  // a full light takes the brightest entry
}

TEST(LightsDensity, DensityThinsFromTheDimmestAndBringsInFainterOnes)
{
    std::array<uint8_t, 256> urban = urbanValuesOfLights();
    for (int light = 1; light < 256; light++)
        ASSERT_GE(urban[light], urban[light - 1]) << light;

    // Lower: the faintest kept lights go out, brighter ones stay.
    EXPECT_EQ(nightIndexOf(urban[faintestKeptLight], 40), 0);
    EXPECT_GT(nightIndexOf(urban[46], 40), 0);
    // Higher: glimmers at the noise floor come in; the dark background never does.
    EXPECT_EQ(nightIndexOf(urban[lightsNoiseFloor], 50), 0);
    EXPECT_GT(nightIndexOf(urban[lightsNoiseFloor], 60), 0);
    EXPECT_EQ(nightIndexOf(urban[0], 100), 0);
}

struct ResampleCase {
    const char* name;
    int32_t mapWidth;
};

void PrintTo(const ResampleCase& c, std::ostream* os)
{
    *os << c.name << " (" << c.mapWidth << " wide)";
}

class LightsResampling : public testing::TestWithParam<ResampleCase> {};

// A 20 x 10 picture, dark but for single faint lights (one at the date line,
// one at the poles' rows); every one must come through at any map size.
TEST_P(LightsResampling, KeepsEverySingleFaintLightAndAddsNone)
{
    const int32_t width = 20, height = 10;
    std::vector<uint8_t> values(width * height, 0);
    const int lit[][2] = {{0, 0}, {19, 9}, {7, 4}, {12, 5}, {3, 8}};
    for (const auto& p : lit)
        values[p[1] * width + p[0]] = faintestKeptLight;
    EquirectImage picture = greyPicture(width, height, values);

    int32_t mapWidth = GetParam().mapWidth, mapHeight = mapWidth / 2;
    EquirectImage map = lightsDensityOf(picture, mapWidth, mapHeight);
    int drawn = 0;
    for (int32_t y = 0; y < mapHeight; y++)
        for (int32_t x = 0; x < mapWidth; x++) {
            bool isDrawn = nightIndexOf(map.pixels[y * mapWidth + x]) > 0;
            drawn += isDrawn;
            // When enlarging, the source pixel under the map pixel's centre decides.
            int32_t sourceX = static_cast<int32_t>((x + 0.5) * width / mapWidth);
            int32_t sourceY = static_cast<int32_t>((y + 0.5) * height / mapHeight);
            if (mapWidth >= width) {
                EXPECT_EQ(isDrawn, values[sourceY * width + sourceX] != 0) << x << "," << y;
            }
        }
    int expectedAtLeast = mapWidth >= width ? 5 * (mapWidth / width) * (mapWidth / width) : 5;
    EXPECT_GE(drawn, expectedAtLeast);
    for (const auto& p : lit) {  // the map pixel under each light's centre
        int32_t x = static_cast<int32_t>((p[0] + 0.5) * mapWidth / width);
        int32_t y = static_cast<int32_t>((p[1] + 0.5) * mapHeight / height);
        EXPECT_GT(nightIndexOf(map.pixels[y * mapWidth + x]), 0) << p[0] << "," << p[1];
    }
}

INSTANTIATE_TEST_SUITE_P(MapSizes, LightsResampling,
                         testing::Values(ResampleCase{"Same", 20}, ResampleCase{"SlightlyLarger", 22},
                                         ResampleCase{"TwiceAndMore", 42}, ResampleCase{"Half", 10}),
                         [](const testing::TestParamInfo<ResampleCase>& info) { return info.param.name; });

// A whole render with the built-in settings: a plain map of one colour and a
// city-lights map made from a picture with the faintest kept light over the
// night side's eastern half, the noise floor over its western half.
class FaintestLightRender : public FoldersTest {
protected:
    static constexpr int32_t mapWidth = 1080, mapHeight = 540, pictureWidth = 216, pictureHeight = 108;

    void SetUp() override
    {
        FoldersTest::SetUp();
        std::vector<uint8_t> surface(static_cast<size_t>(mapWidth) * mapHeight * 3);
        for (size_t i = 0; i < surface.size(); i += 3) {
            surface[i] = 40;  // blue, green, red: a dark green-brown plain
            surface[i + 1] = 70;
            surface[i + 2] = 60;
        }
        writeMap("Plain.map", 1, surface, mapWidth);
    }

    void writeMap(const char* name, int32_t kind, std::vector<uint8_t> pixels, int32_t width)
    {
        MapTrailer trailer = {kind, width, width / 2};
        const uint8_t* t = reinterpret_cast<const uint8_t*>(&trailer);
        pixels.insert(pixels.end(), t, t + sizeof trailer);
        writeBytes(programFile(name), pixels.data(), pixels.size());
    }

    void writeLights()
    {
        std::vector<uint8_t> values(pictureWidth * pictureHeight, 0);
        for (int32_t y = 0; y < pictureHeight; y++)
            for (int32_t x = 0; x < pictureWidth; x++) {
                double longitude = (x + 0.5) * 360.0 / pictureWidth - 180;
                if (longitude > 150 || longitude < -150)
                    values[y * pictureWidth + x] = faintestKeptLight;
                else if (longitude > 120)
                    values[y * pictureWidth + x] = lightsNoiseFloor;
            }
        EquirectImage map = lightsDensityOf(greyPicture(pictureWidth, pictureHeight, values), mapWidth, mapHeight);
        writeMap("Urban-1080.map", 2, map.pixels, mapWidth);
    }

    // The picture (the map fills it) at 2026-06-18 12:00 UTC, when the Sun
    // stands near 0 E, 23 N and 160 E to 170 W lie in full night.
    std::vector<uint8_t> render()
    {
        ViewSettings s = wallpaperDefaults();
        std::strcpy(s.mapName, "Plain");
        EXPECT_EQ(prepareImageRender(s, pictureWidth, pictureHeight, preferenceDefaults(), 1781784000), 0);
        std::string path = dataFile("picture.bmp");
        EXPECT_EQ(renderView(path.c_str(), s, nullptr), 0);
        return readBytes(path);
    }

    static Rgb24 pixelAt(const std::vector<uint8_t>& bmp, double longitude, double latitude)
    {
        uint32_t stride = (pictureWidth * 3 + 3) / 4 * 4;
        int x = static_cast<int>((longitude + 180) / 360 * pictureWidth);
        int y = static_cast<int>((90 - latitude) / 180 * pictureHeight);
        const uint8_t* p = &bmp[54 + (pictureHeight - 1 - y) * stride + 3 * x];  // rows bottom-up
        return Rgb24{p[2], p[1], p[0]};
    }
};

TEST_F(FaintestLightRender, TheFaintestKeptLightRendersLitAndTheNoiseFloorDoesNot)
{
    std::vector<uint8_t> dark = render();
    writeLights();
    std::vector<uint8_t> lit = render();
    ASSERT_EQ(dark.size(), lit.size());
    for (double latitude : {-40.0, -10.0, 20.0}) {
        SCOPED_TRACE(latitude);
        for (double longitude : {165.0, -170.0}) {
            Rgb24 without = pixelAt(dark, longitude, latitude), with = pixelAt(lit, longitude, latitude);
            EXPECT_GE(luminanceOf(with) - luminanceOf(without), 3) << longitude;
            EXPECT_GT(with.red, without.red) << longitude;
        }
        Rgb24 noiseWithout = pixelAt(dark, 135, latitude), noiseWith = pixelAt(lit, 135, latitude);
        EXPECT_TRUE(noiseWith == noiseWithout);
    }
}

}  // namespace
