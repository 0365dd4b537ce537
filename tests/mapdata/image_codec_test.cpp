// Tests of the image codec interface: BMP, GIF, JPEG and PNG fixtures of a
// few pixels made here (the encoders of tools/common and a bitmap writer of
// the test's own), damaged and truncated copies of them, and the pixel reads.
#include "mapdata/image_codec.h"

#include "mapdata/image_encode.h"
#include "tests/test_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Red sits in the low byte: rgb(200, 100, 50) is 200 + 25600 + 3276800 = 3302600. The largest
// colour is 0xFFFFFF, so a colour is never negative and a negative pixel read can mean failure.
int32_t rgb(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}

void writeFile(const std::string& path, const Bytes& bytes)
{
    // Binary mode keeps Windows from turning a byte 10 into 13, 10. Opening cuts an existing file
    // to nothing, so a path can be reused for a shorter fixture, and the stream closes on return,
    // before a decoder opens the path.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Stores the value low byte first over bytes that must already exist; the vector doesn't grow.
void putU16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void putU32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A 3 x 3 picture with nine different colours, row 0 at the top, and the
// same picture as indices into a palette of those colours.
const int32_t fixtureColours[9] = {
    rgb(255, 0, 0),   rgb(0, 255, 0),  rgb(0, 0, 255),    rgb(255, 255, 0),   rgb(0, 255, 255),
    rgb(255, 0, 255), rgb(10, 20, 30), rgb(200, 100, 50), rgb(255, 255, 255),
};

// An uncompressed bitmap file; value(x, y) is an index for 1 and 8 bits, a
// colour for 24 bits; palette colours are red + 256 green + 65536 blue.
Bytes makeBmp(int32_t width, int32_t height, int bits, bool topDown, int32_t (*value)(int32_t, int32_t),
              const std::vector<int32_t>& palette)
{
    // Rows are padded to whole 32-bit words: a width of 3 takes 12 bytes at 24 bits, and 4 bytes
    // at 8 bits or at 1 bit.
    size_t rowBytes = size_t((width * bits + 31) / 32 * 4);
    size_t paletteBytes = palette.size() * 4;
    // Pixels follow the two headers and the palette. Nine colours put them at 54 + 36 = 90, which
    // makes the 3 x 3 picture of 8 bits a file of 102 bytes.
    size_t offset = 54 + paletteBytes;
    // The zero fill supplies what isn't written below: the compression field, the fourth byte of a
    // palette entry, the row padding, and the clear bits of a 1-bit row.
    Bytes b(offset + rowBytes * size_t(height), 0);
    b[0] = 'B';
    b[1] = 'M';
    putU32(b, 2, uint32_t(b.size()));
    putU32(b, 10, uint32_t(offset));
    putU32(b, 14, 40);
    putU32(b, 18, uint32_t(width));
    // A negative height marks rows stored from the top down; -3 is written as 0xFFFFFFFD.
    putU32(b, 22, uint32_t(topDown ? -height : height));
    putU16(b, 26, 1);
    putU16(b, 28, uint32_t(bits));
    putU32(b, 46, uint32_t(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        b[54 + 4 * i] = uint8_t(palette[i] >> 16);
        b[55 + 4 * i] = uint8_t(palette[i] >> 8);
        b[56 + 4 * i] = uint8_t(palette[i]);
    }
    for (int32_t y = 0; y < height; ++y) {
        // In a bottom-up file of three rows, picture row 0 goes to file row 2. Only the place of a
        // row changes, so both orders show the same picture.
        size_t fileRow = size_t(topDown ? y : height - 1 - y);
        uint8_t* row = b.data() + offset + fileRow * rowBytes;
        for (int32_t x = 0; x < width; ++x) {
            int32_t v = value(x, y);
            if (bits == 24) {
                row[3 * x] = uint8_t(v >> 16);
                row[3 * x + 1] = uint8_t(v >> 8);
                row[3 * x + 2] = uint8_t(v);
            } else if (bits == 8) {
                row[x] = uint8_t(v);
            } else if (v) {
                // The leftmost pixel is the highest bit of its byte, so x = 2 sets 0x20. The bits
                // are ORed in because up to eight pixels share a byte.
                row[x / 8] |= uint8_t(0x80 >> (x % 8));
            }
        }
    }
    return b;
}

int32_t nineColours(int32_t x, int32_t y)
{
    return fixtureColours[y * 3 + x];
}
int32_t nineIndices(int32_t x, int32_t y)
{
    return y * 3 + x;
}
int32_t checkerboard(int32_t x, int32_t y)
{
    return (x + y) % 2;
}

// Copies fixtureColours at start-up, so it has to stay below that array: objects of one source
// file are initialised in the order they are defined.
const std::vector<int32_t> ninePalette(fixtureColours, fixtureColours + 9);
const std::vector<int32_t> twoColours = {rgb(20, 40, 60), rgb(250, 200, 150)};

// The 24-bit and 8-bit files show the same nine colours, one directly and one through the palette.
// Any other depth gives the two-colour checkerboard at 1 bit.
Bytes bmpOfDepth(int bits, bool topDown)
{
    if (bits == 24)
        return makeBmp(3, 3, 24, topDown, nineColours, {});
    if (bits == 8)
        return makeBmp(3, 3, 8, topDown, nineIndices, ninePalette);
    return makeBmp(3, 3, 1, topDown, checkerboard, twoColours);
}

// Gives the colour a correct decoder must return for bmpOfDepth(bits, ...), with y counted from
// the top, whichever way the file stores its rows.
int32_t expectedColour(int bits, int32_t x, int32_t y)
{
    return bits == 1 ? twoColours[size_t(checkerboard(x, y))] : fixtureColours[y * 3 + x];
}

// A 16 x 8 colour picture of four flat quadrants (JPEG keeps flat areas close).
const uint8_t quadrantBgr[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};

Bytes quadrantRows()
{
    Bytes rows(16 * 8 * 3);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Picks the quadrant from the half of the height and the half of the width: x = 9, y =
            // 5 gives 1 * 2 + 1 = 3, the white one.
            const uint8_t* c = quadrantBgr[(y / 4) * 2 + x / 8];
            for (int k = 0; k < 3; ++k)
                rows[size_t((y * 16 + x) * 3 + k)] = c[k];
        }
    }
    return rows;
}

