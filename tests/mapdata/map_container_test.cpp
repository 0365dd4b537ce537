// Tests of map containers: unpacking into working maps and thumbnails, the
// codes of damaged containers, and map trailers.
#include "mapdata/map_container.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/file_enumerator.h"
#include "base/status_report.h"
#include "mapdata/image_encode.h"
#include "platform/file_ops.h"
#include "tests/data_folder_fixture.h"
#include "tests/folders_fixture.h"
#include "tests/other_process.h"
#include "tools/common/map_container_writer.h"

namespace {

// A 1080 x 540 picture of two tiles: the western one blue, the eastern one
// red, with a green band across the top rows of both.
std::vector<uint8_t> twoTileSurface()
{
    // Three bytes per pixel in blue, green, red order, rows from the top down without padding:
    // 1080 * 540 * 3 = 1749600 bytes.
    std::vector<uint8_t> pixels(1080 * 540 * 3);
    for (int y = 0; y < 540; y++)
        for (int x = 0; x < 1080; x++) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * 1080 + x) * 3];
            // The band covers only the top 60 rows, so a map whose rows come out upside down shows
            // blue or red where green is expected. The colour change at x = 540 lies on the tile
            // edge, so swapped tiles show as well.
            bool band = y < 60;
            p[0] = band ? 0 : (x < 540 ? 220 : 10);  // blue
            p[1] = band ? 200 : 10;                  // green
            p[2] = band ? 0 : (x < 540 ? 10 : 220);  // red
        }
    return pixels;
}

// One byte per pixel, the same in every row: five neighbouring columns share a value, and the last
// column gives 1079 / 5 = 215, which still fits a byte.
std::vector<uint8_t> densityRamp()
{
    std::vector<uint8_t> pixels(1080 * 540);
    for (int y = 0; y < 540; y++)
        for (int x = 0; x < 1080; x++)
            pixels[static_cast<size_t>(y) * 1080 + x] = static_cast<uint8_t>(x / 5);
    return pixels;
}

// Reads the last 12 bytes as kind, width and height. Fewer than 12 bytes leave all three at -1, so
// a missing or stunted file fails the caller's comparisons instead of being read out of bounds.
MapTrailer trailerOf(const std::vector<uint8_t>& bytes)
{
    MapTrailer t = {-1, -1, -1};
    if (bytes.size() >= 12)
        std::memcpy(&t, bytes.data() + bytes.size() - 12, 12);
    return t;
}

class MapContainerTest : public FoldersTest {
protected:
    // The writer gets a bare pointer, so the pixels must fit the kind: 3 bytes each for kind 1,
    // one byte for kind 2, at 1080 x 540. A failed ASSERT leaves only this helper; the calling
    // test goes on.
    void writeContainer(const char* name, int32_t kind, const std::vector<uint8_t>& pixels)
    {
        ASSERT_EQ(
            writeMapContainer(programFile(std::string(name) + ".lmd").c_str(), kind, pixels.data(), 1080, 540, 90), 0);
    }
    // Builds the container in memory so that a test can damage it before writing it. EXPECT is
    // used because ASSERT cannot stand in a function that returns a value.
    std::vector<uint8_t> containerBytes(int32_t kind, const std::vector<uint8_t>& pixels)
    {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(buildMapContainer(kind, pixels.data(), 1080, 540, 90, bytes), 0);
        return bytes;
    }
};

TEST_F(MapContainerTest, SurfaceContainerBecomesWorkingMapAndThumbnail)
{
    writeContainer("Test Map", 1, twoTileSurface());
    ASSERT_EQ(extractAllMaps(), 0);
    EXPECT_FALSE(fileExists(programFile("Test Map.lmd").c_str()));  // unpacked containers are deleted

    std::vector<uint8_t> map = readBytes(programFile("Test Map.map"));
    ASSERT_EQ(map.size(), 1080u * 540 * 3 + 12);
    MapTrailer t = trailerOf(map);
    EXPECT_EQ(t.kind, 1);
    EXPECT_EQ(t.width, 1080);
    EXPECT_EQ(t.height, 540);
    auto pixel = [&](int x, int y) { return &map[(static_cast<size_t>(y) * 1080 + x) * 3]; };
    // Top-down rows: the green band is at the top, west blue, east red.
    EXPECT_GT(pixel(300, 10)[1], 150);
    // Limits instead of exact values leave room for the loss of JPEG tiles; the stored blue and
    // red are 220 and 10.
    EXPECT_GT(pixel(300, 300)[0], 180);
    EXPECT_LT(pixel(300, 300)[2], 60);
    EXPECT_GT(pixel(800, 300)[2], 180);
    EXPECT_LT(pixel(800, 300)[0], 60);

    std::vector<uint8_t> thumbnail = readBytes(programFile("Test Map.min"));
    // Both sides shrink by the same factor, 1080 / 300 = 540 / 150 = 3.6. The pixel compared below
    // is (250, 100), which comes from map pixel (900, 360); it must match to the byte, since it is
    // taken from the unpacked map and not decoded anew.
    ASSERT_EQ(thumbnail.size(), 300u * 150 * 3 + 12);
    t = trailerOf(thumbnail);
    EXPECT_EQ(t.kind, 1);
    EXPECT_EQ(t.width, 300);
    EXPECT_EQ(t.height, 150);
    // Thumbnail pixel (x, y) is map pixel (trunc(x * 3.6), trunc(y * 3.6)).
    EXPECT_EQ(std::memcmp(&thumbnail[(100 * 300 + 250) * 3], pixel(900, 360), 3), 0);
}

