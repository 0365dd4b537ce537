// "lumaterra render" with several outputs: one render, the same pixels in
// every format asked for, and nothing of the render left beside them; and a
// failure told in one line that names the file at fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "linux/cli/arguments.h"
#include "linux/desktop/spawn.h"
#include "tests/clouds/cloud_test_support.h"
#include "tests/linux/cli/command_run.h"

namespace {

std::string pixelsOf(const std::string& path)
{
    std::string rgb;
    runProgram({"convert", path, "-depth", "8", "rgb:-"}, &rgb);
    return rgb;
}

using RenderOutputs = FoldersTest;

TEST_F(RenderOutputs, SeveralOutputsGetTheSamePictureInTheirFormats)
{
    // A 36 x 18 map, red in the west, blue in the east: a flip would show.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 18; y++)
        for (int x = 0; x < 36; x++)
            pixels.insert(pixels.end(),
                          {static_cast<uint8_t>(x < 18 ? 0 : 200), 60, static_cast<uint8_t>(x < 18 ? 200 : 0)});
    std::vector<uint8_t> world = rawMap(1, 36, 18, pixels);
    writeBytes(programFile("Halves.map"), world.data(), world.size());
    std::string bmp = dataFile("out.bmp"), png = dataFile("out.png"), jpg = dataFile("out.JPG");
    CommandRun r =
        runCommand(runRenderCommand, {"--defaults", "wallpaper", "--set", "mapName=Halves", "--size", "72x36", "--time",
                                      "2026-06-21T12:00:00Z", "--output", png, "--output", bmp, "--output", jpg,
                                      "--program-folder", program.root(), "--data-folder", data.root()});
    ASSERT_EQ(r.status, exitSuccess) << r.err;
    EXPECT_EQ(r.out, png + "\n" + bmp + "\n" + jpg + "\n");
    std::string fromBmp = pixelsOf(bmp);
    ASSERT_EQ(fromBmp.size(), 72u * 36 * 3);
    EXPECT_TRUE(pixelsOf(png) == fromBmp);
    std::string fromJpeg = pixelsOf(jpg);
    ASSERT_EQ(fromJpeg.size(), fromBmp.size());
    EXPECT_EQ(readBytes(jpg)[0], 0xFF);  // a JPEG, not a bitmap under another name
    EXPECT_FALSE(fileExists((png + ".render.bmp").c_str()));
}

struct RenderFailureCase {
    const char* mapBytes;  // the working map's content; null: no map
    const char* output;    // under the data folder
    const char* words;     // what the message says
    const char* named;     // the file it names, under the program (p) or data (d) folder
};

TEST_F(RenderOutputs, AFailureIsOneLineNamingTheFileAtFault)
{
    const RenderFailureCase cases[] = {
        {nullptr, "out.png", "is missing (run lumaterra extract", "p:Grey.map"},
        {"not a map", "out.png", "is damaged", "p:Grey.map"},
        {"", "no/such/folder/out.bmp", "cannot be created", "d:no/such/folder/out.bmp"},
        {"", "no/such/folder/out.png", "cannot be created", "d:no/such/folder/out.png"},
    };
    std::vector<uint8_t> grey = rawMap(1, 36, 18, std::vector<uint8_t>(36 * 18 * 3, 128));
    for (const RenderFailureCase& c : cases) {
        SCOPED_TRACE(c.words);
        deleteFile(programFile("Grey.map").c_str());
        if (c.mapBytes && *c.mapBytes)
            writeBytes(programFile("Grey.map"), c.mapBytes, std::strlen(c.mapBytes));
        else if (c.mapBytes)
            writeBytes(programFile("Grey.map"), grey.data(), grey.size());
        CommandRun r =
            runCommand(runRenderCommand, {"--set", "mapName=Grey", "--size", "72x36", "--output", dataFile(c.output),
                                          "--program-folder", program.root(), "--data-folder", data.root()});
        EXPECT_EQ(r.status, exitFailure);
        EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
        std::string named = (c.named[0] == 'p' ? programFile(c.named + 2) : dataFile(c.named + 2));
        EXPECT_NE(r.err.find(named), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