Bytes smallJpeg()
{
    Bytes rows = quadrantRows(), jpeg;
    // EXPECT rather than ASSERT, since a failing ASSERT returns without a value and so compiles
    // only in void functions. The row length passed is 16 * 3 = 48 bytes.
    EXPECT_EQ(encodeJpegColor(rows.data(), 16, 8, 48, 95, jpeg), 0);
    return jpeg;
}

bool near(int32_t colour, int red, int green, int blue, int tolerance)
{
    // The sign is tested first because an error value such as -1 has all its bits set and would
    // otherwise pass as white.
    return colour >= 0 && std::abs((colour & 255) - red) <= tolerance &&
           std::abs(((colour >> 8) & 255) - green) <= tolerance && std::abs(((colour >> 16) & 255) - blue) <= tolerance;
}

// A 5 x 3 grey tile whose every sample differs.
Bytes tileSamples()
{
    Bytes samples(15);
    // Fifteen samples from 0 to 14 * 17 = 238, all different, so a swapped row or column shows up.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = uint8_t(i * 17);
    return samples;
}

Bytes smallPng()
{
    Bytes samples = tileSamples(), png;
    EXPECT_EQ(encodePngGrey(samples.data(), 5, 3, 5, png), 0);
    return png;
}

const RgbColor gifPalette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {30, 60, 90}};
const uint8_t gifIndices[9] = {0, 1, 2, 3, 0, 1, 2, 3, 0};

Bytes smallGif(int32_t colours = 4)
{
    uint8_t indices[9];
    // Folds the indices into the requested number of colours: with 2 colours, 2 becomes 0 and 3
    // becomes 1, and only the first two palette entries are passed as valid.
    for (int i = 0; i < 9; ++i)
        indices[i] = uint8_t(gifIndices[i] % colours);
    Bytes gif;
    EXPECT_EQ(encodeGif(indices, 3, 3, 3, gifPalette, colours, gif), 0);
    return gif;
}

// Decodes a buffer the way a caller does: information, allocation, load.
int32_t decodeMemory(const Bytes& bytes, ImageFormat format, KitImage& image)
{
    // The image is allocated from the size and depth just reported, so a later kitWrongImage would
    // mean that information and loader disagree. After a failed load the image is still allocated,
    // and releasing it is left to the caller.
    KitImageInfo info{};
    int32_t code = kitImageInfoMemory(bytes.data(), bytes.size(), format, &info);
    if (code == 0)
        code = kitAllocateImage(image, info.width, info.height, info.bitsPerPixel);
    if (code != 0)
        return code;
    switch (format) {
    case imageJpeg:
        return kitLoadJpegMemory(bytes.data(), bytes.size(), image);
    case imagePng:
        return kitLoadPngMemory(bytes.data(), bytes.size(), image);
    default:
        break;
    }
    // GIF and BMP bytes go through a temporary file here, as they are loaded by path. The file is
    // complete and closed before kitLoadImage opens it.
    TestFolder folder;
    std::string path = folder.path("image");
    writeFile(path, bytes);
    return kitLoadImage(path.c_str(), format, image);
}

}  // namespace

// --- Bitmaps ---

struct BmpCase {
    int bits;
    bool topDown;
};

class BmpDepths : public testing::TestWithParam<BmpCase> {};

