// The city-label overlay: where cities land on the globe and the map
// (far side, rim, windows across 180 degrees, the screen area), and labels
// drawn into small bitmap files: placement of box and arrow, blending at the
// box opacity, the outline colour, shrunken preview labels, the moment of
// the local time, and the result codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cities/city_labels.h"
#include "mapdata/bitmap_file.h"
#include "platform/file_ops.h"
#include "tests/bitmap_bytes.h"
#include "tests/cities/city_test_support.h"

namespace {

constexpr double degree = 3.14159265358979323846 / 180;

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb& other) const { return red == other.red && green == other.green && blue == other.blue; }
};

// ---- where a city lands --------------------------------------------------

ViewSettings globeView(double latitude, double longitude)
{
    ViewSettings s = wallpaperDefaults();
    s.projection = projectionGlobe;
    s.viewLatitude = latitude;
    s.viewLongitude = longitude;
    s.earthRect = Rect32{10, 20, 109, 119};  // radius 50, centre (60, 70)
    s.areaRect = Rect32{0, 0, 199, 199};
    return s;
}

ViewSettings mapView(Rect32 source, Rect32 earth)
{
    ViewSettings s = wallpaperDefaults();
    s.projection = projectionMap;
    s.mapWidth = 360;  // one map pixel a degree
    s.mapHeight = 180;
    s.sourceRect = source;
    s.earthRect = earth;
    s.areaRect = Rect32{0, 0, 399, 199};
    return s;
}

struct PixelCase {
    const char* what;
    ViewSettings settings;
    double longitude, latitude;  // degrees
    bool visible;
    int32_t x, y;  // checked when visible
};

TEST(CityPixel, GlobeAndMapPlacesTheCityOrHidesIt)
{
    const Rect32 wholeMap{0, 0, 359, 179};
    const Rect32 narrow{0, 0, 119, 179};
    const Rect32 across180{300, 0, 419, 179};  // 120 E eastward to 120 W
    const Rect32 leftOfMap{-60, 0, 59, 179};   // the same stretch, starting left of the map
    ViewSettings smallArea = globeView(0, 0);
    smallArea.areaRect = Rect32{0, 0, 60, 71};
    const PixelCase cases[] = {
        {"globe centre", globeView(0, 0), 0, 0, true, 60, 70},
        {"north pole at the top", globeView(0, 0), 0, 90, true, 60, 20},
        {"rim in the east", globeView(0, 0), 90, 0, true, 110, 70},
        {"rim in the west", globeView(0, 0), -90, 0, true, 10, 70},
        {"just beyond the rim", globeView(0, 0), 90.001, 0, false, 0, 0},
        {"far side", globeView(0, 0), 180, 0, false, 0, 0},
        {"tilted view, its centre", globeView(45 * degree, 30 * degree), 30, 45, true, 60, 70},
        {"tilted view, the pole", globeView(45 * degree, 30 * degree), 123, 90, true, 60, 34},
        {"south pole hidden by the tilt", globeView(45 * degree, 30 * degree), 0, -89, false, 0, 0},
        {"left of the screen area's right edge", smallArea, -0.5, 0, true, 59, 70},
        {"on the screen area's right edge", smallArea, 0.5, 0, false, 0, 0},
        {"above the screen area's bottom edge", smallArea, -0.5, -0.5, true, 59, 70},
        {"on the screen area's bottom edge", smallArea, -0.5, -1.5, false, 0, 0},
        {"map, scaled twice", mapView(wholeMap, Rect32{0, 0, 719, 359}), 0.25, 0.25, true, 360, 179},
        {"map, window across 180, east of it", mapView(across180, narrow), 150.5, 10.5, true, 30, 79},
        {"map, window across 180, west of it", mapView(across180, narrow), -169.5, 10.5, true, 70, 79},
        {"map, window across 180, outside", mapView(across180, narrow), 0.5, 10.5, false, 0, 0},
        {"map, window across 180, its last column", mapView(across180, narrow), -120.5, 10.5, false, 0, 0},
        {"map, window left of the map, east end", mapView(leftOfMap, narrow), 170.5, 0.5, true, 50, 89},
        {"map, window left of the map, west end", mapView(leftOfMap, narrow), -169.5, 0.5, true, 70, 89},
    };
    for (const PixelCase& c : cases) {
        int32_t x = -1, y = -1;
        bool visible = cityPixel(c.longitude * degree, c.latitude * degree, c.settings, &x, &y);
        EXPECT_EQ(visible, c.visible) << c.what;
        if (c.visible && visible) {
            EXPECT_EQ(x, c.x) << c.what;
            EXPECT_EQ(y, c.y) << c.what;
        }
    }
}

