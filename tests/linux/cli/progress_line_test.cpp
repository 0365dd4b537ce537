// The progress line: rewritten in place on a terminal, plain lines at each
// new text and quarter in a pipe.
#include "linux/cli/progress_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/linux/cli/command_run.h"

namespace {

// Feeds lists of text and percent to a progress line that writes into a temporary file, then
// compares everything written, carriage returns included. The terminal flag is set by hand, so one
// kind of stream serves for both forms of output.
struct Step {
    const char* text;
    int32_t percent;
};

std::string shownFor(bool terminal, const std::vector<Step>& steps)
{
    ProgressLine line;
    line.stream = std::tmpfile();
    line.terminal = terminal;
    // The line keeps its state between the steps, so their order decides what is shown.
    for (const Step& s : steps)
        showProgress(line, s.text, s.percent);
    endProgress(line);
    return readCaptured(line.stream);
}

TEST(ProgressLine, OneUpdatingLineOnATerminalAndPlainLinesInAPipe)
{
    const std::vector<Step> render = {{"Rendering", 0},  {"Rendering", 1},  {"Rendering", 1},
                                      {"Rendering", 30}, {"Rendering", 74}, {"Rendering", 100}};
    EXPECT_EQ(shownFor(true, render), "\rRendering\rRendering   1%\rRendering  30%\rRendering  74%\rRendering 100%\n");
    // In a pipe 1% adds no line, being in the same quarter as 0; 30, 74 and 100 each reach a new
    // one.
    EXPECT_EQ(shownFor(false, render), "Rendering\nRendering 30%\nRendering 74%\nRendering 100%\n");

    const std::vector<Step> download = {{"Downloading...", 0}, {"Downloading...", 60}, {"Download complete", 0}};
    EXPECT_EQ(shownFor(true, download), "\rDownloading...\rDownloading...  60%\n\rDownload complete\n");
    EXPECT_EQ(shownFor(false, download), "Downloading...\nDownloading... 60%\nDownload complete\n");
}

TEST(ProgressLine, AStreamThatIsAFileIsNoTerminal)
{
    FILE* file = std::tmpfile();
    EXPECT_FALSE(progressLineFor(file).terminal);
    std::fclose(file);
}

}  // namespace
