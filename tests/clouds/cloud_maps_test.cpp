// Tests of the cloud map generation: the particles of one base pixel, cloud
// map 1 from small base maps, and cloud map 2 from a scrambled photo, with
// the files, trailers and previews they leave.
#include "clouds/cloud_maps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "clouds/scramble.h"
#include "clouds/synthetic_clouds.h"
#include "render/random_table.h"
#include "tests/bitmap_bytes.h"
#include "tests/clouds/cloud_test_support.h"

namespace {

class CloudMaps : public CloudFolders {
protected:
    void SetUp() override
    {
        CloudFolders::SetUp();
        initRandomTable();
    }
    void writeBaseMap(int32_t width, int32_t height, const std::vector<uint8_t>& pixels)
    {
        std::vector<uint8_t> map = rawMap(3, width, height, pixels);
        writeBytes(dataFile("Clouds1-0.map"), map.data(), map.size());
    }
    std::vector<uint8_t> cloudMap(const char* base, int32_t width)
    {
        return readBytes(dataFile(std::string(base) + "-" + std::to_string(width) + ".map"));
    }
};

// Particles of a row until the end mark.
int32_t particleCount(const CloudParticle* slots)
{
    int32_t n = 0;
    while (n < particleSlots && slots[n].radius != 0)
        n++;
    return n;
}

// A cursor position whose value is above the given one.
int32_t cursorAbove(double value)
{
    for (int32_t k = 0; k < randomTableSize; k++)
        if (randomTable[k] > value)
            return k;
    return 0;
}

TEST_F(CloudMaps, OvercastPixelBetweenCloudsGetsTwentySixFullParticles)
{
    const double scale = 2.5;
    struct Case {
        uint8_t left, right;
        double spread;
    } cases[] = {{200, 129, 1.4}, {200, 128, 1.0}, {0, 0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.left) << " " << int(c.right));
        const uint8_t padded[3] = {c.left, 255, c.right};
        CloudParticle slots[particleSlots];
        std::memset(slots, 0xFF, sizeof slots);
        setRandomCursor(100);
        expandParticleRow(padded, 1, scale, slots);
        ASSERT_EQ(particleCount(slots), 26);
        EXPECT_EQ(slots[26].radius, 0);
        double largest = 0;
        for (int32_t k = 0; k < 26; k++) {
            EXPECT_EQ(slots[k].intensity, 1.0f);
            EXPECT_GE(slots[k].offsetX, 0);
            EXPECT_LE(slots[k].offsetX, scale);
            EXPECT_LE(slots[k].radius, scale * c.spread + 1e-5);
            largest = std::max(largest, static_cast<double>(slots[k].radius));
        }
        EXPECT_GT(largest, scale * c.spread * 0.8);
        EXPECT_EQ(currentRandomCursor(), 100 + 26 * 3);
    }
}

TEST_F(CloudMaps, ThinAndClearPixels)
{
    // A faint pixel whose first value is well above its density: the thin
    // kind, 6 to 13 particles that may reach out of their cell.
    const uint8_t padded[4] = {0, 10, 0, 0};
    CloudParticle slots[2 * particleSlots];
    int32_t start = cursorAbove(0.9);
    setRandomCursor(start);
    double q = randomValueAt(start + 1);
    expandParticleRow(padded, 2, 1.0, slots);
    int32_t count = static_cast<int32_t>(0.5 * 27 * (0.5 + 0.5 * q));
    ASSERT_EQ(particleCount(slots), count - 1);
    for (int32_t k = 0; k < count - 1; k++) {
        EXPECT_FLOAT_EQ(slots[k].intensity, 10 / 255.0f);
        EXPECT_GE(slots[k].offsetX, -0.5f);
        EXPECT_LE(slots[k].offsetX, 1.5f);
        EXPECT_LE(slots[k].radius, 10 / 255.0 * 1.2 + 1e-6);
    }
    EXPECT_EQ(particleCount(slots + particleSlots), 0);  // clear pixel
    EXPECT_EQ(currentRandomCursor(), (start + 2 + 3 * (count - 1)) % randomTableSize);
}

