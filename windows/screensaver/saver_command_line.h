// The screen saver's command line as the system gives it: "/s" full screen,
// "/p <window>" a preview inside a given window, "/c" or "/c:<window>" the
// configuration, "/a <window>" the password change; "-" works as "/", letters
// in either case, and no option means the configuration. Platform-independent.
#pragma once
#include <cstdint>

enum class SaverCommand {
    configure,
    fullScreen,
    preview,
    changePassword,
};

struct SaverCommandLine {
    SaverCommand command;
    uint64_t window;  // the window handle that follows the option, 0 when none
};

// Reads the arguments after the program name.
SaverCommandLine parseSaverCommandLine(const char* arguments);
