// Tests of the background picture of a render, loaded through the image
// codecs from small bitmaps written by the test: tiling with row 0 at the
// top, palette colours, the preview scale, the random offset, and the plain
// colour when there is no picture.
#include "render/background.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "render/random_table.h"
#include "tests/test_folder.h"

namespace {

// Writes the low byte first whatever the host's byte order, as bitmap headers need. The cast to
// unsigned keeps the shift free of sign bits, and the caller must have sized the vector to at
// least at + 4 bytes.
void putInt32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// A bottom-up bitmap file of 24 or 8 bits a pixel; rows given top first.
std::vector<uint8_t> bitmapFile(int32_t width, const std::vector<std::vector<uint32_t>>& rowsTopFirst, int bits,
                                const std::vector<ColorRef>& palette = {})
{
    const int32_t height = static_cast<int32_t>(rowsTopFirst.size());
    // Rows are padded to whole groups of four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) /
    // 32 = 3 groups, so 12 bytes; 2 pixels of 8 bits take 4 bytes.
    const int32_t stride = ((width * bits + 31) / 32) * 4;
    const int32_t paletteBytes = static_cast<int32_t>(palette.size()) * 4;
    // The pixels follow the 14-byte file header, the 40-byte info header and four bytes for each
    // palette entry: 54 without a palette, 66 with three colours.
    const int32_t offset = 54 + paletteBytes;
    // The zero fill also supplies what is not written below: row padding, reserved fields, the
    // fourth palette byte and compression 0, which means plain pixels.
    std::vector<uint8_t> bytes(static_cast<size_t>(offset + height * stride), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    putInt32(bytes, 2, static_cast<int32_t>(bytes.size()));
    putInt32(bytes, 10, offset);
    putInt32(bytes, 14, 40);
    putInt32(bytes, 18, width);
    // A positive height declares the rows bottom-up, which must agree with the flipped row order
    // below.
    putInt32(bytes, 22, height);
    // The plane count and the bits a pixel are two-byte fields; their high bytes stay zero from
    // the fill.
    bytes[26] = 1;
    bytes[28] = static_cast<uint8_t>(bits);
    putInt32(bytes, 46, static_cast<int32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        bytes[54 + 4 * i] = colorBlue(palette[i]);
        bytes[54 + 4 * i + 1] = colorGreen(palette[i]);
        bytes[54 + 4 * i + 2] = colorRed(palette[i]);
    }
    for (int32_t r = 0; r < height; ++r) {
        // Row r from the top is stored at place height - 1 - r, so in a picture of two rows the
        // top one comes second in the file.
        uint8_t* row = &bytes[static_cast<size_t>(offset + (height - 1 - r) * stride)];
        for (int32_t x = 0; x < width; ++x) {
            // At 8 bits the value is a palette index; at 24 bits it is a ColorRef, stored blue
            // first.
            uint32_t v = rowsTopFirst[r][x];
            if (bits == 8) {
                row[x] = static_cast<uint8_t>(v);
            } else {
                row[3 * x] = colorBlue(v);
                row[3 * x + 1] = colorGreen(v);
                row[3 * x + 2] = colorRed(v);
            }
        }
    }
    return bytes;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The stream is flushed and closed when it goes out of scope, so the file is complete before a
    // caller loads it.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

const ColorRef red = makeColor(250, 10, 20), green = makeColor(5, 240, 30), blue = makeColor(1, 2, 230),
               white = makeColor(255, 255, 255), grey = makeColor(90, 91, 92), sky = makeColor(0, 0, 40);

Rgb24 rgb(ColorRef c)
{
    return {colorRed(c), colorGreen(c), colorBlue(c)};
}

class BackgroundImage : public ::testing::Test {
protected:
    TestFolder folder;
    ViewSettings settings;
    BackgroundLayer layer;

    void SetUp() override
    {
        // Zeroing first leaves each option not set below switched off, the random position among
        // them.
        std::memset(&settings, 0, sizeof settings);
        settings.backgroundEnabled = 1;
        settings.backgroundImageEnabled = 1;
        settings.backgroundColor = sky;
        settings.outputWidth = 8;
        settings.outputHeight = 6;
        initRandomTable();
        // The cursor is shared by the whole process, so it is reset before and after each test;
        // otherwise one test's draws would shift the next one's offsets.
        setRandomCursor(0);
    }
    void TearDown() override
    {
        // TearDown runs even when an ASSERT has ended the test body early, so the layer is
        // released on that path too.
        releaseBackground(layer);
        setRandomCursor(0);
    }
    // Must come before loadBackground, which finds the picture through the path stored in the
    // settings here.
    void usePicture(const std::vector<uint8_t>& file)
    {
        std::string path = folder.path("stars.bmp");
        writeFile(path, file);
        std::snprintf(settings.backgroundImagePath, sizeof settings.backgroundImagePath, "%s", path.c_str());
    }
};

TEST_F(BackgroundImage, APictureSmallerThanTheOutputRepeatsWithRowZeroAtTheTop)
{
    // 3 x 2: red green blue / white grey red.
    usePicture(bitmapFile(3, {{red, green, blue}, {white, grey, red}}, 24));
    loadBackground(layer, settings, false, 1920, 1080, 0);
    ASSERT_TRUE(layer.hasImage);
    struct Case {
        int column, row;
        ColorRef color;
    };
    // Column and row wrap separately: (5, 3) reads picture column 5 % 3 = 2 and row 3 % 2 = 1,
    // which is red; (7, 5) reads column 1, row 1, which is grey.
    for (Case c :
         {Case{0, 0, red}, Case{2, 0, blue}, Case{1, 1, grey}, Case{3, 0, red}, Case{5, 3, red}, Case{7, 5, grey}}) {
        EXPECT_EQ(backgroundColorAt(layer, c.column, c.row), rgb(c.color)) << c.column << "," << c.row;
    }
}

TEST_F(BackgroundImage, AnEightBitPictureShowsItsPaletteColours)
{
    usePicture(bitmapFile(2, {{2, 0}, {1, 2}}, 8, {red, green, blue}));
    loadBackground(layer, settings, false, 1920, 1080, 0);
    ASSERT_TRUE(layer.hasImage);
    EXPECT_EQ(backgroundColorAt(layer, 0, 0), rgb(blue));
    EXPECT_EQ(backgroundColorAt(layer, 1, 0), rgb(red));
    EXPECT_EQ(backgroundColorAt(layer, 0, 1), rgb(green));
    // Both coordinates wrap to 1, where index 2 selects blue.
    EXPECT_EQ(backgroundColorAt(layer, 3, 3), rgb(blue));
}

TEST_F(BackgroundImage, APreviewRepeatsThePictureAtItsDesktopScale)
{
    // A 4 x 1 picture under an 8-wide preview of a 16-wide desktop: each
    // preview column steps two picture columns.
    usePicture(bitmapFile(4, {{red, green, blue, white}}, 24));
    loadBackground(layer, settings, true, 16, 12, 0);
    ASSERT_TRUE(layer.hasImage);
    EXPECT_EQ(backgroundColorAt(layer, 0, 0), rgb(red));
    // Preview column 1 is desktop column 1 * 16 / 8 = 2, blue; column 2 is desktop column 4, which
    // wraps to 0, red.
    EXPECT_EQ(backgroundColorAt(layer, 1, 0), rgb(blue));
    EXPECT_EQ(backgroundColorAt(layer, 2, 0), rgb(red));
    // Loading the same picture again with the preview flag off must drop the scale, so column 1
    // now shows picture column 1.
    loadBackground(layer, settings, false, 16, 12, 0);
    EXPECT_EQ(backgroundColorAt(layer, 1, 0), rgb(green));
}

TEST_F(BackgroundImage, RandomPositionOffsetsTheTiling)
{
    std::vector<uint32_t> row;
    // Each column holds its own number in the red channel, so the colour read back tells which
    // picture column was shown.
    for (int x = 0; x < 100; ++x)
        row.push_back(makeColor(static_cast<uint8_t>(x), 0, 0));
    usePicture(bitmapFile(100, {row}, 24));
    settings.backgroundImageRandomPosition = 1;
    setRandomCursor(17);
    // The time leaves 3 after division by 4096; with the cursor at 17 the x offset comes from
    // entry 20 and the y offset from entry 21, where the cursor ends.
    loadBackground(layer, settings, false, 1920, 1080, 4096 * 5 + 3);
    ASSERT_TRUE(layer.hasImage);
    // The factor is the width less one, so the offset stays inside the picture; with one row the y
    // factor is 0 and so is the offset.
    const int expected = static_cast<int>(99 * randomTable[20]);
    EXPECT_EQ(layer.offset.x, expected);
    EXPECT_EQ(layer.offset.y, 0);
    EXPECT_EQ(currentRandomCursor(), 21);
    EXPECT_EQ(backgroundColorAt(layer, 0, 0), (Rgb24{static_cast<uint8_t>(expected), 0, 0}));
}

TEST_F(BackgroundImage, WithoutAPictureTheColourFillsTheBackground)
{
    struct Case {
        const char* name;
        uint8_t enabled, imageEnabled;
        bool writePicture;
    };
    // Each case takes away one condition alone: the file, the picture switch or the background
    // switch. The last two have a good file in place, so only the switch can keep it from showing.
    for (Case c :
         {Case{"missing file", 1, 1, false}, Case{"picture off", 1, 0, true}, Case{"background off", 0, 1, true}}) {
        std::string path = folder.path(c.writePicture ? "there.bmp" : "absent.bmp");
        if (c.writePicture)
            writeFile(path, bitmapFile(1, {{red}}, 24));
        std::snprintf(settings.backgroundImagePath, sizeof settings.backgroundImagePath, "%s", path.c_str());
        settings.backgroundEnabled = c.enabled;
        settings.backgroundImageEnabled = c.imageEnabled;
        loadBackground(layer, settings, false, 1920, 1080, 0);
        EXPECT_FALSE(layer.hasImage) << c.name;
        EXPECT_EQ(backgroundColorAt(layer, 3, 2), rgb(sky)) << c.name;
        // Released on every pass, so that no case starts with what the one before it loaded.
        releaseBackground(layer);
    }
}

TEST_F(BackgroundImage, ADamagedPictureLeavesThePlainColour)
{
    auto file = bitmapFile(4, {{red, green, blue, white}}, 24);
    // The whole file has 54 + 12 = 66 bytes. Cutting it to 60 leaves the headers intact but only
    // two of the four pixels they promise.
    file.resize(60);
    usePicture(file);
    loadBackground(layer, settings, false, 1920, 1080, 0);
    EXPECT_FALSE(layer.hasImage);
    EXPECT_EQ(backgroundColorAt(layer, 0, 0), rgb(sky));
}

}  // namespace