TEST_P(BmpDepths, EveryPixelHasItsColourWithRowZeroAtTheTop)
{
    TestFolder folder;
    std::string path = folder.path("fixture.bmp");
    writeFile(path, bmpOfDepth(GetParam().bits, GetParam().topDown));
    KitImage image;
    ASSERT_EQ(loadImageFile(path.c_str(), image), 0);
    EXPECT_EQ(image.bitsPerPixel, GetParam().bits);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(image.lastColumn, 2);
    EXPECT_EQ(image.lastRow, 2);
    // Three pixels take 9, 3 or 1 bytes at 24, 8 and 1 bits; padding to four bytes makes that 12,
    // 4 and 4.
    EXPECT_EQ(image.bytesPerRow, GetParam().bits == 24 ? 12 : 4);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            EXPECT_EQ(kitPixelColor(image, x, y), expectedColour(GetParam().bits, x, y)) << x << "," << y;
        }
    }
    kitReleaseImage(image);
}

INSTANTIATE_TEST_SUITE_P(ImageCodec, BmpDepths,
                         testing::Values(BmpCase{1, false}, BmpCase{1, true}, BmpCase{8, false}, BmpCase{8, true},
                                         BmpCase{24, false}, BmpCase{24, true}),
                         [](const testing::TestParamInfo<BmpCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ within the suite, as in "8BitTopDown".
                             return std::to_string(info.param.bits) +
                                    (info.param.topDown ? "BitTopDown" : "BitBottomUp");
                         });

TEST(ImageCodec, BitmapRowsAreStoredBottomUpWithTheFilesPalette)
{
    KitImage image;
    // The file is top-down, so its first row holds indices 0, 1, 2; the loader has to turn the
    // rows over to give the stored order checked below.
    ASSERT_EQ(decodeMemory(bmpOfDepth(8, true), imageBmp, image), 0);
    // The bottom row of the picture (indices 6, 7, 8) is the first stored row.
    EXPECT_EQ(image.pixels[0], 6);
    EXPECT_EQ(image.pixels[2], 8);
    // The third stored row, at byte 2 * 4 = 8, is the top of the picture.
    EXPECT_EQ(image.pixels[2 * image.bytesPerRow], 0);
    EXPECT_EQ(image.paletteSize, 9);
    // Entries keep the file's order of blue, green, red.
    EXPECT_EQ(image.palette[7].blue, 50);
    EXPECT_EQ(image.palette[7].green, 100);
    EXPECT_EQ(image.palette[7].red, 200);
    kitReleaseImage(image);
}

TEST(ImageCodec, IndexedBitmapLoadsIntoAColourImage)
{
    TestFolder folder;
    std::string path = folder.path("fixture.bmp");
    writeFile(path, bmpOfDepth(8, false));
    KitImage image;
    // Allocating at 24 bits beforehand makes the loader look each index up in the palette. Pixel
    // (1, 2) has index 2 * 3 + 1 = 7, and the result carries no palette of its own.
    ASSERT_EQ(kitAllocateImage(image, 3, 3, 24), 0);
    ASSERT_EQ(kitLoadImage(path.c_str(), imageBmp, image), 0);
    EXPECT_EQ(kitPixelColor(image, 1, 2), fixtureColours[7]);
    EXPECT_EQ(image.paletteSize, 0);
    kitReleaseImage(image);
}

// One header field to overwrite in an otherwise valid bitmap, so that a refusal can be put down to
// that field.
struct Damage {
    const char* name;
    size_t offset;
    uint32_t value;
    int width;  // 2 or 4 bytes
};

class DamagedBitmaps : public testing::TestWithParam<Damage> {};

TEST_P(DamagedBitmaps, AreRefusedWithoutAllocating)
{
    Bytes bmp = bmpOfDepth(8, false);
    const Damage& damage = GetParam();
    if (damage.width == 2) {
        putU16(bmp, damage.offset, damage.value);
    } else {
        putU32(bmp, damage.offset, damage.value);
    }
    KitImageInfo info{};
    KitImage image;
    // The refusal may come from this header check or, if it passes, from the load; the test
    // accepts either.
    int32_t code = kitImageInfoMemory(bmp.data(), bmp.size(), imageBmp, &info);
    if (code == 0) {
        // Headers that look whole still must not decode past the buffer.
        ASSERT_EQ(kitAllocateImage(image, info.width, info.height, info.bitsPerPixel), 0);
        TestFolder folder;
        writeFile(folder.path("x.bmp"), bmp);
        code = kitLoadImage(folder.path("x.bmp").c_str(), imageBmp, image);
    }
    EXPECT_NE(code, 0);
    // Reached with an image that may never have been allocated, so the release has to accept an
    // empty one.
    kitReleaseImage(image);
}

