// Tests of the globe rows worked out two pixels at a time: every value bit
// for bit what globeVectorOf and globeMapPosition give one pixel at a time,
// for views from the equator to the poles, rows across the disc and its
// halo, runs of odd length, and the points where the map position has no
// longitude.
#include "render/globe_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct View {
    double latitude, longitude;  // degrees
};

TEST(GlobeRowPoints, EveryPointHasTheBitsOfThePerPixelFunctions)
{
    const View views[] = {{0, 0}, {23.4, -45}, {-61.7, 170.2}, {90, 0}, {-90, 30}, {89.99, 179.99}, {0, 90}};
    const double rows[] = {0, 0.5, -0.999, 1, 1.02, -0.3333, 0.70710678118654752};
    ViewSettings settings = {};
    settings.mapWidth = 43200;
    settings.mapHeight = 21600;
    // An odd count: the last pixel has no partner.
    std::vector<double> nx;
    for (int i = 0; i <= 1201; i++)
        nx.push_back(-1.2 + i * (2.4 / 1201));
    nx.push_back(0.0);
    nx.push_back(-0.0);
    GlobeRowPoints points;
    for (const View& view : views) {
        double latitude = view.latitude * pi / 180, longitude = view.longitude * pi / 180;
        ScreenMapping mapping = {&settings, std::sin(latitude), std::cos(latitude), std::sin(longitude),
                                 std::cos(longitude)};
        for (double ny : rows) {
            ASSERT_TRUE(globeRowPoints(mapping, nx.data(), ny, static_cast<int32_t>(nx.size()), points));
            int wrong = 0;
            for (size_t i = 0; i < nx.size(); i++) {
                GlobeVector one = globeVectorOf(mapping, nx[i], ny, std::sqrt(nx[i] * nx[i] + ny * ny));
                GlobeVector two = globeVectorOfRun(points, static_cast<int32_t>(i));
                double mapX = 0, mapY = 0;
                bool mapped = globeMapPosition(mapping, one, mapX, mapY);
                bool same = sameBits(one.discDistance, two.discDistance) && one.onEarth == two.onEarth &&
                            sameBits(one.x, two.x) && sameBits(one.y, two.y) && sameBits(one.z, two.z) &&
                            sameBits(one.unitX, two.unitX) && sameBits(one.unitY, two.unitY) &&
                            sameBits(one.unitZ, two.unitZ) && mapped == (points.mapped[i] != 0) &&
                            (!mapped || (sameBits(mapX, points.mapX[i]) && sameBits(mapY, points.mapY[i])));
                wrong += !same;
            }
            EXPECT_EQ(wrong, 0) << "view " << view.latitude << ", " << view.longitude << ", row " << ny;
        }
    }
}

// Straight down on a pole the centre pixel has no longitude: no map position,
// as one pixel at a time.
TEST(GlobeRowPoints, APoleSeenFromAboveHasNoMapPosition)
{
    ViewSettings settings = {};
    settings.mapWidth = 400;
    settings.mapHeight = 200;
    ScreenMapping mapping = {&settings, 1, 0, 0, 1};
    const double nx[] = {0, 0.25};
    GlobeRowPoints points;
    ASSERT_TRUE(globeRowPoints(mapping, nx, 0, 2, points));
    EXPECT_EQ(points.mapped[0], 0);
    double mapX, mapY;
    EXPECT_FALSE(globeMapPosition(mapping, globeVectorOf(mapping, 0, 0, 0), mapX, mapY));
}

}  // namespace
