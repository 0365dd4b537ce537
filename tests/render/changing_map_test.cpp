// A map that another program changes while a render reads it: the render
// ends with its own code, the old picture stays, no temporary file is left,
// and the next render reads the map as it is then.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/file_enumerator.h"
#include "mapdata/map_container.h"
#include "platform/file_ops.h"
#include "render/image_render.h"
#include "render/render_job.h"
#include "tests/data_folder_fixture.h"
#include "tests/folders_fixture.h"
#include "tests/other_process.h"

namespace {

// Runs once, at the render's first progress report (rows are being shaded).
std::function<void()> atFirstProgress;
void onProgress(int32_t)
{
    if (atFirstProgress) {
        auto change = atFirstProgress;
        atFirstProgress = nullptr;
        change();
    }
}

class ChangingMapTest : public FoldersTest {
protected:
    void SetUp() override
    {
        FoldersTest::SetUp();
        writeMap();
        setRenderProgressDisplay(onProgress);
    }
    void TearDown() override
    {
        setRenderProgressDisplay(nullptr);
        atFirstProgress = nullptr;
        FoldersTest::TearDown();
    }

    std::string mapPath() const { return programFile("Test.map"); }
    void writeMap()
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(mapWidth) * mapHeight * 3 + 12, 150);
        MapTrailer trailer = {mapKindSurface, mapWidth, mapHeight};
        std::memcpy(&bytes[bytes.size() - 12], &trailer, 12);
        writeBytes(mapPath(), bytes.data(), bytes.size());
    }
    // A map view on one thread, so that most rows are still to be read when
    // the first progress is reported.
    int32_t render()
    {
        ViewSettings s = wallpaperDefaults();
        std::strcpy(s.mapName, "Test");
        s.cloudsEnabled = 0;
        s.projection = projectionMap;
        EXPECT_EQ(prepareImageRender(s, 864, 432, preferenceDefaults(), 1781784000), 0);
        RenderInputs inputs = renderInputsNow();
        inputs.threads = 1;
        return renderViewWith(picture().c_str(), s, inputs, nullptr);
    }
    std::string picture() const { return dataFile("picture.bmp"); }
    bool temporaryFileLeft() const
    {
        FileEnumerator files;
        bool any = beginFiles(files, "%s\\*.%s", data.root().c_str(), "tmp");
        endFiles(files);
        return any;
    }
    void expectOldPictureKept()
    {
        std::vector<uint8_t> kept = readBytes(picture());
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "old picture");
        EXPECT_FALSE(temporaryFileLeft());
    }

    static constexpr int32_t mapWidth = 1080, mapHeight = 540;
};

// Written again by another program while the render reads it (here: grown,
// which Windows allows a mapped file too).
TEST_F(ChangingMapTest, MapWrittenDuringTheRenderEndsItWithAnError)
{
    writeBytes(picture(), "old picture", 11);
    atFirstProgress = [&] {
        FILE* appender = std::fopen(mapPath().c_str(), "ab");
        ASSERT_NE(appender, nullptr);
        std::fputs("appended", appender);
        std::fclose(appender);
    };
    EXPECT_EQ(render(), renderSurfaceMapChanged);
    expectOldPictureKept();

    writeMap();
    EXPECT_EQ(render(), 0);
    EXPECT_EQ(readBytes(picture()).size(), 54u + 864 * 3 * 432);
}

#ifndef _WIN32
// Shortened by another process while the render reads it: without the guard
// the next row read past the new end would end the process.
TEST_F(ChangingMapTest, MapShortenedDuringTheRenderEndsItWithAnError)
{
    writeBytes(picture(), "old picture", 11);
    atFirstProgress = [&] { ASSERT_TRUE(shortenInAnotherProcess(mapPath(), 4096)); };
    EXPECT_EQ(render(), renderSurfaceMapChanged);
    expectOldPictureKept();

    writeMap();
    EXPECT_EQ(render(), 0);
    EXPECT_EQ(readBytes(picture()).size(), 54u + 864 * 3 * 432);
}
#endif

}  // namespace
