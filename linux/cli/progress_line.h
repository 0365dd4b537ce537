// The progress of the long jobs (render, map extraction, cloud maps,
// downloads) on standard error: on a terminal one line that is rewritten in
// place ("\rRendering  42%"); in a pipe or a log, a plain line for each new
// text and each quarter of the progress, so that a log stays short.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

struct ProgressLine {
    FILE* stream = stderr;
    bool terminal = false;
    std::string text;    // the text of the line shown last
    int32_t shown = -1;  // its percent (terminal) or quarter (plain); -1 none
    bool open = false;   // a terminal line not yet ended by a line feed
};

// A line for the stream, terminal or not as the stream is.
ProgressLine progressLineFor(FILE* stream);

// Shows text at percent (0..100; 0 also for a text without progress).
void showProgress(ProgressLine& line, const char* text, int32_t percent);

// Ends an open terminal line, so that what follows starts on a line of its own.
void endProgress(ProgressLine& line);

// The program's displays on standard error: the status report of the long
// jobs (a StatusDisplay), and the render's percent as "Rendering".
void showStatusProgress(const char* text, int32_t progress);
void showRenderProgress(int32_t percent);
void endProgressOnStandardError();
