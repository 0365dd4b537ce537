// Starting the desktop's own helper programs (gsettings, xfconf-query,
// swaymsg, ...) from an argument vector: no shell, no command text, so no
// file name can change what is run. Linux only.
#pragma once
#include <string>
#include <vector>

// Runs argv[0] (looked up in PATH) with the arguments and waits for it.
// Returns its exit status, programNotStarted when it cannot be started (the
// shell's code for that), 128 + the signal when a signal ended it. Its
// standard output goes into outputOut and its standard error into errorOut
// when given (else they are discarded).
constexpr int programNotStarted = 127;
int runProgram(const std::vector<std::string>& argv, std::string* outputOut = nullptr, std::string* errorOut = nullptr);

// True when the program is an executable file in PATH.
bool programInPath(const char* name);
