// Pictures that must come out the same whatever the renderer's inner
// workings: a table of views (map and globe, each view mode, clouds of both
// kinds, stars, a background picture, bilinear sampling, smoothing, labels,
// previews from the thumbnail maps), each rendered from patterned maps at a
// fixed moment and random cursor. Each is compared with its reference
// picture, made by the exact double-precision computation of every stage
// and stored as a PNG in tests/render/identity (the checksum of each view's
// file ties the reference to that computation): faster arithmetic may move a
// channel by one level, on at most one pixel in a hundred, and the headers,
// the row padding and the random draws stay exact.
#include "render/render_job.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "mapdata/bitmap_file.h"

#include "base/portable_random.h"
#include "cities/city_database.h"
#include "cities/city_labels.h"
#include "cities/city_scramble.h"
#include "mapdata/map_container.h"
#include "render/image_render.h"
#include "render/random_table.h"
#include "render/view_setup.h"
#include "tests/file_bytes.h"
#include "tests/folders_fixture.h"

namespace {

// This moment goes to the preparation of the view, while clockMoment goes into the render's
// inputs. They are 123 seconds apart, so code that takes one for the other can change a picture.
constexpr int64_t renderMoment = 1781784000;  // 2026-06-18 12:00 UTC
constexpr int64_t clockMoment = 1781784123;   // the clock of the render: cloud drift, background offset

// FNV-1a over 64 bits: each byte is XORed in before the multiplication, so both the value and the
// position of a byte count. An empty vector gives the start value. The headers of a picture are
// summed along with its pixels.
uint64_t checksum(const std::vector<uint8_t>& bytes)
{
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

// A map whose every pixel differs from its neighbours in each channel, so
// that a shifted, flipped or wrongly blended sample shows.
std::vector<uint8_t> patternedMap(int32_t kind, int32_t width, int32_t height, int bytesPerPixel, int seed)
{
    // The 12 bytes beyond the pixels hold the trailer, which closes the file.
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * bytesPerPixel + 12);
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++)
            for (int c = 0; c < bytesPerPixel; c++) {
                // The weights of x and y grow with the channel, and the XOR term breaks up the
                // even ramp. For x 3, y 2, c 1, seed 1: 27 + 28 + 31 + 1 * 5 = 91. Larger sums
                // wrap at 256 through the mask below.
                uint32_t v = static_cast<uint32_t>(x * (7 + 2 * c) + y * (13 + c) + seed * 31 + ((x ^ y) & 15) * 5);
                bytes[(static_cast<size_t>(y) * width + x) * bytesPerPixel + c] = static_cast<uint8_t>(v & 0xFF);
            }
    MapTrailer trailer = {kind, width, height};
    // The trailer is three 32-bit numbers, kind, width and height. Copying it as bytes needs no
    // alignment of the vector's end.
    std::memcpy(&bytes[bytes.size() - 12], &trailer, 12);
    return bytes;
}

// A 24-bit background picture of 37 x 23 pixels (odd sizes: the tiling wraps inside rows).
std::vector<uint8_t> backgroundPicture()
{
    const int32_t w = 37, h = 23;
    // Rows are padded to a multiple of four bytes: 37 pixels take 111 bytes, so the stride is 112
    // and the file 54 + 112 * 23 = 2630 bytes.
    const uint32_t stride = (w * 3 + 3) / 4 * 4;
    std::vector<uint8_t> bmp(54 + stride * h, 0);
    // Writes the low byte first, one byte at a time, because header fields such as the one at
    // offset 2 are not aligned for a 32-bit store.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++)
            bmp[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    // A positive height marks the rows as stored from the bottom up.
    put32(22, h);
    bmp[26] = 1;
    bmp[28] = 24;
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) {
            // Bytes lie in the order blue, green, red. The largest values are 216, 242 and 98, so
            // no channel wraps and each is a plain ramp.
            uint8_t* p = &bmp[54 + y * stride + 3 * x];
            p[0] = static_cast<uint8_t>(x * 6);
            p[1] = static_cast<uint8_t>(y * 11);
            p[2] = static_cast<uint8_t>(40 + x + y);
        }
    return bmp;
}

