// The Linux command-line program: renders the same pictures as the Windows
// program, from the same engine, and keeps the desktop wallpaper current.
// "lumaterra <command> [options]".
#include "base/status_report.h"
#include "linux/cli/arguments.h"
#include "linux/cli/progress_line.h"
#include "render/random_table.h"

int main(int argc, char** argv)
{
    setStatusDisplay(showStatusProgress);  // long jobs report their progress on standard error
    initRandomTable();
    int status = runCommandLine(argc - 1, argv + 1, stdout, stderr);
    endProgressOnStandardError();
    return status;
}