// ---- labels in a bitmap file ---------------------------------------------

constexpr Rgb background{10, 60, 200};
constexpr Rgb boxColour{255, 255, 225};
constexpr Rgb arrowColour{255, 0, 0};

// A width x height bitmap file of one colour, and its pixels read back.
class Picture {
public:
    Picture(std::string path, int32_t width, int32_t height) : path_(std::move(path)), width_(width), height_(height)
    {
        std::vector<uint8_t> bytes = blankBitmapFile(width, height);
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++) {
                uint8_t* p = bytes.data() + bitmapPixelOffset(width, height, x, y);
                p[0] = static_cast<uint8_t>(background.blue);
                p[1] = static_cast<uint8_t>(background.green);
                p[2] = static_cast<uint8_t>(background.red);
            }
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    const char* path() const { return path_.c_str(); }

    std::vector<Rgb> pixels() const
    {
        std::ifstream in(path_, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<Rgb> out;
        for (int32_t y = 0; y < height_; y++)
            for (int32_t x = 0; x < width_; x++) {
                const uint8_t* p = bytes.data() + bitmapPixelOffset(width_, height_, x, y);
                out.push_back(Rgb{p[2], p[1], p[0]});
            }
        return out;
    }
    Rgb at(int32_t x, int32_t y) const { return pixels()[static_cast<size_t>(y) * width_ + x]; }

    // The smallest rectangle (right and bottom inclusive) around every pixel
    // that is no longer the background.
    Rect32 changed() const
    {
        std::vector<Rgb> all = pixels();
        Rect32 r{width_, height_, -1, -1};
        for (int32_t y = 0; y < height_; y++)
            for (int32_t x = 0; x < width_; x++)
                if (!(all[static_cast<size_t>(y) * width_ + x] == background))
                    r = Rect32{std::min(r.left, x), std::min(r.top, y), std::max(r.right, x), std::max(r.bottom, y)};
        return r;
    }

    int count(Rgb colour) const
    {
        std::vector<Rgb> all = pixels();
        return static_cast<int>(std::count(all.begin(), all.end(), colour));
    }

private:
    std::string path_;
    int32_t width_, height_;
};

// Cities at map pixel (100, 50) of a 360 x 180 map, France one hour east of
// UTC all year, and one city whose country is not in the files.
class CityLabels : public ::testing::Test {
protected:
    explicit CityLabels(const std::string& citiesText =
                            "1;Paris;7;-79.5;39.5\n2;13:30;7;-79.5;39.5\n3;Far;7;100.5;39.5\n"
                            "5;Rim;7;90;0\n",
                        const std::string& citiesData = "4;Nowhere;99;-79.5;39.5\n")
        : files_(citiesText, citiesData, "7;France;1;0\n")
    {}

    // The whole map shown 1:1 in a picture of the screen's size.
    static ViewSettings view(int32_t width = 360, int32_t height = 180)
    {
        ViewSettings s = mapView(Rect32{0, 0, 359, 179}, Rect32{0, 0, width - 1, height - 1});
        s.areaRect = Rect32{0, 0, width - 1, height - 1};
        s.outputWidth = width;
        s.outputHeight = height;
        s.citiesEnabled = 1;
        s.renderTime = utcBreakdown(utcMoment(2026, 12, 18, 12, 0));
        return s;
    }

    static void show(ViewSettings& s, uint32_t entry) { s.cityEntries[s.cityCount++] = entry; }

    std::string file(const std::string& name) const { return folder_.path(name); }

