// The main program's command-line options.
#include <gtest/gtest.h>

#include "windows/core/command_line.h"

TEST(CommandLine, OptionsAsWrittenSetTheirFlags)
{
    struct Case {
        const char* text;
        bool minimize, startedWithWindows, quit;
    };
    const Case cases[] = {
        {"", false, false, false},
        {nullptr, false, false, false},
        {"-MINIMIZE", true, false, false},
        {"-minimize", true, false, false},
        {"  -StartWithWin", false, true, false},
        {"-QUIT", false, false, true},
        {"-QUIT-MINIMIZE", true, false, true},  // no blank needed between options
        {"-MINIMIZE -QUIT -STARTWITHWIN", true, true, true},
        {"-HELP -QUIT", false, false, false},  // an unknown option ends the parsing
        {"-QUIT x -MINIMIZE", false, false, true},
        {"QUIT", false, false, false},     // no "-": nothing
        {"-QUI", false, false, false},     // too short to match
        {"-QUITTER", false, false, true},  // the word matches; what follows is not an option
    };
    for (const Case& c : cases) {
        CommandLineFlags flags;
        parseCommandLine(c.text, flags);
        const char* shown = c.text ? c.text : "(none)";
        EXPECT_EQ(flags.minimize, c.minimize) << shown;
        EXPECT_EQ(flags.startedWithWindows, c.startedWithWindows) << shown;
        EXPECT_EQ(flags.quitRequested, c.quit) << shown;
    }
}
