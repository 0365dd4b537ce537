// A few bytes that declare a large size (a PNG chunk, a GIF screen, a map
// container's dimensions) fail at once, with a few megabytes, instead of
// allocating or reserving what they claim.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/file_enumerator.h"
#include "mapdata/image_codec.h"
#include "mapdata/map_container.h"
#include "platform/file_ops.h"
#include "tests/data_folder_fixture.h"
#include "tests/folders_fixture.h"
#include "tests/process_memory.h"

namespace {

// A 540 x 540 grey PNG whose first chunk after the header is a text chunk
// that claims 2 GB: 41 bytes.
const std::vector<uint8_t> pngWithHugeTextChunk = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00,
                                                   0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x02, 0x1c, 0x00, 0x00,
                                                   0x02, 0x1c, 0x08, 0x00, 0x00, 0x00, 0x00, 0x98, 0x95, 0x28, 0xa0,
                                                   0x7f, 0xff, 0xff, 0xf0, 0x74, 0x45, 0x58, 0x74};
// A GIF of one pixel on a 32768 x 32768 screen (1 GiB at 8 bits): 35 bytes.
const std::vector<uint8_t> gifWithHugeScreen = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x00, 0x80, 0x00, 0x80, 0x80, 0x00,
                                                0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x2c, 0x00, 0x00, 0x00, 0x00,
                                                0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
// A map container whose header claims a 69120 x 34560 colour map (7.2 GB)
// and that holds no tile: 24 bytes.
const std::vector<uint8_t> containerWithHugeMap = {0, 0, 0, 0, 0,    0,    0,    0,    12,   0,    0,    0,
                                                   1, 0, 0, 0, 0x00, 0x0E, 0x01, 0x00, 0x00, 0x87, 0x00, 0x00};

constexpr uint64_t fewMegabytes = 32u << 20;

class LyingSizesTest : public FoldersTest {};

TEST_F(LyingSizesTest, FewBytesThatClaimMuchFailWithFewMegabytes)
{
    struct Case {
        const char* what;
        std::function<bool()> failsAsItShould;
    };
    const Case cases[] = {
        {"PNG tile with a 2 GB text chunk",
         [] {
             KitImage tile;
             bool failed = kitAllocateImage(tile, 540, 540, 8) == 0 &&
                           kitLoadPngMemory(pngWithHugeTextChunk.data(), pngWithHugeTextChunk.size(), tile) != 0;
             kitReleaseImage(tile);
             return failed;
         }},
        {"GIF picture with a 32768 x 32768 screen",
         [this] {
             std::string path = dataFile("screen.gif");
             writeBytes(path, gifWithHugeScreen.data(), gifWithHugeScreen.size());
             KitImage picture;
             bool failed = loadImageFile(path.c_str(), picture) != 0;
             kitReleaseImage(picture);
             return failed;
         }},
        {"container that claims a 69120 x 34560 map",
         [this] {
             writeBytes(programFile("Huge.lmd"), containerWithHugeMap.data(), containerWithHugeMap.size());
             return extractMap("Huge") == mapTileFailed && !fileExists(programFile("Huge.map").c_str());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProcessMemory before = processMemory();
        EXPECT_TRUE(c.failsAsItShould());
        EXPECT_LE(peakRiseSince(before), fewMegabytes);
    }
}

}  // namespace