    TestFolder folder_;

private:
    CityFiles files_;
};

constexpr uint32_t paris = makeCityEntry(1, cityLabelRightBottom, true, true);

// A screen as high as the picture (labels at full size) and wide enough
// that the scratch surface holds a whole label.
constexpr int32_t screenWidth = 1000, screenHeight = 300;

TEST_F(CityLabels, RightBottomPutsTheArrowTipOnTheCity)
{
    Picture picture(file("p.bmp"), 360, 180);
    ViewSettings s = view();
    s.labelBoxOpacity = 100;
    show(s, paris);
    ASSERT_EQ(drawCityLabels(picture.path(), s, screenWidth, screenHeight, 0), 0);

    Rect32 box = picture.changed();
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.top, 50);
    EXPECT_GT(box.right - box.left, 20);             // a name and a time: wide
    EXPECT_GT(box.bottom - box.top, 20);             // and two lines high
    EXPECT_EQ(picture.at(100, 50), (Rgb{0, 0, 0}));  // the tip: frame colour
    EXPECT_EQ(picture.at(102, 52), arrowColour);
    EXPECT_EQ(picture.at(box.right - 1, box.bottom - 1), boxColour);  // inside, beside the text
    EXPECT_EQ(picture.at(box.right, box.bottom), (Rgb{0, 0, 0}));
}

TEST_F(CityLabels, LeftTopPutsTheBoxsBottomRightPixelOnTheCity)
{
    Picture picture(file("p.bmp"), 360, 180);
    ViewSettings s = view();
    s.labelBoxOpacity = 100;
    show(s, makeCityEntry(1, cityLabelLeftTop, true, false));
    ASSERT_EQ(drawCityLabels(picture.path(), s, screenWidth, screenHeight, 0), 0);

    Rect32 box = picture.changed();
    EXPECT_EQ(box.right, 100);
    EXPECT_EQ(box.bottom, 50);
    EXPECT_LT(box.left, 90);
    EXPECT_EQ(picture.at(98, 48), arrowColour);
    EXPECT_EQ(picture.at(box.left + 1, box.top + 1), boxColour);
}

TEST_F(CityLabels, BoxAndFrameAreBlendedAtTheBoxOpacity)
{
    struct Case {
        int8_t opacity;
        Rgb inside;
    };
    // 10 + 245 x 0.7 = 181.5, 60 + 195 x 0.7 = 196.5, 200 + 25 x 0.7 = 217.5: truncated.
    const Case cases[] = {{0, background}, {70, Rgb{181, 196, 217}}, {100, boxColour}};
    for (const Case& c : cases) {
        Picture reference(file("r.bmp"), 360, 180);
        ViewSettings s = view();
        s.labelBoxOpacity = 100;
        show(s, paris);
        ASSERT_EQ(drawCityLabels(reference.path(), s, screenWidth, screenHeight, 0), 0);
        Rect32 box = reference.changed();
        int arrowPixels = reference.count(arrowColour);

        Picture picture(file("p.bmp"), 360, 180);
        s.labelBoxOpacity = c.opacity;
        ASSERT_EQ(drawCityLabels(picture.path(), s, screenWidth, screenHeight, 0), 0);
        EXPECT_EQ(picture.at(box.right - 1, box.bottom - 1), c.inside) << int{c.opacity};
        EXPECT_EQ(picture.count(arrowColour), arrowPixels) << int{c.opacity};  // the arrow is always solid
        if (c.opacity == 0) {
            // The black text is the frame's colour, so it vanishes with the box.
            EXPECT_EQ(picture.count(background), 360 * 180 - arrowPixels);
        }
    }
}

TEST_F(CityLabels, TextOfItsOwnColourAndTheOutlineAreNeverBlended)
{
    Picture picture(file("p.bmp"), 360, 180);
    ViewSettings s = view();
    s.labelBoxOpacity = 0;
    s.labelTextColor = makeColor(0, 128, 0);
    show(s, paris);
    ASSERT_EQ(drawCityLabels(picture.path(), s, screenWidth, screenHeight, 0), 0);
    int textPixels = picture.count(Rgb{0, 128, 0});
    EXPECT_GT(textPixels, 20);

    Picture outlined(file("o.bmp"), 360, 180);
    s.labelShadow = 1;
    ASSERT_EQ(drawCityLabels(outlined.path(), s, screenWidth, screenHeight, 0), 0);
    EXPECT_GT(outlined.count(Rgb{1, 1, 1}), textPixels);  // the outline is wider than the text
    EXPECT_GT(outlined.count(Rgb{0, 128, 0}), 0);         // the text stays on top
}

