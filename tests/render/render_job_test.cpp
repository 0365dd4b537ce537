// Tests of the render job: the picture file it writes, its codes, the
// output it leaves alone on failure or cancellation, and its progress.
#include "render/render_job.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <vector>

#include "astro/solar_position.h"
#include "base/file_enumerator.h"
#include "mapdata/map_container.h"
#include "platform/file_ops.h"
#include "render/image_render.h"
#include "render/view_setup.h"
#include "tests/data_folder_fixture.h"
#include "tests/folders_fixture.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

std::vector<int32_t> progressSeen;
void recordProgress(int32_t percent)
{
    progressSeen.push_back(percent);
}

class RenderJobTest : public FoldersTest {
protected:
    void SetUp() override
    {
        FoldersTest::SetUp();
        writeMap("Test.map", 1080, 540);
        writeMap("Test.min", 300, 150);
        progressSeen.clear();
        setRenderProgressDisplay(recordProgress);
    }
    void TearDown() override
    {
        setRenderProgressDisplay(nullptr);
        FoldersTest::TearDown();
    }

    // A surface map of one colour (blue 40, green 120, red 200).
    void writeMap(const char* name, int32_t width, int32_t height)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 3 + 12);
        for (size_t i = 0; i + 12 < bytes.size(); i += 3) {
            bytes[i] = 40;
            bytes[i + 1] = 120;
            bytes[i + 2] = 200;
        }
        MapTrailer trailer = {1, width, height};
        std::memcpy(&bytes[bytes.size() - 12], &trailer, 12);
        writeBytes(programFile(name), bytes.data(), bytes.size());
    }

    // The wallpaper defaults on the test map, prepared for a small picture.
    ViewSettings prepared(int32_t width, int32_t height)
    {
        ViewSettings s = wallpaperDefaults();
        std::strcpy(s.mapName, "Test");
        s.cloudsEnabled = 0;
        EXPECT_EQ(prepareImageRender(s, width, height, preferenceDefaults(), 1781784000), 0);  // 2026-06-18 12:00 UTC
        return s;
    }

    std::string output() const { return dataFile("picture.bmp"); }
    void writeOldOutput() { writeBytes(output(), "old picture", 11); }
};

TEST_F(RenderJobTest, WritesABottomUpBitmapLitWhereTheSunIs)
{
    ViewSettings s = prepared(216, 108);
    ASSERT_EQ(renderView(output().c_str(), s, nullptr), 0);
    std::vector<uint8_t> bmp = readBytes(output());
    uint32_t stride = (216 * 3 + 3) / 4 * 4;
    ASSERT_EQ(bmp.size(), 54u + stride * 108);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');

    // The map fills the picture (216 x 108 is 2:1); the Sun stands near 0 E, 23 N.
    SubsolarPoint sun = solarPosition(s.renderTime);
    auto pixelAt = [&](double lonDegrees, double latDegrees) {
        int x = static_cast<int>((lonDegrees + 180) / 360 * 216);
        int y = static_cast<int>((90 - latDegrees) / 180 * 108);
        return &bmp[54 + (107 - y) * stride + 3 * x];  // rows bottom-up
    };
    const uint8_t* day = pixelAt(sun.longitude / degreesToRadians, sun.latitude / degreesToRadians);
    const uint8_t* night = pixelAt(sun.longitude / degreesToRadians + 180, -sun.latitude / degreesToRadians);
    EXPECT_GT(day[2], 150);  // red of the surface colour, in daylight
    EXPECT_GT(day[2], day[0]);
    EXPECT_LT(night[2], day[2] / 2);  // the night side is dark
    EXPECT_FALSE(fileExists((output() + ".tmp").c_str()));
}

// The file holds the picture the same render makes in memory, whether its
// rows were written band by band as they were finished or after the
// smoothing pass and the labels had gone over them.
TEST_F(RenderJobTest, TheFileHoldsThePictureMadeInMemory)
{
    struct Case {
        const char* name;
        bool smoothing, labels;
        int32_t threads;
    };
    for (const Case& c : {Case{"rows as finished", false, false, 0}, Case{"one thread", false, false, 1},
                          Case{"smoothed", true, false, 0}, Case{"labelled", false, true, 0}}) {
        ViewSettings s = prepared(1000, 900);  // 2.7 MB of rows
        s.antiAliasingEnabled = c.smoothing;
        s.citiesEnabled = c.labels;
        if (c.labels)
            s.cityCount = 1;
        RenderInputs inputs = renderInputsNow();
        inputs.threads = c.threads;
        std::vector<uint8_t> inMemory;
        bool cancelled = true;
        ASSERT_EQ(renderViewInMemory(s, inputs, nullptr, inMemory, &cancelled), 0) << c.name;
        ASSERT_FALSE(cancelled);
        ASSERT_EQ(renderViewWith(output().c_str(), s, inputs, nullptr), 0) << c.name;
        EXPECT_TRUE(readBytes(output()) == inMemory) << c.name;
    }
}

