// The Linux command-line program: renders the same pictures as the Windows
// program, from the same engine. "lumaterra <command> [options]".
#include <cstring>

#include "cli/arguments.h"
#include "base/status_report.h"
#include "render/random_table.h"

namespace {

// Picks a command by its exact name from one table, which also supplies the lines of the usage
// text, so an entry added here is both runnable and listed. The status display and the random
// table are set up before any command runs.
const Command commands[] = {
    {"sun", "print the subsolar point of a moment", runSunCommand},
    {"view", "print the view geometry of a picture", runViewCommand},
    {"cities", "list the countries, or the cities of a country", runCitiesCommand},
    {"render", "render a picture of the Earth as the Sun lights it", runRenderCommand},
    {"extract", "unpack the map containers of the program folder", runExtractCommand},
    {"prefs", "show or change the preferences and the cloud download state", runPrefsCommand},
    {"clouds", "make cloud maps, download cloud data, test the connection", runCloudsCommand},
};

void printUsage(FILE* out)
{
    std::fputs("usage: lumaterra <command> [options]   (lumaterra <command> --help)\ncommands:\n", out);
    for (const Command& c : commands)
        std::fprintf(out, "  %-8s %s\n", c.name, c.summary);
}

}  // namespace

int main(int argc, char** argv)
{
    setStatusDisplay(showStatusOnTerminal);  // long jobs report their progress on the terminal
    initRandomTable();
    // Usage goes to stderr with an error code here, but to stdout with success when help was asked
    // for.
    if (argc < 2) {
        printUsage(stderr);
        return exitBadArguments;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        printUsage(stdout);
        return exitSuccess;
    }
    // A command sees only its own arguments: "lumaterra cities --country Italy" has argc 4 and
    // passes 2, starting at "--country".
    for (const Command& c : commands)
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(argc - 2, argv + 2, stdout, stderr);
    return badArguments(stderr, argv[1], "unknown command (see lumaterra --help)");
}
