// Tests of the 24-bit bitmap layout: stride, pixel offsets, the headers, and
// the placeholder picture written at start-up.
#include "mapdata/bitmap_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "mapdata/mapped_file.h"
#include "tests/file_bytes.h"
#include "tests/test_folder.h"

namespace {

// Reads four bytes, lowest first, without a bounds check, so at + 3 must lie inside b. The top
// byte is cast before its shift because a uint8_t promotes to int, where a byte of 128 or more
// shifted by 24 would reach the sign bit.
uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint32_t le16(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8);
}

// Every header field at its offset, for a picture of width x height.
void expectHeaders(const std::vector<uint8_t>& b, int32_t width, int32_t height)
{
    // A failed ASSERT here leaves only this helper, not the test that called it; both callers have
    // already asserted the full file size, so their later reads stay in range.
    ASSERT_GE(b.size(), 54u);
    // Rounds the bits of a row up to whole 32-bit words without calling bitmapStride: width 3
    // gives (72 + 31) / 32 = 3 words, so 12 bytes.
    uint32_t stride = ((width * 24 + 31) / 32) * 4;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le32(b, 2), 54 + height * stride);
    EXPECT_EQ(le32(b, 6), 0u);  // both reserved words
    EXPECT_EQ(le32(b, 10), 54u);
    EXPECT_EQ(le32(b, 14), 40u);
    EXPECT_EQ(le32(b, 18), static_cast<uint32_t>(width));
    EXPECT_EQ(le32(b, 22), static_cast<uint32_t>(height));
    EXPECT_EQ(le16(b, 26), 1u);
    EXPECT_EQ(le16(b, 28), 24u);
    // The last six words of the information header: compression, image size, two resolutions and
    // two palette counts, all zero in this uncompressed layout.
    for (size_t at = 30; at < 54; at += 4)
        EXPECT_EQ(le32(b, at), 0u) << "at offset " << at;
}

TEST(BitmapFile, StridePadsRowsToFourBytes)
{
    struct Case {
        int32_t width;
        uint32_t stride;
    } cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {1920, 5760}};
    for (const Case& c : cases)
        EXPECT_EQ(bitmapStride(c.width), c.stride) << "width " << c.width;
    EXPECT_EQ(bitmapFileSize(3, 3), 54u + 36u);
}

TEST(BitmapFile, PixelsLieInBottomUpRows)
{
    // A 3 x 3 picture whose every pixel has its own colour.
    TestFolder folder;
    std::string path = folder.path("three.bmp");
    {
        MappedFile file;
        ASSERT_EQ(openMapped(file, path.c_str(), mapForWriting, bitmapFileSize(3, 3)), 0);
        ASSERT_EQ(writeBitmapHeaders(file, 3, 3), 0);
        EXPECT_EQ(file.position, 54u);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                // Rows count from the bottom, after both headers: (0, 0) is at 54 + 2 * 12 = 78
                // and (2, 2) at 54 + 2 * 3 = 60.
                uint8_t* p = file.data + bitmapPixelOffset(3, 3, x, y);
                p[0] = static_cast<uint8_t>(10 * y + x);  // blue
                p[1] = 100;
                p[2] = 200;
            }
    }
    std::vector<uint8_t> b = readBytes(path);
    ASSERT_EQ(b.size(), 90u);
    expectHeaders(b, 3, 3);
    EXPECT_EQ(bitmapPixelOffset(3, 3, 0, 0), 78u);  // the top row is stored last
    EXPECT_EQ(bitmapPixelOffset(3, 3, 2, 2), 60u);
    // Row y = 2: blue is 10 * y + x, so 20, 21 and 22, and the nine pixel bytes are followed by
    // three zero bytes of padding.
    const uint8_t bottomRow[12] = {20, 100, 200, 21, 100, 200, 22, 100, 200, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54, b.begin() + 66), std::vector<uint8_t>(bottomRow, bottomRow + 12));
    EXPECT_EQ(b[78], 0);  // top-left blue
    EXPECT_EQ(b[78 + 3], 1);
    EXPECT_EQ(b[66], 10);  // middle row first pixel
}

TEST(BitmapFile, HeadersNeedRoomForBoth)
{
    TestFolder folder;
    MappedFile file;
    ASSERT_EQ(openMapped(file, folder.path("small.bin").c_str(), mapForWriting, 10), 0);
    EXPECT_EQ(writeBitmapHeaders(file, 3, 3), 41);
    ASSERT_EQ(openMapped(file, folder.path("headers.bin").c_str(), mapForWriting, 53), 0);
    EXPECT_EQ(writeBitmapHeaders(file, 3, 3), 41);  // the file header fits, the information header not
}

TEST(BitmapFile, PlaceholderIsGreyNameCentredOnBlack)
{
    const int32_t width = 320, height = 240;
    TestFolder folder;
    std::string path = folder.path("Lumaterra.bmp");
    ASSERT_EQ(writePlaceholderImage(path.c_str(), width, height), 0);
    std::vector<uint8_t> b = readBytes(path);
    ASSERT_EQ(b.size(), bitmapFileSize(width, height));
    expectHeaders(b, width, height);

    // The box starts inside out, so the first grey pixel sets all four edges. With no grey pixel
    // it would stay that way, which is why the count is asserted before the distances are checked.
    int32_t left = width, right = -1, top = height, bottom = -1, grey = 0, other = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = b.data() + bitmapPixelOffset(width, height, x, y);
            if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                continue;
            if (p[0] == 144 && p[1] == 144 && p[2] == 144) {
                ++grey;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            } else {
                ++other;
            }
        }
    EXPECT_EQ(other, 0) << "pixels neither black nor grey 144";
    ASSERT_GT(grey, 200);
    // 20 points at 96 pixels per inch: letters about 27 pixels high, a name
    // of nine of them about 100 pixels wide.
    EXPECT_GT(right - left, 70);
    EXPECT_LT(right - left, 200);
    EXPECT_GT(bottom - top, 10);
    EXPECT_LT(bottom - top, 40);
    EXPECT_NEAR((left + right) / 2.0, width / 2.0, 4.0);
    EXPECT_NEAR((top + bottom) / 2.0, height / 2.0, 10.0);
}

// A placeholder for a smaller desktop over an older, larger picture replaces
// it whole.
TEST(BitmapFile, PlaceholderOverALargerPictureLeavesNoOldBytes)
{
    TestFolder folder;
    std::string path = folder.path("Lumaterra.bmp");
    ASSERT_EQ(writePlaceholderImage(path.c_str(), 64, 48), 0);
    // The first file is 54 + 48 * 192 = 9270 bytes, the second 54 + 24 * 96 = 2358; overwriting
    // without shortening would leave the longer size.
    ASSERT_EQ(writePlaceholderImage(path.c_str(), 32, 24), 0);
    EXPECT_EQ(readBytes(path).size(), bitmapFileSize(32, 24));
}

TEST(BitmapFile, PlaceholderFailures)
{
    TestFolder folder;
    EXPECT_EQ(writePlaceholderImage(folder.path("empty.bmp").c_str(), 0, 240), 75);
    EXPECT_EQ(writePlaceholderImage(folder.path("flat.bmp").c_str(), 320, 0), 75);
    // The folder "missing" is never created, so the path fails with 78, distinct from the 75 of an
    // empty size.
    std::string noFolder = folder.path("missing") + "\\x.bmp";
    EXPECT_EQ(writePlaceholderImage(noFolder.c_str(), 32, 24), 78);
}

}  // namespace