TEST_F(MapContainerTest, CityLightsContainerKeepsDensitiesAsStored)
{
    writeContainer("Lights", 2, densityRamp());
    ASSERT_EQ(extractMap("Lights"), 0);
    // Kind 2 goes to file names built from the map width and not from the container's name
    // "Lights"; its thumbnail is a .map file too, not a .min.
    std::vector<uint8_t> map = readBytes(programFile("Urban-1080.map"));
    ASSERT_EQ(map.size(), 1080u * 540 + 12);
    EXPECT_EQ(trailerOf(map).kind, 2);
    EXPECT_EQ(map[200 * 1080 + 0], 0);
    EXPECT_EQ(map[200 * 1080 + 1079], 215);  // PNG tiles are lossless
    // The last row, at column 700: 700 / 5 = 140.
    EXPECT_EQ(map[539 * 1080 + 700], 140);
    std::vector<uint8_t> thumbnail = readBytes(programFile("Urban-300.map"));
    ASSERT_EQ(thumbnail.size(), 300u * 150 + 12);
    EXPECT_EQ(trailerOf(thumbnail).width, 300);
}

TEST_F(MapContainerTest, ExistingThumbnailIsKept)
{
    // The size is right but every byte is 7, so even the trailer is nonsense; the file must still
    // come through unchanged.
    std::vector<uint8_t> old(300 * 150 * 3 + 12, 7);
    writeBytes(programFile("Kept.min"), old.data(), old.size());
    writeContainer("Kept", 1, twoTileSurface());
    ASSERT_EQ(extractMap("Kept"), 0);
    EXPECT_EQ(readBytes(programFile("Kept.min")), old);
}

TEST_F(MapContainerTest, MissingTileStopsAndRemovesThePartialMap)
{
    std::vector<uint8_t> bytes = containerBytes(1, twoTileSurface());
    // Drop the last chunk (tile 2).
    uint32_t firstTile;
    // The 12-byte header chunk prefix and its 12 bytes of content come first; tile 1 follows at
    // 24, with its length at offset 8 of its own prefix. Cutting at 36 + length ends the file
    // exactly behind tile 1, so what remains is well formed and only tile 2 is absent.
    std::memcpy(&firstTile, &bytes[12 + 12 + 8], 4);
    bytes.resize(12 + 12 + 12 + firstTile);
    writeBytes(programFile("Broken.lmd"), bytes.data(), bytes.size());
    EXPECT_EQ(extractAllMaps(), mapTileFailed);
    EXPECT_FALSE(fileExists(programFile("Broken.map").c_str()));
    EXPECT_TRUE(fileExists(programFile("Broken.lmd").c_str()));  // tried again at the next start
}