#ifndef _WIN32
// The file-size limit makes the band writes fail part way, as a full disk
// does, on whichever thread writes: the render fails and the old picture stays.
TEST_F(RenderJobTest, AFileCutShortKeepsTheOldPicture)
{
    ViewSettings s = prepared(1000, 900);  // 2.7 MB of rows
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    for (int32_t threads : {1, 3, 0}) {
        writeOldOutput();
        RenderInputs inputs = renderInputsNow();
        inputs.threads = threads;
        struct rlimit small = saved;
        small.rlim_cur = 300000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        int32_t result = renderViewWith(output().c_str(), s, inputs, nullptr);
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(result, renderTempNotCreated) << threads << " threads";
        EXPECT_EQ(readBytes(output()).size(), 11u) << threads << " threads";
        FileEnumerator files;
        EXPECT_FALSE(beginFiles(files, "%s\\*.%s", dataFolder, "tmp")) << threads << " threads";
    }
    std::signal(SIGXFSZ, oldHandler);
}
#endif

TEST_F(RenderJobTest, MissingWorkingMapKeepsTheOldPicture)
{
    ViewSettings s = prepared(64, 32);
    std::strcpy(s.mapName, "Absent");
    writeOldOutput();
    EXPECT_EQ(renderView(output().c_str(), s, nullptr), renderSurfaceMapNotOpened);
    EXPECT_EQ(readBytes(output()).size(), 11u);
    EXPECT_EQ(prepareImageRender(s, 64, 32, preferenceDefaults(), 0), imageMapMissing);
}

TEST_F(RenderJobTest, WorkingMapSmallerThanItsRecordIsNotSampled)
{
    ViewSettings s = prepared(64, 32);
    s.mapWidth = 4320;  // the record claims more pixels than the file holds
    s.mapHeight = 2160;
    writeOldOutput();
    EXPECT_EQ(renderView(output().c_str(), s, nullptr), renderSurfaceMapNotOpened);
    EXPECT_EQ(readBytes(output()).size(), 11u);
}

TEST_F(RenderJobTest, CancelledRenderLeavesNoPictureAndNoTemporaryFile)
{
    ViewSettings s = prepared(64, 32);
    writeOldOutput();
    std::atomic<uint8_t> cancel{1};
    EXPECT_EQ(renderView(output().c_str(), s, &cancel), 0);
    EXPECT_EQ(readBytes(output()).size(), 11u);
    FileEnumerator files;
    EXPECT_FALSE(beginFiles(files, "%s\\*.%s", dataFolder, "tmp"));
}

TEST_F(RenderJobTest, ZeroSizePictureIsJustTheHeaders)
{
    ViewSettings s = prepared(64, 32);
    s.outputWidth = 0;
    s.outputHeight = 0;
    ASSERT_EQ(renderView(output().c_str(), s, nullptr), 0);
    EXPECT_EQ(readBytes(output()).size(), 54u);
}

TEST_F(RenderJobTest, ProgressRunsOverTheRowsAndEndsAtHundred)
{
    ViewSettings s = prepared(64, 32);
    ASSERT_EQ(renderView(output().c_str(), s, nullptr), 0);
    ASSERT_FALSE(progressSeen.empty());
    EXPECT_EQ(progressSeen.front(), 0);
    EXPECT_EQ(progressSeen.back(), 100);
    EXPECT_GE(progressSeen[progressSeen.size() - 2], 90);  // the last row

    // With the smoothing pass the rows are the first half.
    progressSeen.clear();
    s.antiAliasingEnabled = 1;
    ASSERT_EQ(renderView(output().c_str(), s, nullptr), 0);
    EXPECT_EQ(progressSeen[31], 31 * 100 / 64);

    // Anti-aliasing without smoothing runs no pass: the rows go to 100.
    progressSeen.clear();
    s.smoothingEnabled = 0;
    ASSERT_EQ(renderView(output().c_str(), s, nullptr), 0);
    EXPECT_EQ(progressSeen[31], 31 * 100 / 32);
}

