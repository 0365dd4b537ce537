// The status report: one status line and one progress value that the long
// jobs (cloud download, cloud-map generation, map extraction, connection
// test) write to, and that whichever status display the front end has
// installed shows: an options page or progress dialog on Windows, the
// terminal on Linux. Any thread may report. Platform-independent.
#pragma once
#include <cstdint>
#include <string>

constexpr int statusTextCapacity = 260;

// Shows a status line and progress (0..100; negative disables the bar).
// Called on the reporting thread, without any lock held.
using StatusDisplay = void (*)(const char* text, int32_t progress);

// Stores the text (none keeps the stored one; at most 259 characters are
// kept) and the progress, then hands both to the installed display.
void reportStatus(const char* text, int32_t progress);

// Installs the display (none: the status is only stored).
void setStatusDisplay(StatusDisplay display);

// A copy of the stored status: text into a buffer of statusTextCapacity
// bytes, and the progress. The text is "Idle" until the first report.
void readStatus(char* text, int32_t* progress);

// A display that writes each status to the terminal (standard error), for
// the command-line program.
void showStatusOnTerminal(const char* text, int32_t progress);

// "n/a" for 0, otherwise the local time as "dd.mm.yyyy - hh:mm".
std::string formatStatusTime(int64_t seconds);
