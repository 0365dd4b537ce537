// Folders of the platform layer: creating one folder level and finding the
// user's application-data folder. Paths are written the Windows way; the
// POSIX side reads a backslash as the folder separator.
#pragma once
#include <cstddef>

// Creates one folder whose parent exists. False when it was not created,
// also when it was there already.
bool createFolder(const char* path);

// The user's own application-data folder, without a trailing separator:
// on Windows the shell's CSIDL_APPDATA folder, on POSIX $XDG_DATA_HOME or
// ~/.local/share when that is unset. False, with an empty text, when there
// is none or it does not fit into capacity bytes.
bool applicationDataFolder(char* path, size_t capacity);
