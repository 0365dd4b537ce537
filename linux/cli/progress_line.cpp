// The progress line of the command-line program (linux/cli/progress_line.h).
#include "linux/cli/progress_line.h"

#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

// Guards standardErrorLine. The three functions at the end of the file take it; showProgress and
// endProgress do not lock, so they can be called while it is held.
std::mutex standardErrorLock;
ProgressLine standardErrorLine = progressLineFor(stderr);

void showOnTerminal(ProgressLine& line, const char* text, int32_t percent)
{
    // Another text gets a line of its own. Written over the old one, a shorter text would leave
    // the tail of the longer one standing.
    if (line.open && line.text != text) {
        std::fputc('\n', line.stream);
        line.open = false;
    }
    if (line.open && line.shown == percent)
        return;
    // The percent is padded to three places, so 9, 42 and 100 take the same width and each covers
    // the one before.
    if (percent > 0)
        std::fprintf(line.stream, "\r%s %3d%%", text, static_cast<int>(percent));
    else
        std::fprintf(line.stream, "\r%s", text);
    line.open = true;
    line.shown = percent;
    line.text = text;
    // At 100 the line is ended at once, so whatever is printed next starts on a fresh line.
    if (percent >= 100)
        endProgress(line);
}

void showPlain(ProgressLine& line, const char* text, int32_t percent)
{
    // Whole division gives 0 for 0 to 24, 1 from 25, 3 up to 99 and 4 at 100, so a text whose
    // progress only rises prints at most five lines.
    int32_t quarter = percent / 25;
    if (line.text == text && line.shown == quarter)
        return;
    if (percent > 0)
        std::fprintf(line.stream, "%s %d%%\n", text, static_cast<int>(percent));
    else
        std::fprintf(line.stream, "%s\n", text);
    line.text = text;
    line.shown = quarter;
}

}  // namespace

ProgressLine progressLineFor(FILE* stream)
{
    ProgressLine line;
    line.stream = stream;
    line.terminal = isatty(fileno(stream)) == 1;
    return line;
}

void showProgress(ProgressLine& line, const char* text, int32_t percent)
{
    if (line.terminal)
        showOnTerminal(line, text, percent);
    else
        showPlain(line, text, percent);
    // A terminal line has no line feed yet, so a buffered stream would hold it back without this.
    std::fflush(line.stream);
}

void endProgress(ProgressLine& line)
{
    if (line.open)
        std::fputc('\n', line.stream);
    line.open = false;
    std::fflush(line.stream);
}

void showStatusProgress(const char* text, int32_t progress)
{
    if (std::strcmp(text, "Idle") == 0)  // the status between jobs, nothing to show
        return;
    std::lock_guard<std::mutex> hold(standardErrorLock);
    showProgress(standardErrorLine, text, progress);
}

void showRenderProgress(int32_t percent)
{
    std::lock_guard<std::mutex> hold(standardErrorLock);
    showProgress(standardErrorLine, "Rendering", percent);
}

void endProgressOnStandardError()
{
    std::lock_guard<std::mutex> hold(standardErrorLock);
    endProgress(standardErrorLine);
}
