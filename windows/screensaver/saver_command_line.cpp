// The screen saver's command line. Platform-independent; see
// windows/screensaver/saver_command_line.h.
#include "windows/screensaver/saver_command_line.h"

namespace {

// Quotation marks count as blanks here, so an option wrapped in quotes is still found; the
// terminating zero ends the loop.
const char* skipBlanks(const char* c)
{
    while (*c == ' ' || *c == '\t' || *c == '"')
        ++c;
    return c;
}

// The window number after an option: blanks or a colon, then decimal digits.
uint64_t windowNumber(const char* c)
{
    if (*c == ':')
        ++c;
    c = skipBlanks(c);
    uint64_t value = 0;
    for (; *c >= '0' && *c <= '9'; ++c) {
        // This limit leaves room for one more digit, so the next step cannot wrap. A longer number
        // gives 0, the same as no number.
        if (value > (UINT64_MAX - 9) / 10)
            return 0;
        value = value * 10 + static_cast<uint64_t>(*c - '0');
    }
    return value;
}

}  // namespace

SaverCommandLine parseSaverCommandLine(const char* arguments)
{
    SaverCommandLine line = {SaverCommand::configure, 0};
    if (!arguments)
        return line;
    const char* c = skipBlanks(arguments);
    if (*c != '/' && *c != '-')
        return line;
    // A lone "/" turns its terminating zero into a blank here and reaches the default case.
    char letter = c[1] | 0x20;  // lower case
    // Stays on the terminating zero after a lone "/" instead of stepping past it.
    const char* rest = c[1] ? c + 2 : c + 1;
    switch (letter) {
    case 's':
        line.command = SaverCommand::fullScreen;
        break;
    case 'p':
    case 'l':
        line.command = SaverCommand::preview;
        line.window = windowNumber(rest);
        break;
    case 'a':
        line.command = SaverCommand::changePassword;
        line.window = windowNumber(rest);
        break;
    case 'c':
        line.window = windowNumber(rest);
        break;
    default:
        break;
    }
    return line;
}
