// FileEnumerator: the program's file listing by a pattern, formed
// printf-style (callers use "%s\\*.%s" with a folder and an extension).
// Platform-independent; the search itself is platform/file_search.h.
//
// Use: beginFiles, then currentPath for each match while nextFile is true;
// endFiles (or destruction) closes the search.
#pragma once
#include <cstdint>

#include "base/folders.h"

struct FileSearch;

struct FileEnumerator {
    char matchName[maxPathLength] = {};  // the current match, without its folder
    char fullPath[maxPathLength] = {};
    char directory[maxPathLength] = {};  // the pattern up to its last backslash
    char pattern[maxPathLength] = {};
    FileSearch* search = nullptr;  // none while no search is open
    int32_t count = 0;             // matches so far

    FileEnumerator() = default;
    FileEnumerator(const FileEnumerator&) = delete;
    FileEnumerator& operator=(const FileEnumerator&) = delete;
    ~FileEnumerator();
};

// Forms the pattern, closes a search still open and starts a new one. True
// when there is a first match (count 1). A pattern that does not fit into
// 260 characters matches nothing.
bool beginFiles(FileEnumerator& files, const char* patternFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// The next match (counted); without an open search, begins again with the
// stored pattern. False at the end.
bool nextFile(FileEnumerator& files);
// directory + "\\" + match name, the bare name when the pattern has no
// folder part, "" when no search is open.
const char* currentPath(FileEnumerator& files);
void endFiles(FileEnumerator& files);