// The fixture is 102 bytes long. A pixel offset of 1000 or 256 palette entries of 4 bytes lie
// beyond its end, 300 entries exceed what 8 bits can index, and a width of 30000 needs 90000 bytes
// of pixels. Height 0x80000000 is the lowest int32_t, whose negation doesn't fit the type. In the
// signature, << binds before |, giving the bytes X and M.
INSTANTIATE_TEST_SUITE_P(
    ImageCodec, DamagedBitmaps,
    testing::Values(Damage{"Signature", 0, 'X' | 'M' << 8, 2}, Damage{"PixelsPastTheEnd", 10, 1000, 4},
                    Damage{"InfoHeaderLongerThanTheFile", 14, 5000, 4}, Damage{"InfoHeaderTooShort", 14, 12, 4},
                    Damage{"ZeroWidth", 18, 0, 4}, Damage{"NegativeWidth", 18, 0xFFFFFFFDu, 4},
                    Damage{"AbsurdWidth", 18, 100000, 4}, Damage{"AbsurdHeight", 22, 0x80000000u, 4},
                    Damage{"HugeButCappedSize", 18, 30000, 4}, Damage{"TwoPlanes", 26, 2, 2},
                    Damage{"FourBits", 28, 4, 2}, Damage{"Compressed", 30, 1, 4},
                    Damage{"PaletteLargerThanTheDepth", 46, 300, 4}, Damage{"PalettePastTheEnd", 46, 256, 4}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(ImageCodec, EveryCutOffBitmapIsRefused)
{
    for (int bits : {1, 8, 24}) {
        Bytes whole = bmpOfDepth(bits, false);
        // Runs from an empty file to one that lacks a single byte, which is only padding of the
        // last row; that one must be refused too. The image already has the right size and depth,
        // so the missing bytes are the only ground for refusal.
        for (size_t length = 0; length < whole.size(); ++length) {
            Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
            KitImage image;
            ASSERT_EQ(kitAllocateImage(image, 3, 3, bits), 0);
            TestFolder folder;
            writeFile(folder.path("x.bmp"), cut);
            EXPECT_NE(kitLoadImage(folder.path("x.bmp").c_str(), imageBmp, image), 0) << bits << " bits, " << length;
            kitReleaseImage(image);
        }
    }
}

TEST(ImageCodec, ImageOfAnotherSizeIsRefused)
{
    TestFolder folder;
    std::string path = folder.path("fixture.bmp");
    writeFile(path, bmpOfDepth(24, false));
    KitImage image;
    ASSERT_EQ(kitAllocateImage(image, 2, 3, 24), 0);
    EXPECT_EQ(kitLoadImage(path.c_str(), imageBmp, image), kitWrongImage);
    // Allocating again replaces the image of the line before, so one release at the end is enough.
    // The size now fits, but 24-bit colour can't go into 8 bits, while indices into a 24-bit image
    // do load.
    ASSERT_EQ(kitAllocateImage(image, 3, 3, 8), 0);
    EXPECT_EQ(kitLoadImage(path.c_str(), imageBmp, image), kitWrongImage);
    // An image that was never allocated must be refused, not filled in by the loader.
    KitImage empty;
    EXPECT_NE(kitLoadImage(path.c_str(), imageBmp, empty), 0);
    kitReleaseImage(image);
}

// --- GIF ---

TEST(ImageCodec, PaletteGifLoadsAsEightBitsWithItsColours)
{
    TestFolder folder;
    std::string path = folder.path("clouds.gif");
    writeFile(path, smallGif());
    KitImageInfo info{};
    ASSERT_EQ(kitImageInfo(path.c_str(), imageGif, &info), 0);
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 3);
    EXPECT_EQ(info.bitsPerPixel, 8);
    KitImage image;
    ASSERT_EQ(loadImageFile(path.c_str(), image), 0);
    EXPECT_EQ(image.bitsPerPixel, 8);
    EXPECT_EQ(image.paletteSize, 4);
    EXPECT_EQ(image.palette[3].blue, 90);
    EXPECT_EQ(image.palette[3].green, 60);
    EXPECT_EQ(image.palette[3].red, 30);
    for (int32_t i = 0; i < 9; ++i) {
        // Goes from the index to the palette by hand, so the colour read and the stored index are
        // checked against the same source.
        const RgbColor& c = gifPalette[gifIndices[i]];
        EXPECT_EQ(kitPixelColor(image, i % 3, i / 3), rgb(c.red, c.green, c.blue)) << i;
        // The index itself, in the bottom-up rows.
        EXPECT_EQ(image.pixels[size_t(2 - i / 3) * size_t(image.bytesPerRow) + size_t(i % 3)], gifIndices[i]);
    }
    kitReleaseImage(image);
}

TEST(ImageCodec, TwoColourGifLoadsAsOneBit)
{
    TestFolder folder;
    std::string path = folder.path("mask.GIF");
    // Two colours fit one bit, so this GIF is expected at 1 bit a pixel where the four-colour one
    // has 8. The upper-case ending must still pick the GIF decoder.
    writeFile(path, smallGif(2));
    KitImage image;
    ASSERT_EQ(loadImageFile(path.c_str(), image), 0);
    EXPECT_EQ(image.bitsPerPixel, 1);
    EXPECT_EQ(image.bytesPerRow, 4);
    for (int32_t i = 0; i < 9; ++i) {
        const RgbColor& c = gifPalette[gifIndices[i] % 2];
        EXPECT_EQ(kitPixelColor(image, i % 3, i / 3), rgb(c.red, c.green, c.blue)) << i;
    }
    kitReleaseImage(image);
}

TEST(ImageCodec, DamagedGifsAreRefused)
{
    Bytes whole = smallGif();
    // Cut inside the picture data (the last two bytes end the data and the file).
    for (size_t length = 0; length + 2 < whole.size(); ++length) {
        KitImage image;
        Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        EXPECT_NE(decodeMemory(cut, imageGif, image), 0) << length;
        kitReleaseImage(image);
    }
    Bytes notGif = whole;
    // Spoils the first letter of the signature, which must be told apart from a damaged GIF by its
    // own code.
    notGif[0] = 'J';
    KitImageInfo info{};
    EXPECT_EQ(kitImageInfoMemory(notGif.data(), notGif.size(), imageGif, &info), kitNotThisFormat);
    // A picture that claims to reach beyond the logical screen.
    Bytes outside = whole;
    // The image descriptor follows 6 bytes of signature, 7 of screen description and a palette of
    // four 3-byte colours, at 25. The check for its marker 0x2C stops the test if another block
    // stands there, since the edit below would then hit the wrong field.
    size_t descriptor = 13 + 3 * 4;
    ASSERT_EQ(outside[descriptor], 0x2C);
    // Moves the left edge to column 2; with a width of 3 the picture would end at column 5 of a
    // screen 3 wide.
    putU16(outside, descriptor + 1, 2);
    EXPECT_NE(kitImageInfoMemory(outside.data(), outside.size(), imageGif, &info), 0);
    Bytes huge = whole;
    // Bytes 6 to 9 are the width and height of the screen. 60000 x 60000 is 3.6 billion pixels,
    // which has to be refused from the header alone, before anything is allocated.
    putU16(huge, 6, 60000);
    putU16(huge, 8, 60000);
    EXPECT_EQ(kitImageInfoMemory(huge.data(), huge.size(), imageGif, &info), kitTooLarge);
}

// --- JPEG ---

TEST(ImageCodec, JpegFileAndMemoryDecodeAsColourBottomUp)
{
    Bytes jpeg = smallJpeg();
    TestFolder folder;
    std::string path = folder.path("background.jpg");
    writeFile(path, jpeg);
    KitImage fromFile, fromMemory;
    ASSERT_EQ(loadImageFile(path.c_str(), fromFile), 0);
    EXPECT_EQ(fromFile.bitsPerPixel, 24);
    EXPECT_EQ(fromFile.width, 16);
    EXPECT_EQ(fromFile.height, 8);
    EXPECT_EQ(fromFile.bytesPerRow, 48);
    ASSERT_EQ(kitAllocateImage(fromMemory, 16, 8, 24), 0);
    ASSERT_EQ(kitLoadJpegMemory(jpeg.data(), jpeg.size(), fromMemory), 0);
    // Top left red, top right green, bottom left blue, bottom right white.
    const int corners[4][2] = {{1, 1}, {14, 1}, {1, 6}, {14, 6}};
    for (int q = 0; q < 4; ++q) {
        const uint8_t* c = quadrantBgr[q];
        // The table is in blue, green, red order, so the red to compare is c[2]. The sampled
        // points lie away from the quadrant borders, and the tolerance of 24 allows for JPEG's
        // losses.
        EXPECT_TRUE(near(kitPixelColor(fromFile, corners[q][0], corners[q][1]), c[2], c[1], c[0], 24)) << q;
    }
    // The first stored row is the bottom one: blue at its left.
    EXPECT_GT(fromMemory.pixels[0], 200);
    EXPECT_LT(fromMemory.pixels[2], 50);
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 16; ++x)
            EXPECT_EQ(kitPixelColor(fromMemory, x, y), kitPixelColor(fromFile, x, y));
    }
    kitReleaseImage(fromFile);
    kitReleaseImage(fromMemory);
}