// Damaged containers: each is refused with its code and leaves no working map.
TEST_F(MapContainerTest, DamagedContainersAreRefused)
{
    // Offsets used below: chunk type at 0, then kind at 12, width at 16 and height at 20. The
    // first tile's prefix starts at 24, with its format at 26 and its length at 32, and its image
    // bytes start at 36.
    std::vector<uint8_t> good = containerBytes(1, twoTileSurface());
    struct Damage {
        const char* what;
        void (*apply)(std::vector<uint8_t>&);
        int32_t code;
    };
    const Damage cases[] = {
        {"no header chunk", [](std::vector<uint8_t>& b) { b[0] = 9; }, mapNoHeader},
        {"width not twice the height",
         [](std::vector<uint8_t>& b) {
             // 1620 is 3 * 540, so the height of 540 stays valid and only the ratio is wrong.
             int32_t w = 1620;
             std::memcpy(&b[16], &w, 4);
         },
         mapNoHeader},
        {"height not a multiple of 540",
         [](std::vector<uint8_t>& b) {
             // Here the ratio holds, 1000 = 2 * 500, and only the multiple of 540 fails.
             int32_t w = 1000, h = 500;
             std::memcpy(&b[16], &w, 4);
             std::memcpy(&b[20], &h, 4);
         },
         mapNoHeader},
        {"unknown kind",
         [](std::vector<uint8_t>& b) {
             int32_t k = 5;
             std::memcpy(&b[12], &k, 4);
         },
         mapNoHeader},
        {"height whose double overflows",
         [](std::vector<uint8_t>& b) {
             // The height is 540 * 2000000, so it passes the multiple test. Its double,
             // 2160000000, less 2^32 is -2134967296, the width given: a check in wrapping 32-bit
             // arithmetic would find the ratio right.
             int32_t w = -2134967296, h = 1080000000;  // 2 * h wrapped around 32 bits
             std::memcpy(&b[16], &w, 4);
             std::memcpy(&b[20], &h, 4);
         },
         mapNoHeader},
        {"height of a fuzzed header that once overflowed",
         [](std::vector<uint8_t>& b) {
             // The height is 1124098560, again a multiple of 540, and its double is above the
             // largest int32_t, 2147483647.
             int32_t w = 0x5bff0000, h = 0x43006200;
             std::memcpy(&b[16], &w, 4);
             std::memcpy(&b[20], &h, 4);
         },
         mapNoHeader},
        {"tile length past the end",
         [](std::vector<uint8_t>& b) {
             // Just below 2^31: added to the data offset 36 it passes the int32_t range, so a
             // signed 32-bit end position would wrap and seem to lie inside the file.
             uint32_t huge = 0x7FFFFFF0;
             std::memcpy(&b[24 + 8], &huge, 4);
         },
         mapTileFailed},
        {"tile bytes damaged",
         [](std::vector<uint8_t>& b) {
             // Spares the tile's prefix and its first 200 image bytes, so the chunk still looks
             // whole and the fault shows only on decoding.
             for (size_t i = 24 + 12 + 200; i < 24 + 12 + 2000; i++)
                 b[i] = static_cast<uint8_t>(i * 7);
         },
         mapTileFailed},
        {"unknown tile format", [](std::vector<uint8_t>& b) { b[24 + 2] = 9; }, mapTileFailed},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }, mapTileFailed},
        {"header only", [](std::vector<uint8_t>& b) { b.resize(20); }, mapNoHeader},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        // A fresh copy for each case, so that damages do not add up.
        std::vector<uint8_t> bytes = good;
        d.apply(bytes);
        writeBytes(programFile("Damaged.lmd"), bytes.data(), bytes.size());
        EXPECT_EQ(extractMap("Damaged"), d.code);
        EXPECT_FALSE(fileExists(programFile("Damaged.map").c_str()));
    }
    EXPECT_EQ(extractMap("Absent"), mapContainerNotOpened);
}

TEST_F(MapContainerTest, TileOfTheWrongSizeIsRefused)
{
    // A container whose second tile is a 270 x 270 JPEG.
    std::vector<uint8_t> bytes = containerBytes(1, twoTileSurface());
    uint32_t firstTile;
    std::memcpy(&firstTile, &bytes[24 + 8], 4);
    bytes.resize(24 + 12 + firstTile);
    std::vector<uint8_t> small(270 * 270 * 3, 128), encoded;
    ASSERT_EQ(encodeJpegColor(small.data(), 270, 270, 270 * 3, 80, encoded), 0);
    // Chunk type 1, format 1 and tile number 2, low byte first; the length fills the last four
    // bytes. The chunk is valid in itself, so only the picture's size can be the reason for
    // refusal.
    uint8_t header[12] = {1, 0, 1, 0, 2, 0, 0, 0};
    uint32_t length = static_cast<uint32_t>(encoded.size());
    std::memcpy(header + 8, &length, 4);
    bytes.insert(bytes.end(), header, header + 12);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    writeBytes(programFile("Small.lmd"), bytes.data(), bytes.size());
    EXPECT_EQ(extractMap("Small"), mapTileFailed);
}

TEST_F(MapContainerTest, TrailerGivesKindAndSize)
{
    ViewSettings s = wallpaperDefaults();
    EXPECT_EQ(readMapTrailer(programFile("missing.map").c_str(), &s), -1);
    EXPECT_EQ(s.mapWidth, 4320);  // unchanged

    std::vector<uint8_t> map(1080 * 540 * 3 + 12, 0);
    MapTrailer t = {1, 1080, 540};
    std::memcpy(&map[map.size() - 12], &t, 12);
    writeBytes(programFile("Photographic (10 km).map"), map.data(), map.size());
    // Only the settings are passed, so the file written above must bear the name that the defaults
    // lead to. The result is the trailer's kind.
    EXPECT_EQ(readWorkingMapSize(s), 1);
    EXPECT_EQ(s.mapWidth, 1080);
    EXPECT_EQ(s.mapHeight, 540);

    // A trailer that does not describe its file counts as a missing map.
    map.resize(map.size() - 100);
    // The trailer is written again at the new end, so it is intact but promises 1749600 pixel
    // bytes where 1749500 are left.
    std::memcpy(&map[map.size() - 12], &t, 12);
    writeBytes(programFile("Short.map"), map.data(), map.size());
    EXPECT_EQ(readMapTrailer(programFile("Short.map").c_str(), nullptr), -1);
}

