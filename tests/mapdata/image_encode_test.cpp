// Tests of the tools' image encoders: what they refuse, and that what they
// write reads back through the image codec with the rows and colours given.
#include "mapdata/image_encode.h"

#include "mapdata/image_codec.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

}  // namespace

TEST(ImageEncode, BadArgumentsAreRefusedWithNothingWritten)
{
    Bytes rows(4 * 3 * 3, 0), out = {1, 2, 3};
    const RgbColor palette[2] = {{0, 0, 0}, {255, 255, 255}};
    EXPECT_EQ(encodeJpegColor(rows.data(), 4, 3, 12, 0, out), 1);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(encodeJpegColor(rows.data(), 4, 3, 12, 101, out), 1);
    EXPECT_EQ(encodeJpegColor(rows.data(), 4, 3, 11, 90, out), 1);  // stride shorter than a row
    EXPECT_EQ(encodeJpegGrey(nullptr, 4, 3, 4, 90, out), 1);
    EXPECT_EQ(encodePngGrey(rows.data(), 0, 3, 4, out), 1);
    EXPECT_EQ(encodeGif(rows.data(), 4, 3, 4, palette, 0, out), 1);
    rows[5] = 2;  // an index past the two colours
    EXPECT_EQ(encodeGif(rows.data(), 4, 3, 4, palette, 2, out), 1);
    EXPECT_TRUE(out.empty());
}

TEST(ImageEncode, PaddedRowsAreReadWithTheirStride)
{
    // A 3 x 2 grey tile in rows of 8 bytes; the padding must not show.
    Bytes rows = {10, 20, 30, 99, 99, 99, 99, 99, 40, 50, 60, 99, 99, 99, 99, 99}, png;
    ASSERT_EQ(encodePngGrey(rows.data(), 3, 2, 8, png), 0);
    KitImage tile;
    ASSERT_EQ(kitAllocateImage(tile, 3, 2, 8), 0);
    ASSERT_EQ(kitLoadPngMemory(png.data(), png.size(), tile), 0);
    // Bottom-up: the second row comes first.
    EXPECT_EQ(tile.pixels[0], 40);
    EXPECT_EQ(tile.pixels[2], 60);
    EXPECT_EQ(tile.pixels[tile.bytesPerRow], 10);
    kitReleaseImage(tile);
}

TEST(ImageEncode, GifTableIsPaddedToAPowerOfTwoAndKeepsTheColours)
{
    const RgbColor palette[3] = {{1, 2, 3}, {200, 100, 50}, {7, 8, 9}};
    Bytes rows = {0, 1, 2, 2, 1, 0}, gif;
    ASSERT_EQ(encodeGif(rows.data(), 3, 2, 3, palette, 3, gif), 0);
    KitImageInfo info{};
    ASSERT_EQ(kitImageInfoMemory(gif.data(), gif.size(), imageGif, &info), 0);
    EXPECT_EQ(info.bitsPerPixel, 8);
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);
    // The colour table in the file: 4 entries after the 13-byte header.
    ASSERT_GE(gif.size(), size_t(13 + 12));
    EXPECT_EQ(gif[10] & 0x07, 1);  // 2^(1+1) = 4 entries
    EXPECT_EQ(gif[13 + 3], 200);
    EXPECT_EQ(gif[13 + 4], 100);
    EXPECT_EQ(gif[13 + 5], 50);
}