TEST_F(CityLabels, PreviewLabelsAreShrunkByTheScreenToPictureRatio)
{
    Picture full(file("f.bmp"), 360, 180);
    ViewSettings s = view();
    s.labelBoxOpacity = 100;
    show(s, paris);
    ASSERT_EQ(drawCityLabels(full.path(), s, screenWidth, screenHeight, 0), 0);
    Rect32 big = full.changed();
    int32_t w = big.right - big.left + 1, h = big.bottom - big.top + 1;

    // A 150-pixel preview of a 1200-pixel screen: d = 8.
    Picture preview(file("p.bmp"), 300, 150);
    ViewSettings p = view(300, 150);
    p.labelBoxOpacity = 100;
    show(p, paris);
    ASSERT_EQ(drawCityLabels(preview.path(), p, 1600, 1200, 0), 0);
    Rect32 small = preview.changed();
    EXPECT_EQ(small.left, 83);  // map pixel 100 of 360 in 300 columns
    EXPECT_EQ(small.top, 42);
    EXPECT_EQ(small.right - small.left + 1, (w - 1) / 8 + 1);
    EXPECT_EQ(small.bottom - small.top + 1, (h - 1) / 8 + 1);
}

TEST_F(CityLabels, TheLocalTimeIsThatOfTheRenderedMoment)
{
    // Clock 12:00 UTC, time bias 30 minutes, terminator shift 60 minutes: the
    // picture is rendered for 13:30 UTC; the clocks show 12:30 UTC, so Paris,
    // one hour east, shows 13:30.
    const int32_t terminatorShiftMinutes = 60;
    ViewSettings s = view();
    s.renderTime = utcBreakdown(utcMoment(2026, 12, 18, 12, 0) + 90 * 60);
    Picture time(file("t.bmp"), 360, 180);
    show(s, makeCityEntry(1, cityLabelRightBottom, false, true));
    ASSERT_EQ(drawCityLabels(time.path(), s, screenWidth, screenHeight, terminatorShiftMinutes), 0);

    Picture named(file("n.bmp"), 360, 180);  // the city called "13:30"
    s.cityEntries[0] = makeCityEntry(2, cityLabelRightBottom, true, false);
    ASSERT_EQ(drawCityLabels(named.path(), s, screenWidth, screenHeight, terminatorShiftMinutes), 0);
    EXPECT_TRUE(time.pixels() == named.pixels());
}

TEST_F(CityLabels, UnknownCitiesAreLeftOutAndTakeNoPlace)
{
    Picture listed(file("b.bmp"), 360, 180);
    ViewSettings s = view();
    show(s, makeCityEntry(4, cityLabelRightBottom, true, true));    // its country is missing
    show(s, makeCityEntry(999, cityLabelRightBottom, true, true));  // not in the files
    show(s, makeCityEntry(1, cityLabelRightBottom, true, false));
    ASSERT_EQ(drawCityLabels(listed.path(), s, screenWidth, screenHeight, 0), 0);

    Picture alone(file("l.bmp"), 360, 180);
    ViewSettings only = view();
    show(only, makeCityEntry(1, cityLabelRightBottom, true, false));
    ASSERT_EQ(drawCityLabels(alone.path(), only, screenWidth, screenHeight, 0), 0);
    EXPECT_TRUE(listed.pixels() == alone.pixels());
}

TEST_F(CityLabels, ResultCodes)
{
    ViewSettings s = view();
    show(s, paris);

    // Nothing visible: the file is not even opened.
    ViewSettings hidden = view();
    hidden.areaRect = Rect32{0, 0, 99, 49};
    show(hidden, paris);
    show(hidden, makeCityEntry(3, cityLabelRightBottom, true, true));
    EXPECT_EQ(drawCityLabels(file("missing.bmp").c_str(), hidden, screenWidth, screenHeight, 0), 0);

    EXPECT_EQ(drawCityLabels(file("missing.bmp").c_str(), s, screenWidth, screenHeight, 0), labelBitmapNotOpened);
    EXPECT_FALSE(fileExists(file("missing.bmp").c_str()));
    EXPECT_EQ(drawCityLabels(file("no folder/p.bmp").c_str(), s, screenWidth, screenHeight, 0), labelBitmapNotOpened);

    std::ofstream(file("short.bmp"), std::ios::binary) << std::string(30, 'B');
    EXPECT_EQ(drawCityLabels(file("short.bmp").c_str(), s, screenWidth, screenHeight, 0), labelHeadersNotRead);

    // Headers that promise more rows than the file holds are not believed.
    Picture small(file("small.bmp"), 360, 40);
    {
        std::fstream patch(small.path(), std::ios::binary | std::ios::in | std::ios::out);
        patch.seekp(22);
        const char height[4] = {static_cast<char>(180), 0, 0, 0};
        patch.write(height, 4);
    }
    EXPECT_EQ(drawCityLabels(small.path(), s, screenWidth, screenHeight, 0), labelHeadersNotRead);
}

