// Runs a sub-command of the command-line program in-process, with its
// standard output and error captured.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// A command writes to two temporary files in place of its output streams; readCaptured then
// rewinds, reads and closes each to fill the CommandRun.
struct CommandRun {
    int status;
    std::string out, err;
};

using CommandEntry = int (*)(int argc, char** argv, FILE* out, FILE* err);

inline std::string readCaptured(FILE* f)
{
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

inline CommandRun runCommand(CommandEntry command, std::vector<std::string> args)
{
    // These pointers lead into args, which lives until runCommand returns. The first argument is
    // at index 0, with no program name before it.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    int status = command(static_cast<int>(argv.size()), argv.data(), out, err);
    return CommandRun{status, readCaptured(out), readCaptured(err)};
}