TEST_F(CloudMaps, ClearBaseMapGivesAClearMapAtFullWidth)
{
    writeBaseMap(8, 4, std::vector<uint8_t>(32, 0));
    ASSERT_EQ(generateCloudMap1(4320, false), 0);
    std::vector<uint8_t> map = cloudMap("Clouds1", 4320);
    ASSERT_EQ(map.size(), 4320u * 2160 + 12);
    MapTrailer t = trailerOf(map);
    EXPECT_EQ(t.kind, 3);
    EXPECT_EQ(t.width, 4320);
    EXPECT_EQ(t.height, 2160);
    EXPECT_TRUE(bytesAreZero(map, 0, map.size() - 13));
    EXPECT_EQ(recordedStatus.front().text, "Generating cloud map 1 (10.0 km)");
    EXPECT_EQ(recordedStatus.back().text, "Update complete");
    EXPECT_EQ(recordedStatus.back().progress, -1);
    EXPECT_FALSE(fileExists(dataFile("Clouds1-4320.tmp").c_str()));
}

// A base map 40 x 20, overcast in rows 2 to 5 and columns 8 to 15, clear
// elsewhere: every width puts the clouds over the same part of the Earth.
TEST_F(CloudMaps, CloudsStayWhereTheBaseMapHasThem)
{
    std::vector<uint8_t> base(40 * 20, 0);
    for (int32_t y = 2; y <= 5; y++)
        for (int32_t x = 8; x <= 15; x++)
            base[y * 40 + x] = 255;
    writeBaseMap(40, 20, base);
    for (int32_t width : {16, 40, 120}) {  // s below 1, 1 and above
        SCOPED_TRACE(width);
        ASSERT_EQ(generateCloudMap1(width, false), 0);
        std::vector<uint8_t> map = cloudMap("Clouds1", width);
        ASSERT_EQ(map.size(), static_cast<size_t>(width) * (width / 2) + 12);
        double s = width / 40.0;
        int64_t inside = 0, outside = 0;
        for (int32_t i = 0; i < width / 2; i++)
            for (int32_t j = 0; j < width; j++) {
                double by = i / s, bx = j / s;
                uint8_t v = map[static_cast<size_t>(i) * width + j];
                bool near = by >= 0.5 && by < 7.5 && bx >= 6 && bx < 18;
                if (!near)
                    outside += v;
                else
                    inside += v > 0;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 0);
    }
}

TEST_F(CloudMaps, MissingBaseMapFailsAndKeepsTheOldMap)
{
    std::vector<uint8_t> old = rawMap(3, 20, 10, std::vector<uint8_t>(200, 7));
    writeBytes(dataFile("Clouds1-20.map"), old.data(), old.size());
    EXPECT_EQ(generateCloudMap1(20, false), cloudSourceNotRead);
    EXPECT_EQ(lastStatus(), "Update failed");
    std::vector<uint8_t> wrongSize = rawMap(3, 8, 4, {});
    wrongSize.pop_back();  // the trailer no longer describes the file
    writeBytes(dataFile("Clouds1-0.map"), wrongSize.data(), wrongSize.size());
    EXPECT_EQ(generateCloudMap1(20, false), cloudSourceNotRead);
    EXPECT_EQ(cloudMap("Clouds1", 20), old);
    // With the transformation first, its failure is the result.
    EXPECT_EQ(generateCloudMap1(20, true), cloudSourceNotLoaded);
    EXPECT_EQ(cloudMap("Clouds1", 20), old);
}