TEST_F(CityLabels, FarSideOfTheGlobeGetsNoLabelAndTheRimDoes)
{
    // Paris (79.5 W) seen from 100.5 E lies on the far side: nothing is drawn,
    // the file is not even opened.
    ViewSettings s = view();
    s.projection = projectionGlobe;
    s.viewLatitude = 0;
    s.viewLongitude = 100.5 * degree;
    s.earthRect = Rect32{80, 0, 259, 179};  // radius 90, centre (170, 90)
    show(s, paris);
    EXPECT_EQ(drawCityLabels(file("missing.bmp").c_str(), s, screenWidth, screenHeight, 0), 0);

    // A city at 90 E seen from 0 E lies on the rim, at the disc's eastern edge.
    Picture picture(file("p.bmp"), 360, 180);
    s.viewLongitude = 0;
    s.cityEntries[0] = makeCityEntry(5, cityLabelRightBottom, true, true);
    ASSERT_EQ(drawCityLabels(picture.path(), s, screenWidth, screenHeight, 0), 0);
    EXPECT_EQ(picture.changed().left, 260);
    EXPECT_EQ(picture.changed().top, 90);
}

// ---- labels that would meet ----------------------------------------------

// Cities a pixel or two apart on the 360 x 180 map (pixel x, y lies at
// x - 179.5 east, 89.5 - y north), with their inhabitants; one of them in
// the second file, two without a number.
class CityPlacement : public CityLabels {
protected:
    CityPlacement()
        : CityLabels("10;Anna;7;-79.5;39.5;5000000\n"   // (100, 50)
                     "11;Bert;7;-80.5;38.5;4000000\n"   // (99, 51)
                     "12;Cleo;7;-78.5;40.5;3000000\n"   // (101, 49)
                     "14;Emil;7;-79.5;39.5;1000000\n"   // (100, 50), with Anna
                     "15;Edge;7;-176.5;-10.5;900000\n"  // (3, 100), by the left edge
                     "16;Ends;7;-177.5;-9.5;800000\n"   // (2, 99)
                     "17;Low;7;70.5;-88.5;700000\n"     // (250, 178), by the bottom edge
                     "18;Lower;7;69.5;-87.5;600000\n"   // (249, 177)
                     "19;Fay;7;20.5;39.5\n"             // (200, 50)
                     "20;Gus;7;19.5;38.5\n"             // (199, 51)
                     "21;Pia;7;-79.5;40.5;100\n",       // (100, 49)
                     "13;Dora;7;-80.5;40.5;2000000\n")  // (99, 49)
    {}

    // The picture of one city's label alone, in the given corner.
    std::vector<Rgb> alone(uint16_t cityId, uint32_t position)
    {
        Picture picture(file("alone.bmp"), 360, 180);
        ViewSettings s = view();
        show(s, makeCityEntry(cityId, position, true, true));
        EXPECT_EQ(drawCityLabels(picture.path(), s, screenWidth, screenHeight, 0), 0);
        return picture.pixels();
    }
};

constexpr int leftOut = -1;

struct Shown {
    uint16_t cityId;
    uint32_t ownCorner;
    int expectedCorner;  // or leftOut
};

struct PlacementCase {
    const char* what;
    std::vector<Shown> labels;  // in list order
};