// One row of the table: the settings to render with, then the two results expected of them. The
// rows are filled by position, so a new field must go in at the same place in every row.
struct IdentityView {
    const char* name;
    bool globe;
    bool preview;  // the thumbnail maps, output fitted to the map
    int32_t width, height;
    int32_t cloudType, cloudDataMode;
    // Runs on the defaults before the view is prepared; null leaves the defaults as they are.
    std::function<void(ViewSettings&)> change;
    uint64_t pictureSum;
    // The renders start from cursor 1234, so that value here means that the cursor must come back
    // where it began.
    int32_t cursorAfter;
};

class RenderIdentity : public FoldersTest {
protected:
    void SetUp() override
    {
        FoldersTest::SetUp();
        initRandomTable();
        // Every map has its own seed, so reading one in place of another changes the pixels. Kind
        // 1 carries three bytes a pixel here, kinds 2 and 3 one. The 300 x 150 set serves the
        // previews.
        writeMapFile(programFile("Test.map"), patternedMap(1, 360, 180, 3, 1));
        writeMapFile(programFile("Urban-360.map"), patternedMap(2, 360, 180, 1, 2));
        writeMapFile(dataFile("Clouds1-360.map"), patternedMap(3, 360, 180, 1, 3));
        writeMapFile(dataFile("Clouds2-360.map"), patternedMap(3, 360, 180, 1, 4));
        writeMapFile(programFile("Test.min"), patternedMap(1, 300, 150, 3, 5));
        writeMapFile(programFile("Urban-300.map"), patternedMap(2, 300, 150, 1, 6));
        writeMapFile(dataFile("Clouds1-300.map"), patternedMap(3, 300, 150, 1, 7));
        std::vector<uint8_t> picture = backgroundPicture();
        writeBytes(dataFile("stars.bmp"), picture.data(), picture.size());
        // The global preferences are saved before they are replaced, and the defaults are in place
        // before the city files are prepared.
        savedPreferences_ = preferences;
        preferences = preferenceDefaults();
        writeCityFiles();
    }
    void TearDown() override
    {
        FoldersTest::TearDown();
        preferences = savedPreferences_;
        // Comes last, so that the cities are prepared again under the folders and preferences left
        // by the two steps above.
        prepareCityFiles();
    }

    // Two cities of France (one hour east of UTC) in the program folder.
    void writeCityFiles()
    {
        // The 7 in both city rows is the number of the France row in the countries text. The
        // leading 1 and 3 are the numbers by which the label view picks its cities.
        std::string text = "1;Paris;7;-79.5;39.5\n3;Far;7;100.5;39.5\n", data, countries = "7;France;1;0\n";
        scrambleCityBytes(reinterpret_cast<uint8_t*>(data.data()), data.size());
        writeBytes(programFile("Cities.txt"), text.data(), text.size());
        writeBytes(programFile("Cities.dat"), data.data(), data.size());
        writeBytes(programFile("Countries.txt"), countries.data(), countries.size());
        prepareCityFiles();
    }

    Preferences savedPreferences_;

    static void writeMapFile(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        writeBytes(path, bytes.data(), bytes.size());
    }

    // Takes the globe or map defaults, applies the row's change and only then prepares the view,
    // so that the preparation sees the changed values. A failed preparation is recorded but does
    // not stop the render.
    ViewSettings prepared(const IdentityView& view, const Preferences& prefs)
    {
        ViewSettings s = view.globe ? screenSaverDefaults() : wallpaperDefaults();
        std::strcpy(s.mapName, "Test");
        std::snprintf(s.backgroundImagePath, sizeof s.backgroundImagePath, "%s", dataFile("stars.bmp").c_str());
        if (view.change)
            view.change(s);
        if (!view.preview) {
            EXPECT_EQ(prepareImageRender(s, view.width, view.height, prefs, renderMoment), 0);
            return s;
        }
        // A preview is prepared step by step. The size recorded here must not exceed that of the
        // thumbnail file, or the render refuses the map, as RenderJobTest expects.
        s.mapWidth = thumbnailWidth;
        s.mapHeight = thumbnailWidth / 2;
        s.outputWidth = view.width;
        s.outputHeight = view.height;
        // Works from the map and output sizes set above, so it must follow them. RenderJobTest
        // expects 120 x 80 over a 300 x 150 map to become 120 x 60.
        fitOutputToMap(s);
        fillRenderTimeFrom(s, prefs, renderMoment);
        prepareView(s);
        return s;
    }