TEST(ImageCodec, GreyJpegGivesItsGreyLevelInTheLowByte)
{
    Bytes grey(8 * 8), jpeg;
    // The first 32 samples are rows 0 to 3, so the picture is dark above and light below, which
    // also reveals a wrong row order.
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = i < 32 ? 40 : 220;
    ASSERT_EQ(encodeJpegGrey(grey.data(), 8, 8, 8, 100, jpeg), 0);
    KitImageInfo info{};
    ASSERT_EQ(kitImageInfoMemory(jpeg.data(), jpeg.size(), imageJpeg, &info), 0);
    EXPECT_EQ(info.width, 8);
    EXPECT_EQ(info.bitsPerPixel, 24);
    KitImage image;
    ASSERT_EQ(kitAllocateImage(image, 8, 8, 24), 0);
    ASSERT_EQ(kitLoadJpegMemory(jpeg.data(), jpeg.size(), image), 0);
    // The low byte is red, which equals green and blue in a grey picture; the next check but one
    // compares all three.
    EXPECT_NEAR(kitPixelColor(image, 3, 1) & 255, 40, 3);
    EXPECT_NEAR(kitPixelColor(image, 3, 6) & 255, 220, 3);
    EXPECT_TRUE(near(kitPixelColor(image, 3, 6), 220, 220, 220, 3));
    // The same picture as one byte a pixel.
    ASSERT_EQ(kitAllocateImage(image, 8, 8, 8), 0);
    ASSERT_EQ(kitLoadJpegMemory(jpeg.data(), jpeg.size(), image), 0);
    // The first stored byte belongs to the bottom row, hence the light grey.
    EXPECT_NEAR(image.pixels[0], 220, 3);
    kitReleaseImage(image);
}