class SatelliteCloudMaps : public CloudMaps {
protected:
    // A 16 x 8 grey photo with a bright last column, installed scrambled;
    // returns its decoded grey levels as the program sees them.
    std::vector<uint8_t> installPhoto(const std::string& path)
    {
        std::vector<uint8_t> grey(16 * 8);
        for (int32_t y = 0; y < 8; y++)
            for (int32_t x = 0; x < 16; x++)
                grey[y * 16 + x] = static_cast<uint8_t>(x == 15 ? 250 : 10 * x + 5 * y);
        std::vector<uint8_t> jpeg;
        EXPECT_EQ(encodeJpegGrey(grey.data(), 16, 8, 16, 100, jpeg), 0);
        KitImage image;
        EXPECT_EQ(kitAllocateImage(image, 16, 8, 24), 0);
        EXPECT_EQ(kitLoadJpegMemory(jpeg.data(), jpeg.size(), image), 0);
        std::vector<uint8_t> decoded(16 * 8);
        for (int32_t y = 0; y < 8; y++)
            for (int32_t x = 0; x < 16; x++)
                decoded[y * 16 + x] = static_cast<uint8_t>(kitPixelColor(image, x, y) & 0xFF);
        kitReleaseImage(image);
        scrambleBytes(jpeg.data(), jpeg.size());
        writeBytes(path, jpeg.data(), jpeg.size());
        return decoded;
    }
};

TEST_F(SatelliteCloudMaps, ResamplingBlendsTheLastColumnWithTheFirst)
{
    std::vector<uint8_t> photo = installPhoto(programFile("Clouds2.int"));
    ASSERT_EQ(generateCloudMap2(32), 0);  // s = 2
    std::vector<uint8_t> map = cloudMap("Clouds2", 32);
    ASSERT_EQ(map.size(), 32u * 16 + 12);
    EXPECT_EQ(trailerOf(map).width, 32);
    EXPECT_EQ(trailerOf(map).height, 16);
    auto at = [&](int32_t x, int32_t y) { return photo[y * 16 + x]; };
    for (int32_t i : {0, 6}) {
        // Even rows and columns fall on photo pixels.
        EXPECT_EQ(map[i * 32 + 4], at(2, i / 2));
        // Column 31 is halfway between the photo's last column and its first.
        int32_t expected = static_cast<int32_t>(at(15, i / 2) * 0.5 + at(0, i / 2) * 0.5);
        EXPECT_EQ(map[i * 32 + 31], expected) << "row " << i;
    }
    // The last row blends with the first row too (x + 1 and y + 1 both wrap).
    int32_t top = static_cast<int32_t>(at(15, 7) * 0.5 + at(0, 7) * 0.5);
    int32_t bottom = static_cast<int32_t>(at(15, 0) * 0.5 + at(0, 0) * 0.5);
    EXPECT_EQ(map[15 * 32 + 31], static_cast<int32_t>(top * 0.5 + bottom * 0.5));
    EXPECT_EQ(recordedStatus.front().text, "Generating cloud map 2 (1350.0 km)");
    EXPECT_EQ(lastStatus(), "Update complete");
    EXPECT_FALSE(fileExists(dataFile("Clouds2-32.tmp").c_str()));
}

TEST_F(SatelliteCloudMaps, NarrowMapRepeatsItsFirstByteInThePreview)
{
    installPhoto(programFile("Clouds2.int"));
    ASSERT_EQ(generateCloudMap2(200), 0);
    std::vector<uint8_t> map = cloudMap("Clouds2", 200), preview = cloudMap("Clouds2", 300);
    ASSERT_EQ(preview.size(), 45012u);
    EXPECT_EQ(trailerOf(preview).kind, 3);
    EXPECT_EQ(trailerOf(preview).width, 300);
    EXPECT_EQ(trailerOf(preview).height, 150);
    for (size_t k = 0; k < 45000; k++)
        ASSERT_EQ(preview[k], map[0]) << k;
}