    // Renders the view from a fixed cursor and generator state; the picture's
    // file and the cursor it leaves.
    void render(const IdentityView& view, int32_t threads, std::vector<uint8_t>* fileOut, int32_t* cursorOut)
    {
        RenderInputs inputs = renderInputsNow();
        inputs.threads = threads;
        inputs.preferences = preferenceDefaults();
        inputs.preferences.cloudType = view.cloudType;
        inputs.preferences.cloudDataMode = view.cloudDataMode;
        inputs.desktopWidth = 640;
        inputs.desktopHeight = 360;
        inputs.nowSeconds = clockMoment;
        setRandomCursor(1234);
        ViewSettings s = prepared(view, inputs.preferences);
        seedRandom(77);
        std::string output = dataFile("picture.bmp");
        ASSERT_EQ(renderViewWith(output.c_str(), s, inputs, nullptr), 0) << view.name;
        *fileOut = readBytes(output);
        *cursorOut = currentRandomCursor();
    }
};

// Stars need the background switched on as well; RenderOutcomeTest expects none without it.
void useStars(ViewSettings& s)
{
    s.backgroundEnabled = 1;
    s.starsEnabled = 1;
    s.starsDensity = 100;
    s.starsBrightness = 90;
}

const IdentityView identityViews[] = {
    {"map day and night", false, false, 192, 108, 0, 1, [](ViewSettings& s) { s.cloudsEnabled = 0; },
     0xb0b495690ba10649, 1234},
    {"map, drifting random clouds, bilinear", false, false, 200, 100, 0, 0, [](ViewSettings& s) { s.filterMode = 2; },
     0xe3d861a42cf62115, 1234},
    {"map, satellite clouds, smoothing", false, false, 181, 97, 1, 1,
     [](ViewSettings& s) {
         s.antiAliasingEnabled = 1;
         s.antiAliasingSmoothness = 60;
         s.cloudDensity = -30;
     },
     0x65fd1917c8380ceb, 1234},
    {"map zoomed into an area", false, false, 160, 120, 0, 1,
     [](ViewSettings& s) {
         s.zoom = 3.5;
         s.viewpointX = 0.9;
         s.viewpointY = 0.3;
         s.screenArea[0] = 0.1;
         s.screenArea[2] = 0.8;
         s.backgroundColor = makeColor(10, 20, 30);
         s.backgroundEnabled = 1;
     },
     0x2a9f8d37ecbdc884, 1234},
    {"map day view only", false, false, 150, 75, 0, 1, [](ViewSettings& s) { s.nightViewEnabled = 0; },
     0x0cc413d5a9c08d73, 1234},
    {"map night view only", false, false, 150, 75, 0, 1, [](ViewSettings& s) { s.dayViewEnabled = 0; },
     0x8242a2dc099edb77, 1234},
    {"map from the Sun with a random area", false, false, 170, 90, 0, 1,
     [](ViewSettings& s) {
         s.viewMode = viewFromSun;
         s.zoom = 1.7;
         s.screenArea[0] = 0.2;
         s.screenArea[1] = 0.1;
         s.screenArea[2] = 0.7;
         s.screenArea[3] = 0.8;
         s.randomizeAreaPosition = 1;
         s.randomizeAreaSize = 1;
         useStars(s);
     },
     0x77f85b0923a92fa5, 3135},
    {"globe from the Sun with stars", true, false, 200, 150, 0, 1, nullptr, 0xd95147c9e1a49aca, 2557},
    {"globe with dense bright stars and a wide halo", true, false, 230, 130, 0, 1,
     [](ViewSettings& s) {
         useStars(s);
         s.atmosphereThickness = 120;
         s.backgroundColor = makeColor(5, 10, 60);
     },
     0xfca95ed75e1f4a51, 607},
    {"globe on a tiled picture from a random offset", true, false, 190, 140, 0, 0,
     [](ViewSettings& s) {
         s.backgroundImageEnabled = 1;
         s.backgroundImageRandomPosition = 1;
         s.starsDensity = 30;
     },
     0xf4172401d0aee736, 3069},
    {"globe without atmosphere, bilinear and smoothed", true, false, 160, 160, 1, 1,
     [](ViewSettings& s) {
         s.atmosphereEnabled = 0;
         s.filterMode = 2;
         s.antiAliasingEnabled = 1;
         s.antiAliasingSmoothness = 100;
     },
     0x11dfa409a6986eea, 1147},
    {"globe on a camera path, zoomed", true, false, 180, 120, 0, 1,
     [](ViewSettings& s) {
         s.viewMode = viewCameraPath;
         s.cameraPointCount = 2;
         s.cameraPoints[0] = CameraPoint{0.3, -1.2, 1.5, 600, 0};
         s.cameraPoints[1] = CameraPoint{-0.4, 2.0, 3.0, 240, 0};
         s.zoom = 2.0;
     },
     0xc6967fd1f6d6016a, 3762},
    {"globe without background, its colour around", true, false, 120, 100, 0, 1,
     [](ViewSettings& s) {
         s.backgroundEnabled = 0;
         s.backgroundColor = makeColor(0, 0, 0);
     },
     0x4fa5dac356232c97, 1234},
    {"map preview", false, true, 240, 150, 0, 0, nullptr, 0x101372566d647356, 1234},
    {"globe preview on a scaled picture", true, true, 200, 100, 0, 1,
     [](ViewSettings& s) {
         s.backgroundImageEnabled = 1;
         s.cloudsEnabled = 1;
     },
     0x40792137a621cddf, 1896},
    {"map with city labels", false, false, 360, 180, 0, 1,
     [](ViewSettings& s) {
         s.citiesEnabled = 1;
         s.cityEntries[s.cityCount++] = makeCityEntry(1, cityLabelRightBottom, true, true);
         s.cityEntries[s.cityCount++] = makeCityEntry(3, cityLabelLeftTop, true, false);
     },
     0xf72f36cb217d1040, 1234},
};

