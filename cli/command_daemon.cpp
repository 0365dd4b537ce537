// placeholder
#include "cli/arguments.h"
// Ignores its arguments and refuses the daemon command as "not yet".
int runDaemonCommand(int, char**, FILE*, FILE* err) { return badArguments(err, "daemon", "not yet"); }
