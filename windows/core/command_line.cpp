// Parsing the main program's command line (windows/core/command_line.h).
// Platform-independent.
#include "windows/core/command_line.h"

#include <cctype>
#include <cstring>

namespace {

// Only the text is turned into capitals, so `word` has to be in capitals already. The caller makes
// sure that the text still has `length` characters.
bool startsWithIgnoringCase(const char* text, const char* word, size_t length)
{
    for (size_t i = 0; i < length; i++)
        if (std::toupper(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    return true;
}

}  // namespace

// Flags are set here but never cleared, and an option needs no blank after it: "-quit-MINIMIZE x"
// sets two flags and stops at the x, while "-QUITX" sets quitRequested and stops at the X.
void parseCommandLine(const char* text, CommandLineFlags& flags)
{
    struct Option {
        const char* word;
        bool CommandLineFlags::*flag;
    };
    static const Option options[] = {
        {"MINIMIZE", &CommandLineFlags::minimize},
        {"STARTWITHWIN", &CommandLineFlags::startedWithWindows},
        {"QUIT", &CommandLineFlags::quitRequested},
    };
    // A null text is read as an empty one.
    const char* p = text ? text : "";
    for (;;) {
        while (*p == ' ' || *p == '\t')
            p++;
        if (*p != '-')
            return;
        p++;
        size_t remaining = std::strlen(p);
        const Option* found = nullptr;
        for (const Option& o : options) {
            size_t length = std::strlen(o.word);
            if (remaining >= length && startsWithIgnoringCase(p, o.word, length)) {
                found = &o;
                break;
            }
        }
        if (!found)
            return;
        flags.*(found->flag) = true;
        p += std::strlen(found->word);
    }
}
