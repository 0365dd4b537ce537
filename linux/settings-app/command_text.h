// The window shows the command line's own messages (the same checks, the
// same words), without the "lumaterra settings: " they start with on a
// terminal and without the line end. Linux only.
#pragma once
#include <string>

// text: what the command code wrote into its message stream (may be null).
inline std::string settingsCommandMessage(const char* text)
{
    std::string message = text ? text : "";
    const char prefix[] = "lumaterra settings: ";
    if (message.rfind(prefix, 0) == 0)
        message.erase(0, sizeof prefix - 1);
    while (!message.empty() && message.back() == '\n')
        message.pop_back();
    return message;
}
