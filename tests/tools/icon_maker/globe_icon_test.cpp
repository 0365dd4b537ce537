// The program's icons: the progress frames fill clockwise from twelve
// o'clock, and the icon file holds both sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/icon_maker/globe_icon.h"

namespace {

// Pixels brighter in blue than the night colours: the lit part.
int litPixels(const std::vector<uint8_t>& pixels)
{
    int count = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        if (pixels[i + 3] == 255 && (pixels[i] > 120 || pixels[i + 1] > 120))
            count++;
    return count;
}

bool isLitAt(const std::vector<uint8_t>& pixels, int size, int x, int y)
{
    const uint8_t* p = &pixels[(y * size + x) * 4];
    return p[0] > 120 || p[1] > 120;
}

uint32_t little(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; i++)
        v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return v;
}

}  // namespace

TEST(GlobeIcon, FramesFillClockwise)
{
    int previous = 0;
    for (int frame = 0; frame < 12; frame++) {
        int lit = litPixels(drawGlobeIcon(32, frame));
        EXPECT_GT(lit, previous) << "frame " << frame;
        previous = lit;
    }
    // A quarter: the upper right is lit, the lower left is not.
    std::vector<uint8_t> quarter = drawGlobeIcon(32, 2);
    EXPECT_TRUE(isLitAt(quarter, 32, 24, 8));
    EXPECT_FALSE(isLitAt(quarter, 32, 8, 24));
    EXPECT_FALSE(isLitAt(quarter, 32, 24, 24));
    // Outside the disc the icon is transparent.
    EXPECT_EQ(quarter[3], 0);
}

TEST(GlobeIcon, ProgramIconIsHalfLit)
{
    std::vector<uint8_t> icon = drawGlobeIcon(32, -1);
    EXPECT_TRUE(isLitAt(icon, 32, 6, 16));
    EXPECT_FALSE(isLitAt(icon, 32, 26, 16));
}

TEST(GlobeIcon, FileHoldsBothSizes)
{
    std::vector<uint8_t> file = globeIconFile(5);
    ASSERT_GE(file.size(), 38u);
    EXPECT_EQ(little(file, 2, 2), 1u);  // an icon
    EXPECT_EQ(little(file, 4, 2), 2u);  // two images
    for (int i = 0; i < 2; i++) {
        size_t entry = 6 + 16 * i;
        uint32_t size = file[entry];
        uint32_t bytes = little(file, entry + 8, 4), offset = little(file, entry + 12, 4);
        EXPECT_EQ(size, i == 0 ? 16u : 32u);
        ASSERT_LE(offset + bytes, file.size());
        EXPECT_EQ(little(file, offset + 4, 4), size);       // width
        EXPECT_EQ(little(file, offset + 8, 4), size * 2);   // height with the mask
        EXPECT_EQ(bytes, 40 + size * size * 4 + size * 4);  // header, colours, mask rows of 4 bytes
    }
}
