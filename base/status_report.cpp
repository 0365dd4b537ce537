// The status report (base/status_report.h). The text is copied under a
// lock so that a reader never sees half of one text and half of another;
// the display is called after the lock is let go, because on Windows it
// waits for the user-interface thread, which may itself be reporting.
// Platform-independent.
#include "base/status_report.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/local_time.h"

namespace {

std::mutex statusLock;
char statusText[statusTextCapacity] = "Idle";
std::atomic<int32_t> statusProgress{0};
std::atomic<StatusDisplay> statusDisplay{nullptr};

void copyText(char* to, const char* from)
{
    size_t length = strnlen(from, statusTextCapacity - 1);
    std::memmove(to, from, length);
    to[length] = '\0';
}

}  // namespace

void reportStatus(const char* text, int32_t progress)
{
    char shown[statusTextCapacity];
    {
        std::lock_guard<std::mutex> hold(statusLock);
        if (text)
            copyText(statusText, text);
        statusProgress = progress;
        copyText(shown, statusText);
    }
    if (StatusDisplay display = statusDisplay.load())
        display(shown, progress);
}

void setStatusDisplay(StatusDisplay display)
{
    statusDisplay = display;
}

void readStatus(char* text, int32_t* progress)
{
    std::lock_guard<std::mutex> hold(statusLock);
    copyText(text, statusText);
    *progress = statusProgress;
}

void showStatusOnTerminal(const char* text, int32_t progress)
{
    // One line for each new text and each tenth of the progress, not one for
    // every piece of a download.
    static std::mutex printLock;
    static char lastText[statusTextCapacity] = "";
    static int32_t lastStep = -2;
    std::lock_guard<std::mutex> hold(printLock);
    int32_t step = progress >= 0 ? progress / 10 : -1;
    if (std::strcmp(lastText, text) == 0 && step == lastStep)
        return;
    copyText(lastText, text);
    lastStep = step;
    if (progress > 0)
        std::fprintf(stderr, "%s (%d%%)\n", text, static_cast<int>(progress));
    else
        std::fprintf(stderr, "%s\n", text);
}

std::string formatStatusTime(int64_t seconds)
{
    UtcTime local;
    if (seconds == 0 || !localBreakdown(seconds, &local))
        return "n/a";
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d - %02d:%02d", local.day, local.month + 1,
                  local.yearsSince1900 + 1900, local.hour, local.minute);
    return text;
}