// Each label that is shown lies where it would lie alone in its expected
// corner, and nothing else of the picture changes.
TEST_F(CityPlacement, LabelsThatWouldMeetTakeOtherCornersOrAreLeftOut)
{
    constexpr uint32_t rb = cityLabelRightBottom, lb = cityLabelLeftBottom, rt = cityLabelRightTop,
                       lt = cityLabelLeftTop;
    const PlacementCase cases[] = {
        {"two: the larger keeps its corner though listed second", {{11, rb, lb}, {10, rb, rb}}},
        {"three", {{12, rb, rt}, {11, rb, lb}, {10, rb, rb}}},
        {"four corners taken, a fifth left out",
         {{14, rb, leftOut}, {13, rb, lt}, {12, rb, rt}, {11, rb, lb}, {10, rb, rb}}},
        {"own corners that do not meet are kept", {{10, lt, lt}, {11, rb, rb}}},
        {"a moved label first tries its own corner", {{10, rb, rb}, {12, rt, rt}}},
        {"none of the corners fits", {{10, lb, lb}, {11, lb, leftOut}}},
        {"meeting in one column of pixels", {{10, rb, rb}, {21, lb, rt}}},
        {"side by side without a gap", {{10, rb, rb}, {13, lb, lb}}},
        {"below left would leave the picture on the left", {{15, rb, rb}, {16, rb, rt}}},
        {"below the bottom: the first stays cut as always, the moved one inside", {{17, rb, rb}, {18, rb, rt}}},
        {"no inhabitants given: list order", {{20, rb, rb}, {19, rb, rt}}},
    };
    for (const PlacementCase& c : cases) {
        ViewSettings s = view();
        for (const Shown& label : c.labels)
            show(s, makeCityEntry(label.cityId, label.ownCorner, true, true));
        Picture picture(file("p.bmp"), 360, 180);
        ASSERT_EQ(drawCityLabels(picture.path(), s, screenWidth, screenHeight, 0), 0) << c.what;

        std::vector<Rgb> expected(360 * 180, background);
        for (const Shown& label : c.labels) {
            if (label.expectedCorner == leftOut)
                continue;
            std::vector<Rgb> single = alone(label.cityId, static_cast<uint32_t>(label.expectedCorner));
            for (size_t i = 0; i < single.size(); i++)
                if (!(single[i] == background))
                    expected[i] = single[i];
        }
        std::vector<Rgb> drawn = picture.pixels();
        int wrong = 0;
        for (size_t i = 0; i < drawn.size(); i++)
            wrong += !(drawn[i] == expected[i]);
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

// Labels that meet nowhere are drawn where and as they always were: the
// picture is the same as that of each label drawn alone.
TEST_F(CityPlacement, LabelsThatMeetNowhereAreDrawnAsAlways)
{
    struct View {
        const char* what;
        int32_t width, height, screenWidth, screenHeight;
        std::vector<uint32_t> entries;
        bool shadow;
    };
    const View views[] = {
        {"corners of their own, one cut at the left edge",
         360,
         180,
         screenWidth,
         screenHeight,
         {makeCityEntry(16, cityLabelLeftBottom, true, true), makeCityEntry(10, cityLabelRightBottom, true, false),
          makeCityEntry(19, cityLabelLeftTop, false, true), makeCityEntry(17, cityLabelRightBottom, true, true)},
         false},
        {"outlined",
         360,
         180,
         screenWidth,
         screenHeight,
         {makeCityEntry(12, cityLabelRightTop, true, true), makeCityEntry(11, cityLabelLeftBottom, true, true)},
         true},
        {"a preview at an eighth",
         300,
         150,
         1600,
         1200,
         {makeCityEntry(10, cityLabelRightBottom, true, true), makeCityEntry(19, cityLabelRightBottom, true, true),
          makeCityEntry(15, cityLabelRightBottom, true, true)},
         false},
    };
    for (const View& v : views) {
        ViewSettings s = view(v.width, v.height);
        s.labelShadow = v.shadow;
        std::vector<Rgb> expected(static_cast<size_t>(v.width) * v.height, background);
        for (uint32_t entry : v.entries) {
            Picture single(file("alone.bmp"), v.width, v.height);
            ViewSettings one = s;
            show(one, entry);
            ASSERT_EQ(drawCityLabels(single.path(), one, v.screenWidth, v.screenHeight, 0), 0) << v.what;
            std::vector<Rgb> pixels = single.pixels();
            for (size_t i = 0; i < pixels.size(); i++)
                if (!(pixels[i] == background))
                    expected[i] = pixels[i];
            show(s, entry);
        }
        Picture picture(file("p.bmp"), v.width, v.height);
        ASSERT_EQ(drawCityLabels(picture.path(), s, v.screenWidth, v.screenHeight, 0), 0) << v.what;
        EXPECT_TRUE(picture.pixels() == expected) << v.what;
    }
}

}  // namespace