TEST(ImageCodec, TruncatedJpegIsRefusedAndLoadImageFileReleasesTheImage)
{
    Bytes jpeg = smallJpeg();
    for (size_t length = 0; length < jpeg.size(); ++length) {
        KitImage image;
        ASSERT_EQ(kitAllocateImage(image, 16, 8, 24), 0);
        // Only the length shrinks, while the whole file stays in memory behind it. A decoder that
        // read past the length would find good bytes and succeed, and the test would fail.
        EXPECT_NE(kitLoadJpegMemory(jpeg.data(), length, image), 0) << length;
        kitReleaseImage(image);
    }
    TestFolder folder;
    std::string path = folder.path("cut.JPG");
    writeFile(path, Bytes(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() * 2 / 3)));
    KitImage image;
    // On failure loadImageFile releases what it allocated and leaves the image empty, with lastRow
    // at -1, so the test has nothing to release.
    EXPECT_NE(loadImageFile(path.c_str(), image), 0);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.lastRow, -1);
}

TEST(ImageCodec, JpegIntoAWrongImageIsRefused)
{
    Bytes jpeg = smallJpeg();
    KitImage image;
    // Width and height are exchanged: 8 x 16 takes the same 384 bytes as 16 x 8, so comparing
    // buffer sizes wouldn't be enough to refuse it.
    ASSERT_EQ(kitAllocateImage(image, 8, 16, 24), 0);
    EXPECT_EQ(kitLoadJpegMemory(jpeg.data(), jpeg.size(), image), kitWrongImage);
    ASSERT_EQ(kitAllocateImage(image, 16, 8, 8), 0);  // colour would be lost
    EXPECT_EQ(kitLoadJpegMemory(jpeg.data(), jpeg.size(), image), kitWrongImage);
    Bytes notJpeg = jpeg;
    // Breaks the second byte of the marker that opens a JPEG. The image is allocated to fit again,
    // so that the format is the only reason left for refusal.
    notJpeg[1] = 0;
    ASSERT_EQ(kitAllocateImage(image, 16, 8, 24), 0);
    EXPECT_EQ(kitLoadJpegMemory(notJpeg.data(), notJpeg.size(), image), kitNotThisFormat);
    kitReleaseImage(image);
}

// --- PNG ---

TEST(ImageCodec, GreyPngTileKeepsEverySampleAsStored)
{
    Bytes png = smallPng(), samples = tileSamples();
    KitImageInfo info{};
    ASSERT_EQ(kitImageInfoMemory(png.data(), png.size(), imagePng, &info), 0);
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 3);
    EXPECT_EQ(info.bitsPerPixel, 8);
    KitImage tile;
    ASSERT_EQ(kitAllocateImage(tile, 5, 3, 8), 0);
    ASSERT_EQ(kitLoadPngMemory(png.data(), png.size(), tile), 0);
    EXPECT_EQ(tile.bytesPerRow, 8);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            uint8_t sample = samples[size_t(y * 5 + x)];
            // Picture row y is stored row 2 - y, and a row of 5 samples takes 8 bytes with its
            // padding.
            EXPECT_EQ(tile.pixels[size_t(2 - y) * 8 + size_t(x)], sample);
            EXPECT_EQ(kitPixelColor(tile, x, y), rgb(sample, sample, sample));
        }
    }
    // As colour, the same greys.
    ASSERT_EQ(kitAllocateImage(tile, 5, 3, 24), 0);
    ASSERT_EQ(kitLoadPngMemory(png.data(), png.size(), tile), 0);
    // The last pixel is sample 14, 14 * 17 = 238, repeated in all three channels.
    EXPECT_EQ(kitPixelColor(tile, 4, 2), rgb(238, 238, 238));
    kitReleaseImage(tile);
}

