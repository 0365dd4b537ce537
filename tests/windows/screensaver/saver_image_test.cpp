// Tests of the check that a loaded screen-saver picture is a complete bitmap
// before it is drawn: every header and row inside the bytes read.
#include "windows/screensaver/saver_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A 24-bit bitmap file of width x height as the main program writes it.
std::vector<uint8_t> bitmapFile(int32_t width, int32_t height)
{
    uint32_t stride = ((static_cast<uint32_t>(width) * 24 + 31) / 32) * 4;
    uint32_t rows = static_cast<uint32_t>(height < 0 ? -height : height);
    std::vector<uint8_t> b(54 + stride * rows, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(width));
    put32(b, 22, static_cast<uint32_t>(height));
    put16(b, 26, 1);
    put16(b, 28, 24);
    return b;
}

TEST(SaverImage, AcceptsTheProgramsBitmapWithItsSizeAndPixelOffset)
{
    std::vector<uint8_t> b = bitmapFile(5, 3);  // stride 16
    SaverImageInfo info = {};
    ASSERT_TRUE(readSaverImageInfo(b.data(), b.size(), &info));
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 3);
    EXPECT_EQ(info.pixelOffset, 54u);
}

TEST(SaverImage, AcceptsTopDownRows)
{
    std::vector<uint8_t> b = bitmapFile(4, -2);
    SaverImageInfo info = {};
    ASSERT_TRUE(readSaverImageInfo(b.data(), b.size(), &info));
    EXPECT_EQ(info.height, -2);
}

TEST(SaverImage, AcceptsAPaletteBitmapWhoseTableFits)
{
    std::vector<uint8_t> b = bitmapFile(4, 2);
    put16(b, 28, 8);
    put32(b, 46, 2);  // two colours
    b.resize(54 + 8 + 2 * 4);
    put32(b, 10, 62);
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
    std::vector<uint8_t> b = bitmapFile(5, 3);
    GetParam().spoil(b);
    SaverImageInfo info = {};
    EXPECT_FALSE(readSaverImageInfo(b.data(), b.size(), &info)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenImage,
    testing::Values(BrokenCase{"half-written: last row missing", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }},
                    BrokenCase{"headers only", [](std::vector<uint8_t>& b) { b.resize(54); }},
                    BrokenCase{"shorter than the headers", [](std::vector<uint8_t>& b) { b.resize(53); }},
                    BrokenCase{"not a bitmap", [](std::vector<uint8_t>& b) { b[0] = 'P'; }},
                    BrokenCase{"pixels past the end", [](std::vector<uint8_t>& b) { put32(b, 10, 0x7ffffff0); }},
                    BrokenCase{"pixels inside the header", [](std::vector<uint8_t>& b) { put32(b, 10, 20); }},
                    BrokenCase{"information header too long", [](std::vector<uint8_t>& b) { put32(b, 14, 4000); }},
                    BrokenCase{"information header too short", [](std::vector<uint8_t>& b) { put32(b, 14, 12); }},
                    BrokenCase{"zero width", [](std::vector<uint8_t>& b) { put32(b, 18, 0); }},
                    BrokenCase{"zero height", [](std::vector<uint8_t>& b) { put32(b, 22, 0); }},
                    BrokenCase{"huge width", [](std::vector<uint8_t>& b) { put32(b, 18, 0x7fffffff); }},
                    BrokenCase{"compressed", [](std::vector<uint8_t>& b) { put32(b, 30, 1); }},
                    BrokenCase{"palette past the end", [](std::vector<uint8_t>& b) { put16(b, 28, 8); }}));

TEST(SaverImage, RefusesNoBytes)
{
    SaverImageInfo info = {};
    EXPECT_FALSE(readSaverImageInfo(nullptr, 0, &info));
}

}  // namespace
