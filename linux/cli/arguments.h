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

// The one message of every command for an argument it does not take, or an
// option without its value; returns exitBadArguments.
int unknownArgument(FILE* err, const char* command, const char* word);

// The options that several commands share, parsed and refused in one place:
// --size WxH, --time YYYY-MM-DDTHH:MM:SSZ, --desktop NAME, --monitors
// span|each, --program-folder DIR and --data-folder DIR.
enum SharedOption : unsigned {
    takesSize = 1,
    takesTime = 2,
    takesDesktop = 4,
    takesMonitors = 8,
    takesFolders = 16,
};

struct SharedOptions {
    int32_t width = 0, height = 0;  // 0: not given
    bool timeGiven = false;
    int64_t moment = 0;
    int desktop = 0;  // a DesktopKind; 0 (desktopUnknown): not given
    bool eachMonitor = false;
    const char* programFolder = nullptr;
    const char* dataFolder = nullptr;
};

// Reads the shared option at argv[i] when the command takes it (a mask of
// SharedOption): 1 when it was one (i is then at its value), 0 when argv[i]
// is no such option, -1 when its value is refused (the message printed).
int parseSharedOption(int argc, char** argv, int& i, unsigned accepted, SharedOptions& o, const char* command,
                      FILE* err);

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