TEST(ImageCodec, DamagedPngsAreRefused)
{
    Bytes png = smallPng();
    for (size_t length = 0; length < png.size(); ++length) {
        KitImage tile;
        // The image fits the whole file, so the failure must come from the cut. As with the JPEG,
        // the bytes beyond the given length are still there.
        ASSERT_EQ(kitAllocateImage(tile, 5, 3, 8), 0);
        EXPECT_NE(kitLoadPngMemory(png.data(), length, tile), 0) << length;
        kitReleaseImage(tile);
    }
    KitImage tile;
    ASSERT_EQ(kitAllocateImage(tile, 5, 3, 8), 0);
    // Changes a byte inside the header chunk and leaves the chunk's stored checksum as it was, so
    // the two no longer agree.
    Bytes badCrc = png;
    badCrc[16 + 4] ^= 1;  // the header chunk's width, under its checksum
    EXPECT_NE(kitLoadPngMemory(badCrc.data(), badCrc.size(), tile), 0);
    ASSERT_EQ(kitAllocateImage(tile, 3, 5, 8), 0);
    EXPECT_EQ(kitLoadPngMemory(png.data(), png.size(), tile), kitWrongImage);
    // Eight-bit samples don't fit a 1-bit image, even when the size is right.
    ASSERT_EQ(kitAllocateImage(tile, 5, 3, 1), 0);
    EXPECT_EQ(kitLoadPngMemory(png.data(), png.size(), tile), kitWrongImage);
    kitReleaseImage(tile);
}

// --- Every decoder against damaged bytes ---

TEST(ImageCodec, FlippedBytesNeverBreakADecoder)
{
    struct Fixture {
        Bytes bytes;
        ImageFormat format;
    };
    const Fixture fixtures[] = {{smallJpeg(), imageJpeg},
                                {smallPng(), imagePng},
                                {smallGif(), imageGif},
                                {bmpOfDepth(8, false), imageBmp},
                                {bmpOfDepth(1, true), imageBmp}};
    TestFolder folder;
    std::string path = folder.path("damaged");
    for (const Fixture& fixture : fixtures) {
        for (size_t i = 0; i < fixture.bytes.size(); ++i) {
            // 0xFF turns every bit of the byte over, while 0x80 changes only the top one, which
            // makes a small number large or a signed one negative.
            for (uint8_t flip : {uint8_t(0xFF), uint8_t(0x80)}) {
                Bytes damaged = fixture.bytes;
                damaged[i] ^= flip;
                writeFile(path, damaged);
                KitImage image;
                KitImageInfo info{};
                // The order matters: damaged headers may report any size, so the image is
                // allocated only after the information was accepted, and loaded only after the
                // allocation worked. If either fails, the release below sees an empty image.
                if (kitImageInfo(path.c_str(), fixture.format, &info) == 0 &&
                    kitAllocateImage(image, info.width, info.height, info.bitsPerPixel) == 0) {
                    // Any outcome will do, as long as the decoder stays inside its buffers.
                    kitLoadImage(path.c_str(), fixture.format, image);
                }
                kitReleaseImage(image);
            }
        }
    }
}

// --- loadImageFile and the pixel read ---

struct NamedFile {
    const char* name;
    int content;  // 0 JPEG, 1 GIF, 2 BMP
    bool loads;
};

class FormatByName : public testing::TestWithParam<NamedFile> {};

TEST_P(FormatByName, LastThreeCharactersPickTheFormatIgnoringCase)
{
    const NamedFile& file = GetParam();
    TestFolder folder;
    std::string path = folder.path(file.name);
    // The content is chosen apart from the name, so a case can pair a name with a file of another
    // format and show that the name decides.
    writeFile(path, file.content == 0 ? smallJpeg() : file.content == 1 ? smallGif() : bmpOfDepth(24, false));
    KitImage image;
    int32_t code = loadImageFile(path.c_str(), image);
    // Success and the presence of pixels must go together: a failed load leaves no pixels behind.
    EXPECT_EQ(code == 0, file.loads) << code;
    EXPECT_EQ(image.pixels != nullptr, file.loads);
    kitReleaseImage(image);
}

// "bmp" shows that three characters are enough without a dot, and "a.dib" that an ending other
// than jpg or gif is still read as a bitmap. "a.jpeg" ends in "peg", so its JPEG content is
// refused.
INSTANTIATE_TEST_SUITE_P(ImageCodec, FormatByName,
                         testing::Values(NamedFile{"a.jpg", 0, true}, NamedFile{"a.JPG", 0, true},
                                         NamedFile{"a.jPg", 0, true}, NamedFile{"a.gif", 1, true},
                                         NamedFile{"a.GiF", 1, true}, NamedFile{"a.bmp", 2, true},
                                         NamedFile{"a.BMP", 2, true}, NamedFile{"bmp", 2, true},
                                         NamedFile{"a.dib", 2, true}, NamedFile{"a.jpeg", 0, false},
                                         NamedFile{"a.bmp", 0, false}, NamedFile{"a.jpg", 2, false},
                                         NamedFile{"a.gif", 0, false}),
                         [](const testing::TestParamInfo<NamedFile>& info) {
                             // A dot isn't allowed in a test name, so it becomes an underscore;
                             // the index keeps names apart. The first case is called "a_jpg_0_0".
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += (*c == '.') ? '_' : *c;
                             return name + "_" + std::to_string(info.param.content) + "_" + std::to_string(info.index);
                         });

