// Listing the entries of one folder that match a pattern such as
// "folder\\*.lmp" (a folder part, then a last part with * and ? wildcards),
// the way FindFirstFileA/FindNextFileA do: folders match too, and names are
// compared without regard to case. Paths are written the Windows way.
//
// Use: openFileSearch gives a search and the first name, nextFileSearch the
// following ones, closeFileSearch ends it.
#pragma once
#include <cstddef>

struct FileSearch;  // platform state of one open search

// The first matching name (without its folder), or none when nothing
// matches or the folder cannot be read.
FileSearch* openFileSearch(const char* pattern, char* name, size_t capacity);
// The next matching name; false at the end.
bool nextFileSearch(FileSearch* search, char* name, size_t capacity);
void closeFileSearch(FileSearch* search);
