// The whole command line of the program: the table of sub-commands, the
// program-wide options (--help, -h, --version) and the spelling
// "--option=value", which is read as "--option value".
#include <cstring>
#include <string>
#include <vector>

#include "base/version.h"
#include "linux/cli/arguments.h"

namespace {

// The order here is the order in the help. The names are matched whole, so a shortened command is
// unknown, and the longest has 9 letters, the width printUsage gives the column.
const Command commands[] = {
    {"wallpaper", "render the saved wallpaper view at the screen's size and set it on the desktop",
     runWallpaperCommand},
    {"daemon", "keep the wallpaper current; --install makes it a user service", runDaemonCommand},
    {"settings", "show or change a saved view (wallpaper or screen saver)", runSettingsCommand},
    {"render", "render a picture of the Earth as the Sun lights it", runRenderCommand},
    {"fields", "list the fields that --set takes, with their ranges", runFieldsCommand},
    {"sun", "print the subsolar point of a moment", runSunCommand},
    {"view", "print the view geometry of a picture", runViewCommand},
    {"cities", "list the countries, or the cities of a country", runCitiesCommand},
    {"extract", "unpack the map containers of the program folder", runExtractCommand},
    {"prefs", "show or change the preferences and the cloud download state", runPrefsCommand},
    {"clouds", "make cloud maps, download cloud data, test the connection", runCloudsCommand},
};

void printUsage(FILE* out)
{
    std::fputs("usage: lumaterra <command> [options]   (lumaterra <command> --help)\ncommands:\n", out);
    for (const Command& c : commands)
        std::fprintf(out, "  %-9s %s\n", c.name, c.summary);
}

// Asked only about the first word of the command line, where a bare "help" counts too; after a
// command's name that word is an ordinary argument.
bool isHelp(const char* word)
{
    return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0 || std::strcmp(word, "help") == 0;
}

}  // namespace

// Cuts at the first equals sign only, so --set=updateMinutes=30 becomes --set and
// updateMinutes=30. A word without leading dashes, such as updateMinutes=30 itself, stays whole,
// and --size= gives an empty value. The words are added to whatever the list already holds.
void splitOptionValues(int argc, char** argv, std::vector<std::string>& words)
{
    for (int i = 0; i < argc; i++) {
        const char* equals = std::strchr(argv[i], '=');
        if (std::strcmp(argv[i], "-h") == 0) {
            words.push_back("--help");
        } else if (std::strncmp(argv[i], "--", 2) == 0 && equals) {
            words.emplace_back(argv[i], equals - argv[i]);
            words.emplace_back(equals + 1);
        } else {
            words.emplace_back(argv[i]);
        }
    }
}

// argv starts with the command's name, not with the program's. The words after it are split and
// given to the command, whose result becomes the exit status.
int runCommandLine(int argc, char** argv, FILE* out, FILE* err)
{
    if (argc < 1) {
        printUsage(err);
        return exitBadArguments;
    }
    if (isHelp(argv[0])) {
        printUsage(out);
        return exitSuccess;
    }
    if (std::strcmp(argv[0], "--version") == 0) {
        std::fprintf(out, "lumaterra %s\n", LUMATERRA_VERSION_TEXT);
        return exitSuccess;
    }
    std::vector<std::string> words;
    splitOptionValues(argc - 1, argv + 1, words);
    // These pointers lead into the strings of words, so they are gathered only once that list is
    // complete: adding a word later could move the strings and leave the pointers dangling.
    std::vector<char*> args;
    for (std::string& w : words)
        args.push_back(w.data());
    // Ends the list as main's argv ends. It is not counted, since the number given to the command
    // comes from words.
    args.push_back(nullptr);
    for (const Command& c : commands)
        if (std::strcmp(argv[0], c.name) == 0)
            return c.run(static_cast<int>(words.size()), args.data(), out, err);
    return badArguments(err, argv[0], "unknown command (see lumaterra --help)");
}
