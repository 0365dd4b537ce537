// placeholder
#include "cli/arguments.h"
// Ignores its arguments and refuses the wallpaper command as "not yet".
int runWallpaperCommand(int, char**, FILE*, FILE* err) { return badArguments(err, "wallpaper", "not yet"); }
