// Tests of the check that a loaded screen-saver picture is a complete bitmap
// before it is drawn: every header and row inside the bytes read.
#include "windows/screensaver/saver_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/bitmap_bytes.h"

namespace {

// Builds bitmap files in memory and hands them to readSaverImageInfo, which must accept the
// complete ones and refuse the damaged ones. The refusals all start from the same 5 x 3 file, and
// each table row spoils one thing in it, so a failure points at one rule. Empty input is tried
// apart from the table.
TEST(SaverImage, AcceptsTheProgramsBitmapWithItsSizeAndPixelOffset)
{
    std::vector<uint8_t> b = blankBitmapFile(5, 3);  // stride 16
    SaverImageInfo info = {};
    ASSERT_TRUE(readSaverImageInfo(b.data(), b.size(), &info));
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 3);
    EXPECT_EQ(info.pixelOffset, 54u);
}

TEST(SaverImage, AcceptsTopDownRows)
{
    // A negative height is how a bitmap says that its rows run from the top down; the sign must
    // come through to the caller.
    std::vector<uint8_t> b = blankBitmapFile(4, -2);
    SaverImageInfo info = {};
    ASSERT_TRUE(readSaverImageInfo(b.data(), b.size(), &info));
    EXPECT_EQ(info.height, -2);
}

TEST(SaverImage, AcceptsAPaletteBitmapWhoseTableFits)
{
    std::vector<uint8_t> b = blankBitmapFile(4, 2);
    putLittle16(b, 28, 8);
    putLittle32(b, 46, 2);  // two colours
    // The colour table takes 2 * 4 bytes after the 54 of the headers, then come two rows of 4
    // one-byte pixels. The file is 70 bytes long and ends exactly with its last row.
    b.resize(54 + 8 + 2 * 4);
    // The pixels now start behind the table, at 54 + 8 = 62.
    putLittle32(b, 10, 62);
    SaverImageInfo info = {};
    EXPECT_TRUE(readSaverImageInfo(b.data(), b.size(), &info));
}

struct BrokenCase {
    const char* what;
    void (*spoil)(std::vector<uint8_t>&);
};

class BrokenImage : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenImage, IsRefused)
{
    std::vector<uint8_t> b = blankBitmapFile(5, 3);
    GetParam().spoil(b);
    SaverImageInfo info = {};
    EXPECT_FALSE(readSaverImageInfo(b.data(), b.size(), &info)) << GetParam().what;
}

// The size rows work at the limits: the whole file has 54 + 3 * 16 = 102 bytes, so 101 already
// lacks part of a row, and 53 cannot hold the headers. The huge width must not wrap round to a
// small row size when it is multiplied by the pixel size.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenImage,
    testing::Values(
        BrokenCase{"half-written: last row missing", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }},
        BrokenCase{"headers only", [](std::vector<uint8_t>& b) { b.resize(54); }},
        BrokenCase{"shorter than the headers", [](std::vector<uint8_t>& b) { b.resize(53); }},
        BrokenCase{"not a bitmap", [](std::vector<uint8_t>& b) { b[0] = 'P'; }},
        BrokenCase{"pixels past the end", [](std::vector<uint8_t>& b) { putLittle32(b, 10, 0x7ffffff0); }},
        BrokenCase{"pixels inside the header", [](std::vector<uint8_t>& b) { putLittle32(b, 10, 20); }},
        BrokenCase{"information header too long", [](std::vector<uint8_t>& b) { putLittle32(b, 14, 4000); }},
        BrokenCase{"information header too short", [](std::vector<uint8_t>& b) { putLittle32(b, 14, 12); }},
        BrokenCase{"zero width", [](std::vector<uint8_t>& b) { putLittle32(b, 18, 0); }},
        BrokenCase{"zero height", [](std::vector<uint8_t>& b) { putLittle32(b, 22, 0); }},
        BrokenCase{"huge width", [](std::vector<uint8_t>& b) { putLittle32(b, 18, 0x7fffffff); }},
        BrokenCase{"compressed", [](std::vector<uint8_t>& b) { putLittle32(b, 30, 1); }},
        BrokenCase{"palette past the end", [](std::vector<uint8_t>& b) { putLittle16(b, 28, 8); }}));

TEST(SaverImage, RefusesNoBytes)
{
    SaverImageInfo info = {};
    EXPECT_FALSE(readSaverImageInfo(nullptr, 0, &info));
}

}  // namespace