TEST_F(SatelliteCloudMaps, PreviewStepsThroughAWideMap)
{
    installPhoto(programFile("Clouds2.int"));
    ASSERT_EQ(generateCloudMap2(640), 0);  // step 2
    std::vector<uint8_t> map = cloudMap("Clouds2", 640), preview = cloudMap("Clouds2", 300);
    ASSERT_EQ(preview.size(), 45012u);
    EXPECT_EQ(preview[149 * 300 + 299], map[299 * 2 + 149 * 2 * 640]);
    EXPECT_EQ(preview[10 * 300 + 20], map[20 * 2 + 10 * 2 * 640]);
}

TEST_F(SatelliteCloudMaps, DownloadedPhotoFirstThenTheInstalledOne)
{
    preferences.cloudDataMode = 1;
    std::vector<uint8_t> installed = installPhoto(programFile("Clouds2.int"));
    writeBytes(dataFile("Clouds2.net"), "garbage", 7);  // not a JPEG once unscrambled
    ASSERT_EQ(generateCloudMap2(16), 0);
    EXPECT_EQ(cloudMap("Clouds2", 16)[3], installed[3]);

    deleteFile(programFile("Clouds2.int").c_str());
    std::vector<uint8_t> old = cloudMap("Clouds2", 16);
    EXPECT_EQ(generateCloudMap2(16), cloudSourceNotRead);  // the last attempt's code
    EXPECT_EQ(lastStatus(), "Update failed");
    writeBytes(programFile("Clouds2.int"), "garbage", 7);
    EXPECT_EQ(generateCloudMap2(16), cloudPhotoNotDecoded);
    EXPECT_EQ(cloudMap("Clouds2", 16), old);
}

TEST(Scramble, TwiceGivesTheOriginalAndTheKeyDependsOnTheLength)
{
    std::vector<uint8_t> bytes(1000);
    for (size_t k = 0; k < bytes.size(); k++)
        bytes[k] = static_cast<uint8_t>(k * 7);
    std::vector<uint8_t> scrambled = bytes;
    scrambleBytes(scrambled.data(), scrambled.size());
    int32_t changed = 0;
    for (size_t k = 0; k < bytes.size(); k++)
        changed += scrambled[k] != bytes[k];
    EXPECT_GT(changed, 900);
    scrambleBytes(scrambled.data(), scrambled.size());
    EXPECT_EQ(scrambled, bytes);
    int32_t same = 0;
    for (uint32_t k = 0; k < 256; k++)
        same += scrambleKey(k, 1000) == scrambleKey(k, 1001);
    EXPECT_LT(same, 16);
}

}  // namespace

namespace {

// Cloud map 1 from a 48 x 24 base map of every kind of pixel (clear, thin,
// dense, dense between dense neighbours) at widths below, near and above the
// base width: the map and the cursor it leaves stay byte for byte the same.
TEST_F(CloudMaps, SplattedMapsAndTheirDrawsStayTheSame)
{
    std::vector<uint8_t> base(48 * 24);
    for (int32_t y = 0; y < 24; y++)
        for (int32_t x = 0; x < 48; x++) {
            bool clear = ((x * 37 + y * 91) ^ (x * y)) % 7 == 0;
            base[static_cast<size_t>(y) * 48 + x] = static_cast<uint8_t>(clear ? 0 : (x * 53 + y * 29) & 0xFF);
        }
    writeBaseMap(48, 24, base);
    struct Case {
        int32_t width;
        uint64_t sum;
        int32_t cursor;
    };
    const Case cases[] = {{30, 0xa08bea4edbaed537, 1331},
                          {50, 0x54596ea028830fb7, 1533},
                          {97, 0x6252ad724e494fef, 310},
                          {300, 0x78bacd7e16944191, 11}};
    for (const Case& c : cases) {
        setRandomCursor(321);
        ASSERT_EQ(generateCloudMap1At(c.width, false, 1781784000), 0);
        uint64_t sum = fnvChecksum(cloudMap("Clouds1", c.width));
        EXPECT_EQ(sum, c.sum) << c.width;
        EXPECT_EQ(currentRandomCursor(), c.cursor) << c.width;
    }
}

}  // namespace