TEST_F(RenderJobTest, ThumbnailRenderReadsTheSmallMapWithoutRowProgress)
{
    ViewSettings s = previewTemplate();
    std::strcpy(s.mapName, "Test");
    s.mapWidth = 300;
    s.mapHeight = 150;
    s.outputWidth = 120;
    s.outputHeight = 80;
    fitOutputToMap(s);
    fillRenderTimeFrom(s, preferenceDefaults(), 1781784000);
    prepareView(s);
    ASSERT_EQ(renderView(output().c_str(), s, nullptr), 0);
    EXPECT_EQ(progressSeen, std::vector<int32_t>{100});
    EXPECT_EQ(readBytes(output()).size(), 54u + 360 * 60);

    deleteFile(programFile("Test.min").c_str());
    EXPECT_EQ(renderView(output().c_str(), s, nullptr), renderSurfaceMapNotOpened);
}

TEST_F(RenderJobTest, RandomScreenAreaStaysInsideThePicture)
{
    ViewSettings s = wallpaperDefaults();
    s.randomizeAreaPosition = 1;
    s.randomizeAreaSize = 1;
    for (int i = 0; i < 200; i++) {
        ViewSettings copy = s;
        randomizeScreenArea(copy);
        EXPECT_GE(copy.screenArea[0], 0.0);
        EXPECT_GE(copy.screenArea[1], 0.0);
        EXPECT_LE(copy.screenArea[2], 1.0 + 1e-12);
        EXPECT_LE(copy.screenArea[3], 1.0 + 1e-12);
        EXPECT_GT(copy.screenArea[2] - copy.screenArea[0], 0.09);
    }
    // Size only, from a 0.5 x 0.25 area: the ratio stays 2 and the centre stays.
    s.randomizeAreaPosition = 0;
    s.screenArea[0] = 0.25;
    s.screenArea[1] = 0.25;
    s.screenArea[2] = 0.75;
    s.screenArea[3] = 0.5;
    randomizeScreenArea(s);
    EXPECT_NEAR((s.screenArea[2] - s.screenArea[0]) / (s.screenArea[3] - s.screenArea[1]), 2.0, 1e-9);
    EXPECT_NEAR((s.screenArea[0] + s.screenArea[2]) / 2, 0.5, 1e-9);
}

}  // namespace

namespace {

class RenderOutcomeTest : public RenderJobTest {
protected:
    // Quick retries, so that a picture that cannot be put in place fails at once.
    RenderInputs quickInputs() const
    {
        RenderInputs inputs = renderInputsNow();
        inputs.placeRetries = CopyRetries{1, 1};
        return inputs;
    }
    static bool temporaryFilesIn(const std::string& folder)
    {
        FileEnumerator files;
        bool any = beginFiles(files, "%s\\*.%s", folder.c_str(), "tmp");
        endFiles(files);
        return any;
    }
};

// A folder in the way of the output: the render fails with its own code,
// the folder stays and no temporary file is left.
TEST_F(RenderOutcomeTest, PictureThatCannotBePutInPlaceIsAFailure)
{
    ViewSettings s = prepared(64, 32);
    std::filesystem::create_directory(output());
    EXPECT_EQ(renderViewWith(output().c_str(), s, quickInputs(), nullptr), renderPictureNotPlaced);
    EXPECT_TRUE(std::filesystem::is_directory(output()));
    EXPECT_FALSE(temporaryFilesIn(data.root()));
}

// Without the rest of the background the colour still lies around the
// globe (and colours its rim); no stars are drawn on it.
TEST_F(RenderOutcomeTest, BackgroundColourWithoutBackground)
{
    ViewSettings s = screenSaverDefaults();
    std::strcpy(s.mapName, "Test");
    s.cloudsEnabled = 0;
    s.backgroundEnabled = 0;
    s.starsEnabled = 1;
    s.starsDensity = 100;
    s.starsBrightness = 100;
    s.backgroundColor = makeColor(10, 20, 30);
    ASSERT_EQ(prepareImageRender(s, 120, 60, preferenceDefaults(), 1781784000), 0);
    ASSERT_EQ(renderViewWith(output().c_str(), s, quickInputs(), nullptr), 0);
    std::vector<uint8_t> bmp = readBytes(output());
    uint32_t stride = (120 * 3 + 3) / 4 * 4;
    int corners = 0;
    for (int row : {0, 59})
        for (int column : {0, 119}) {
            const uint8_t* p = &bmp[54 + row * stride + 3 * column];
            EXPECT_EQ(p[0], 30);  // blue
            EXPECT_EQ(p[1], 20);
            EXPECT_EQ(p[2], 10);
            corners++;
        }
    EXPECT_EQ(corners, 4);
    int skyPixels = 0;
    for (int row = 0; row < 60; row++)
        for (int column = 0; column < 10; column++) {
            const uint8_t* p = &bmp[54 + row * stride + 3 * column];
            skyPixels += p[0] == 30 && p[1] == 20 && p[2] == 10;
        }
    EXPECT_EQ(skyPixels, 600);  // a starless strip left of the disc
}

}  // namespace
