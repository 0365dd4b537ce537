// The file enumerator over the platform's file search. Platform-independent;
// see base/file_enumerator.h.
#include "base/file_enumerator.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/file_search.h"

namespace {

// Lists the files that match a pattern, with all state held in the caller's FileEnumerator.
// beginFiles stores the pattern and its folder part, startSearch opens the search and takes the
// first match, nextFile advances, and currentPath joins folder and match name. The search handle
// steers the flow: while it is null, nextFile starts over and currentPath gives an empty text.
bool startSearch(FileEnumerator& files)
{
    endFiles(files);
    files.count = 0;
    files.matchName[0] = 0;
    if (!files.pattern[0])
        return false;
    files.search = openFileSearch(files.pattern, files.matchName, sizeof files.matchName);
    if (!files.search)
        return false;
    files.count = 1;
    return true;
}

}  // namespace

FileEnumerator::~FileEnumerator()
{
    endFiles(*this);
}

bool beginFiles(FileEnumerator& files, const char* patternFormat, ...)
{
    va_list arguments;
    va_start(arguments, patternFormat);
    int length = std::vsnprintf(files.pattern, sizeof files.pattern, patternFormat, arguments);
    va_end(arguments);
    // An emptied pattern makes startSearch return false before any search is opened, instead of
    // listing by a cut pattern.
    if (length < 0 || length >= maxPathLength)
        files.pattern[0] = 0;

    const char* lastBackslash = std::strrchr(files.pattern, '\\');
    // "C:\maps\*.dcf" gives the directory "C:\maps"; the backslash is left out because currentPath
    // adds it again.
    size_t directoryLength = lastBackslash ? static_cast<size_t>(lastBackslash - files.pattern) : 0;
    std::memcpy(files.directory, files.pattern, directoryLength);
    files.directory[directoryLength] = 0;
    return startSearch(files);
}

bool nextFile(FileEnumerator& files)
{
    if (!files.search)
        return startSearch(files);
    if (!nextFileSearch(files.search, files.matchName, sizeof files.matchName))
        return false;
    ++files.count;
    return true;
}

// The returned text lives in files and is overwritten by the next call.
const char* currentPath(FileEnumerator& files)
{
    if (!files.search)
        files.fullPath[0] = 0;
    else if (!files.directory[0])
        std::snprintf(files.fullPath, sizeof files.fullPath, "%s", files.matchName);
    else if (std::snprintf(files.fullPath, sizeof files.fullPath, "%s\\%s", files.directory, files.matchName) >=
             maxPathLength)
        files.fullPath[0] = 0;  // a cut path would name another file
    return files.fullPath;
}

void endFiles(FileEnumerator& files)
{
    // The handle is null here before a first search. Clearing it afterwards keeps the destructor
    // from closing the same search twice.
    closeFileSearch(files.search);
    files.search = nullptr;
}