// A picture's pixels, top row first, red, green, blue: a reference's form.
struct Pixels {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

int32_t headerInt(const std::vector<uint8_t>& file, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--)
        v = v << 8 | file[at + i];
    return static_cast<int32_t>(v);
}

Pixels pixelsOfBitmap(const std::vector<uint8_t>& file)
{
    Pixels p;
    if (file.size() < bitmapPixelsOffset)
        return p;
    p.width = headerInt(file, 18);
    p.height = headerInt(file, 22);
    if (file.size() != bitmapFileSize(p.width, p.height))
        return Pixels{};
    p.rgb.resize(3 * static_cast<size_t>(p.width) * p.height);
    for (int32_t y = 0; y < p.height; y++)
        for (int32_t x = 0; x < p.width; x++)
            for (int c = 0; c < 3; c++)
                p.rgb[(static_cast<size_t>(y) * p.width + x) * 3 + c] =
                    file[bitmapPixelOffset(p.width, p.height, x, y) + 2 - c];
    return p;
}

// The whole bitmap file of the pixels, headers and zero padding included.
std::vector<uint8_t> bitmapOfPixels(const Pixels& p)
{
    std::vector<uint8_t> file(bitmapFileSize(p.width, p.height), 0);
    fillBitmapHeaders(file.data(), p.width, p.height);
    for (int32_t y = 0; y < p.height; y++)
        for (int32_t x = 0; x < p.width; x++)
            for (int c = 0; c < 3; c++)
                file[bitmapPixelOffset(p.width, p.height, x, y) + 2 - c] =
                    p.rgb[(static_cast<size_t>(y) * p.width + x) * 3 + c];
    return file;
}

std::string referencePath(const IdentityView& view)
{
    std::string name;
    for (const char* c = view.name; *c; c++) {
        bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (letter)
            name += static_cast<char>(*c | 0x20);
        else if (!name.empty() && name.back() != '-')
            name += '-';
    }
    return std::string(TEST_SOURCE_DIR) + "/render/identity/" + name + ".png";
}

