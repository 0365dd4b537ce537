// The temporary cloud maps ("Clouds1-2160.tmp", several megabytes) that a
// cloud map generation writes before it renames them: removed when Ctrl+C or
// SIGTERM ends the program in the middle, and, should one be left by a crash,
// at the next start of a command that makes cloud maps while no daemon works
// in the data folder.
// Linux only.
#pragma once

// Removes the temporary cloud maps of the data folder, unless a daemon runs
// there (its own generation may be writing one).
void removeLeftoverCloudTemporaries();

// From now on SIGINT and SIGTERM remove them before the program ends (a
// command that handles these signals itself replaces this).
void removeCloudTemporariesOnInterrupt();
