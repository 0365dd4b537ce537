// Tests of the PNG writer of rendered pictures: a picture of several bands,
// of a width whose rows are padded, comes back pixel for pixel (no flip, no
// red and blue swapped); an empty picture is refused.
#include "mapdata/picture_png.h"

#include <gtest/gtest.h>

#include <vector>

#include "mapdata/image_codec.h"

namespace {

TEST(PicturePng, ABandedPictureDecodesToTheSamePixels)
{
    const int32_t width = 70, height = 101;  // 4 bands of 32 rows, rows padded by 2 bytes
    const uint32_t stride = bitmapStride(width);
    std::vector<uint8_t> rows(static_cast<size_t>(stride) * height, 0);
    PictureView picture = {rows.data(), width, height, stride};
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++) {
            uint8_t* p = pictureAt(picture, x, y);
            p[0] = static_cast<uint8_t>(3 * x + y);    // blue
            p[1] = static_cast<uint8_t>(x * y);        // green
            p[2] = static_cast<uint8_t>(250 - 2 * y);  // red, by row: a flip shows
        }
    std::vector<uint8_t> png;
    ASSERT_EQ(encodePicturePng(picture, png), 0);

    KitImageInfo info;
    ASSERT_EQ(kitImageInfoMemory(png.data(), png.size(), imagePng, &info), 0);
    EXPECT_EQ(info.width, width);
    EXPECT_EQ(info.height, height);
    KitImage image;
    ASSERT_EQ(kitAllocateImage(image, info.width, info.height, 24), 0);
    ASSERT_EQ(kitLoadPngMemory(png.data(), png.size(), image), 0);
    int wrong = 0;
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++) {
            const uint8_t* p = pictureAt(picture, x, y);
            int32_t expected = p[2] + 256 * p[1] + 65536 * p[0];
            wrong += kitPixelColor(image, x, y) != expected;
        }
    EXPECT_EQ(wrong, 0);
    kitReleaseImage(image);
}

TEST(PicturePng, AnEmptyPictureIsRefused)
{
    std::vector<uint8_t> png = {1, 2, 3};
    EXPECT_EQ(encodePicturePng(PictureView{nullptr, 0, 0, 0}, png), pngPictureEmpty);
    EXPECT_TRUE(png.empty());
}

}  // namespace
