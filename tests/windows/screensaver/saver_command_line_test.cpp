// Tests of the screen saver's command line as the system and the display
// settings give it.
#include "windows/screensaver/saver_command_line.h"

#include <gtest/gtest.h>

namespace {

// Checks the command and window number that parseSaverCommandLine returns against a table of
// argument strings. The rows cover both switch characters, either letter case, a space or a colon
// before the number, and text that names no command. A null pointer is tried on its own and must
// give the same command as an empty string.
struct LineCase {
    const char* arguments;
    SaverCommand command;
    uint64_t window;
};

class SaverArguments : public testing::TestWithParam<LineCase> {};

TEST_P(SaverArguments, GiveTheCommandAndItsWindow)
{
    const LineCase& c = GetParam();
    SaverCommandLine line = parseSaverCommandLine(c.arguments);
    EXPECT_EQ(line.command, c.command) << c.arguments;
    EXPECT_EQ(line.window, c.window) << c.arguments;
}

// A missing number gives window 0, and so does one that does not fit: the last row has more digits
// than the 20 of the largest uint64_t.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaverArguments,
    testing::Values(LineCase{"/s", SaverCommand::fullScreen, 0}, LineCase{"-S", SaverCommand::fullScreen, 0},
                    LineCase{"  /s  ", SaverCommand::fullScreen, 0}, LineCase{"/p 1234", SaverCommand::preview, 1234},
                    LineCase{"/P:65570", SaverCommand::preview, 65570}, LineCase{"/l 77", SaverCommand::preview, 77},
                    LineCase{"/p", SaverCommand::preview, 0}, LineCase{"/c", SaverCommand::configure, 0},
                    LineCase{"/c:4242", SaverCommand::configure, 4242},
                    LineCase{"/a 99", SaverCommand::changePassword, 99}, LineCase{"", SaverCommand::configure, 0},
                    LineCase{"x", SaverCommand::configure, 0}, LineCase{"/", SaverCommand::configure, 0},
                    LineCase{"/p 99999999999999999999999", SaverCommand::preview, 0}));

TEST(SaverArguments, NoArgumentsMeanTheConfiguration)
{
    EXPECT_EQ(parseSaverCommandLine(nullptr).command, SaverCommand::configure);
}

}  // namespace