TEST_F(MapContainerTest, NothingToUnpack)
{
    EXPECT_EQ(extractAllMaps(), 0);
}

// Extraction must leave no .tmp file behind, whether it succeeds or fails. One match is enough,
// and the enumerator is ended even when nothing was found.
bool temporaryFilesIn(const std::string& folder)
{
    FileEnumerator files;
    bool any = beginFiles(files, "%s\\*.%s", folder.c_str(), "tmp");
    endFiles(files);
    return any;
}

// A smaller map extracted over a larger working map of the same name: the
// new map replaces the old one whole, to its last byte.
TEST_F(MapContainerTest, SmallerMapOverALargerOneLeavesNoOldBytes)
{
    // 4096 bytes longer than the new map. Left-over bytes would show in the size and also in the
    // trailer, which is read from the file's end.
    std::vector<uint8_t> larger(1080u * 540 * 3 + 12 + 4096, 0xEE);
    writeBytes(programFile("Earth.map"), larger.data(), larger.size());
    writeContainer("Earth", 1, twoTileSurface());
    ASSERT_EQ(extractMap("Earth"), 0);
    std::vector<uint8_t> map = readBytes(programFile("Earth.map"));
    ASSERT_EQ(map.size(), 1080u * 540 * 3 + 12);
    MapTrailer t = trailerOf(map);
    EXPECT_EQ(t.width, 1080);
    EXPECT_EQ(t.height, 540);
    EXPECT_FALSE(temporaryFilesIn(program.root()));
}

// A header that promises more tiles than the container holds fails before
// any space is reserved for the map (here 69120 x 34560 in 24 bytes: 7.2 GB).
TEST_F(MapContainerTest, ContainerPromisingMissingTilesFailsBeforeReservingSpace)
{
    // The header itself is valid: 69120 = 2 * 34560 and 34560 = 64 * 540. It calls for 128 * 64 =
    // 8192 tiles and none follows, hence the tile code and not mapNoHeader.
    const uint8_t lying[24] = {0, 0, 0, 0, 0,    0,    0,    0,    12,   0,    0,    0,
                               1, 0, 0, 0, 0x00, 0x0E, 0x01, 0x00, 0x00, 0x87, 0x00, 0x00};
    writeBytes(programFile("Lying.lmd"), lying, sizeof lying);
    EXPECT_EQ(extractMap("Lying"), mapTileFailed);
    EXPECT_FALSE(fileExists(programFile("Lying.map").c_str()));
    EXPECT_FALSE(temporaryFilesIn(program.root()));
    EXPECT_TRUE(fileExists(programFile("Lying.lmd").c_str()));
}

#ifndef _WIN32
// The status display is a plain function, so the path reaches it through this variable; an empty
// string means there is nothing to shorten.
std::string shrinkingContainer;
void shortenContainerAtFirstTile(const char*, int32_t progress)
{
    // Acts at the first progress above zero, when copying is under way. Clearing the path makes
    // later calls do nothing. The 100 bytes left hold the header and the first 64 image bytes of
    // tile 1.
    if (progress > 0 && !shrinkingContainer.empty()) {
        EXPECT_TRUE(shortenInAnotherProcess(shrinkingContainer, 100));
        shrinkingContainer.clear();
    }
}

// A container shortened by another process while its tiles are copied: the
// extraction ends with its own code instead of ending the process, writes no
// working map, leaves no temporary file and keeps the container.
TEST_F(MapContainerTest, ContainerShortenedDuringExtractionFailsCleanly)
{
    writeContainer("Shrinking", 1, twoTileSurface());
    shrinkingContainer = programFile("Shrinking.lmd");
    setStatusDisplay(shortenContainerAtFirstTile);
    int32_t code = extractMap("Shrinking");
    // Taken out before the checks, so that no later extraction calls it.
    setStatusDisplay(nullptr);
    EXPECT_EQ(code, mapContainerChanged);
    EXPECT_FALSE(fileExists(programFile("Shrinking.map").c_str()));
    EXPECT_FALSE(temporaryFilesIn(program.root()));
    EXPECT_TRUE(fileExists(programFile("Shrinking.lmd").c_str()));
}
#endif

}  // namespace