bool readReference(const std::string& path, Pixels& out)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int32_t>(image.width);
    out.height = static_cast<int32_t>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    bool read = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return read;
}

bool writeReference(const std::string& path, const Pixels& p)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(p.width);
    image.height = static_cast<png_uint_32>(p.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, p.rgb.data(), 0, nullptr) != 0;
}

// How far a rendered file lies from its reference: the largest difference
// of a channel, and how many pixels are the same in every channel. Bytes
// outside the pixels (headers, padding) must be the same; a file of another
// size, or a differing byte there, counts as a difference of 256.
struct PictureDifference {
    int largest = 0;
    int64_t identical = 0, pixels = 0;
};

PictureDifference differenceOf(const std::vector<uint8_t>& file, const Pixels& reference)
{
    PictureDifference d;
    std::vector<uint8_t> expected = bitmapOfPixels(reference);
    if (file.size() != expected.size()) {
        d.largest = 256;
        return d;
    }
    uint32_t stride = bitmapStride(reference.width);
    for (size_t i = 0; i < bitmapPixelsOffset; i++)
        if (file[i] != expected[i])
            d.largest = 256;
    for (int32_t row = 0; row < reference.height; row++) {
        size_t start = bitmapPixelsOffset + static_cast<size_t>(row) * stride;
        for (uint32_t i = 3 * static_cast<uint32_t>(reference.width); i < stride; i++)
            if (file[start + i] != expected[start + i])
                d.largest = 256;
        for (int32_t x = 0; x < reference.width; x++) {
            bool same = true;
            for (int c = 0; c < 3; c++) {
                int difference = std::abs(file[start + 3 * x + c] - expected[start + 3 * x + c]);
                d.largest = difference > d.largest ? difference : d.largest;
                same = same && difference == 0;
            }
            d.identical += same ? 1 : 0;
            d.pixels++;
        }
    }
    return d;
}

// On one thread, on three, and on one a processor: within one level of the
// reference everywhere, and the same on at least 99 % of the pixels.
TEST_F(RenderIdentity, EveryViewStaysWithinOneLevelOfItsReference)
{
    for (int32_t threads : {1, 3, 0}) {
        for (const IdentityView& view : identityViews) {
            Pixels reference;
            ASSERT_TRUE(readReference(referencePath(view), reference)) << referencePath(view);
            // The reference is the exact computation's picture.
            ASSERT_EQ(checksum(bitmapOfPixels(reference)), view.pictureSum) << view.name;
            std::vector<uint8_t> file;
            int32_t cursor = -1;
            render(view, threads, &file, &cursor);
            if (HasFatalFailure())
                return;
            PictureDifference d = differenceOf(file, reference);
            double share = d.pixels > 0 ? 100.0 * d.identical / d.pixels : 0;
            std::printf("%s, %d threads: largest difference %d, identical %.3f %%\n", view.name,
                        static_cast<int>(threads), d.largest, share);
            EXPECT_LE(d.largest, 1) << view.name << ", " << threads << " threads";
            EXPECT_GE(d.identical * 100, d.pixels * 99) << view.name << ", " << threads << " threads";
            EXPECT_EQ(cursor, view.cursorAfter) << view.name << ", " << threads << " threads";
        }
    }
}

// Writes the reference pictures from today's renderer when
// LUMATERRA_WRITE_IDENTITY_PICTURES is set, for a change that is meant to
// change the pictures (their checksums above then change with them).
TEST_F(RenderIdentity, WritesTheReferencePicturesWhenAsked)
{
    if (!std::getenv("LUMATERRA_WRITE_IDENTITY_PICTURES"))
        GTEST_SKIP() << "LUMATERRA_WRITE_IDENTITY_PICTURES is not set";
    for (const IdentityView& view : identityViews) {
        std::vector<uint8_t> file;
        int32_t cursor = -1;
        render(view, 1, &file, &cursor);
        if (HasFatalFailure())
            return;
        std::printf("%s: 0x%016llx, %d\n", view.name, static_cast<unsigned long long>(checksum(file)),
                    static_cast<int>(cursor));
        EXPECT_TRUE(writeReference(referencePath(view), pixelsOfBitmap(file))) << referencePath(view);
    }
}

}  // namespace
