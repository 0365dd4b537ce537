// Tests of the two forms of satellite cloud data: plain JPEG and PNG cloud
// images (grey, colour, with alpha) and the scrambled file, told apart by
// their content, and everything else refused.
#include "clouds/cloud_photo.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "clouds/cloud_maps.h"
#include "mapdata/image_encode.h"
#include "tests/clouds/cloud_test_support.h"
#include "tools/common/cloud_publishing.h"

namespace {

// An 8 x 4 PNG of grey and alpha pairs.
std::vector<uint8_t> greyAlphaPng(const std::vector<uint8_t>& pairs)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 8;
    image.height = 4;
    image.format = PNG_FORMAT_GA;
    png_alloc_size_t size = 0;
    // With no buffer this call only stores the needed byte count in size, and the second call
    // writes the file. A row stride of 0 lets libpng work it out, here 8 pixels of 2 bytes.
    png_image_write_to_memory(&image, nullptr, &size, 0, pairs.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pairs.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

// Collects the pixels row by row, in the order of the arrays the tests encode. lastRow and
// lastColumn are inclusive, hence the <=. Only the low byte of a colour is kept, so a difference
// in the higher bytes alone goes unseen.
std::vector<uint8_t> greyRows(const KitImage& image)
{
    std::vector<uint8_t> grey;
    for (int32_t y = 0; y <= image.lastRow; y++)
        for (int32_t x = 0; x <= image.lastColumn; x++)
            grey.push_back(static_cast<uint8_t>(kitPixelColor(image, x, y) & 0xFF));
    return grey;
}

TEST(CloudPhoto, PlainImagesBecomeGreyLevelsAndAlphaIsHowMuchCloud)
{
    std::vector<uint8_t> grey(32), colour, pairs;
    // The levels run 0, 8, 16 up to 248, no two alike, so a swapped row or column cannot pass.
    for (size_t k = 0; k < grey.size(); k++)
        grey[k] = static_cast<uint8_t>(k * 8);
    for (uint8_t g : grey) {
        colour.insert(colour.end(), {g, g, g});
        pairs.insert(pairs.end(), {255, g});  // white clouds, alpha the amount
    }
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // The PNG cases must match exactly. JPEG is lossy, so its levels may be off by up to 12.
        int32_t tolerance;
    } cases[] = {{"grey png", {}, 0},
                 {"colour png", {}, 0},
                 {"white with alpha", greyAlphaPng(pairs), 0},
                 {"grey jpeg", {}, 12}};
    // The remaining cases are filled by their index, so a change in the order of the table must be
    // made here too.
    ASSERT_EQ(encodePngGrey(grey.data(), 8, 4, 8, cases[0].bytes), 0);
    ASSERT_EQ(encodePngColor(colour.data(), 8, 4, 24, cases[1].bytes), 0);
    ASSERT_EQ(encodeJpegGrey(grey.data(), 8, 4, 8, 100, cases[3].bytes), 0);
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also catches a failed greyAlphaPng, which returns an empty vector.
        ASSERT_FALSE(c.bytes.empty());
        EXPECT_TRUE(isPlainCloudImage(c.bytes.data(), c.bytes.size()));
        KitImage image;
        ASSERT_EQ(decodeCloudPhoto(c.bytes.data(), c.bytes.size(), image), 0);
        EXPECT_EQ(image.width, 8);
        EXPECT_EQ(image.height, 4);
        std::vector<uint8_t> decoded = greyRows(image);
        for (size_t k = 0; k < grey.size(); k++)
            EXPECT_NEAR(decoded[k], grey[k], c.tolerance) << k;
        kitReleaseImage(image);
    }
}

TEST(CloudPhoto, TheScrambledFileStillDecodesAndWhatIsNeitherIsRefused)
{
    std::vector<uint8_t> scrambled;
    ASSERT_EQ(buildSatelliteCloudData(checkeredDensity(), 64, 90, scrambled), 0);
    EXPECT_FALSE(isPlainCloudImage(scrambled.data(), scrambled.size()));
    KitImage image;
    ASSERT_EQ(decodeCloudPhoto(scrambled.data(), scrambled.size(), image), 0);
    EXPECT_EQ(image.width, 64);
    kitReleaseImage(image);

    std::vector<uint8_t> square, tall, text = {'<', 'h', 't', 'm', 'l', '>'};
    // The 256 bytes serve both pictures: 16 x 16 is 1:1 and 8 x 32 is 1:4, neither of them 2:1.
    std::vector<uint8_t> grey(16 * 16, 200);
    ASSERT_EQ(encodePngGrey(grey.data(), 16, 16, 16, square), 0);
    ASSERT_EQ(encodeJpegGrey(grey.data(), 8, 32, 8, 90, tall), 0);
    std::vector<uint8_t> cut = square;
    cut.resize(cut.size() / 2);
    // Byte 16 follows the 8-byte signature and the chunk's length and type, so it is the top byte
    // of the big-endian width: 16 becomes 0x55000010, and the header's checksum no longer fits.
    cut[16] ^= 0x55;  // the header's width: no longer 2:1 or damaged
    for (std::vector<uint8_t>* bytes : {&square, &tall, &text, &cut}) {
        KitImage refused;
        EXPECT_EQ(decodeCloudPhoto(bytes->data(), bytes->size(), refused), cloudPhotoNotDecoded);
        // A refusal must leave no pixels behind, which is why nothing is released here.
        EXPECT_EQ(refused.pixels, nullptr);
    }
}

}  // namespace