TEST(ImageCodec, ShortOrMissingPathsFail)
{
    KitImage image;
    // Paths with fewer than three characters, and a null one, return 1 because there is no ending
    // to compare.
    EXPECT_EQ(loadImageFile("", image), 1);
    EXPECT_EQ(loadImageFile("ab", image), 1);
    EXPECT_EQ(loadImageFile(nullptr, image), 1);
    TestFolder folder;
    EXPECT_NE(loadImageFile(folder.path("missing.jpg").c_str(), image), 0);
    EXPECT_EQ(image.pixels, nullptr);
    KitImageInfo info{};
    EXPECT_EQ(kitImageInfo(folder.path("missing.bmp").c_str(), imageBmp, &info), kitCannotRead);
}

TEST(ImageCodec, PixelColourOutsideTheImageIsNegative)
{
    KitImage image;
    EXPECT_LT(kitPixelColor(image, 0, 0), 0);
    ASSERT_EQ(decodeMemory(bmpOfDepth(24, false), imageBmp, image), 0);
    // Column 3 and row 3 are the first ones outside. The lowest int32_t is written as a
    // subtraction because 2147483648 doesn't fit an int, and its negation would have a wider type
    // that braces don't convert silently.
    const int32_t outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {3, 3}, {-2147483647 - 1, 0}};
    for (const auto& p : outside)
        EXPECT_LT(kitPixelColor(image, p[0], p[1]), 0) << p[0] << "," << p[1];
    EXPECT_EQ(kitPixelColor(image, 2, 2), fixtureColours[8]);
    kitReleaseImage(image);
}

TEST(ImageCodec, AllocationPadsRowsAndRefusesBadSizes)
{
    KitImage image;
    // Width, height, depth and expected row length. 33 pixels of one bit need 5 bytes and so a row
    // of 8, while 4 pixels of 24 bits fill 12 exactly.
    const int32_t cases[][4] = {{1, 1, 24, 4}, {4, 1, 24, 12}, {5, 2, 8, 8}, {33, 1, 1, 8}};
    for (const auto& c : cases) {
        ASSERT_EQ(kitAllocateImage(image, c[0], c[1], c[2]), 0);
        EXPECT_EQ(image.bytesPerRow, c[3]);
        EXPECT_EQ(image.pixels[0], 0);
    }
    EXPECT_NE(kitAllocateImage(image, 3, 3, 16), 0);
    EXPECT_EQ(image.pixels, nullptr);  // the earlier image is released all the same
    EXPECT_NE(kitAllocateImage(image, 0, 3, 24), 0);
    EXPECT_NE(kitAllocateImage(image, 3, -3, 24), 0);
    // 40000 rows of 120000 bytes are 4.8 billion bytes, more than 32 bits can count, so the size
    // has to be checked without wrapping round.
    EXPECT_EQ(kitAllocateImage(image, 40000, 40000, 24), kitTooLarge);
    kitReleaseImage(image);
    // A second release must do nothing harmful, as callers release on every path without asking
    // whether an image is held.
    kitReleaseImage(image);
    EXPECT_EQ(image.lastColumn, -1);
}

TEST(ImageCodec, TwoThreadsDecodeAtOnce)
{
    Bytes jpeg = smallJpeg(), png = smallPng();
    KitImage reference;
    // Decoded before the threads start and only read while they run, so it needs no lock.
    ASSERT_EQ(decodeMemory(jpeg, imageJpeg, reference), 0);
    bool ok[2] = {true, true};
    // The lambda holds references to the locals of this test, so both threads must be joined
    // before it ends. Each thread writes only its own element of ok, and the results are checked
    // after the joins.
    auto work = [&](int which) {
        for (int round = 0; round < 50; ++round) {
            KitImage image;
            if (decodeMemory(which == 0 ? jpeg : png, which == 0 ? imageJpeg : imagePng, image) != 0)
                ok[which] = false;
            if (which == 0 && kitPixelColor(image, 5, 5) != kitPixelColor(reference, 5, 5))
                ok[which] = false;
            kitReleaseImage(image);
        }
    };
    std::thread first(work, 0), second(work, 1);
    first.join();
    second.join();
    EXPECT_TRUE(ok[0]);
    EXPECT_TRUE(ok[1]);
    kitReleaseImage(reference);
}
