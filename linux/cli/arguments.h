// Argument helpers shared by the sub-commands of the command-line program.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Exit statuses of every sub-command.
constexpr int exitSuccess = 0;
constexpr int exitFailure = 1;
constexpr int exitBadArguments = 2;

// Parses "YYYY-MM-DDTHH:MM:SSZ" into seconds since 1970 UTC.
bool parseUtcMoment(const char* text, int64_t* secondsOut);

// Parses "WxH" with both sides positive.
bool parseSize(const char* text, int32_t* widthOut, int32_t* heightOut);

// Prints "lumaterra <command>: <message>" on one line and returns exitBadArguments.
int badArguments(FILE* err, const char* command, const char* format, ...);

// True when argv[i] is the option and a value follows it.
bool optionWithValue(int argc, char** argv, int i, const char* option);

// One sub-command: its name, a one-line summary and its entry point.
struct Command {
    const char* name;
    const char* summary;
    int (*run)(int argc, char** argv, FILE* out, FILE* err);
};

// The program's command line without the program name: the sub-command and
// its arguments, "--option=value" read as "--option value" and "-h" as "--help".
int runCommandLine(int argc, char** argv, FILE* out, FILE* err);
void splitOptionValues(int argc, char** argv, std::vector<std::string>& words);

int runWallpaperCommand(int argc, char** argv, FILE* out, FILE* err);
int runDaemonCommand(int argc, char** argv, FILE* out, FILE* err);
int runSettingsCommand(int argc, char** argv, FILE* out, FILE* err);
int runFieldsCommand(int argc, char** argv, FILE* out, FILE* err);
int runSunCommand(int argc, char** argv, FILE* out, FILE* err);
int runViewCommand(int argc, char** argv, FILE* out, FILE* err);
int runCitiesCommand(int argc, char** argv, FILE* out, FILE* err);
int runRenderCommand(int argc, char** argv, FILE* out, FILE* err);
int runExtractCommand(int argc, char** argv, FILE* out, FILE* err);
int runPrefsCommand(int argc, char** argv, FILE* out, FILE* err);
int runCloudsCommand(int argc, char** argv, FILE* out, FILE* err);
