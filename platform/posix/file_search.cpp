// POSIX implementation of platform/file_search.h: the folder is read at once
// and its matches are given in name order, so that listings do not depend on
// the file system's own order.
#include "platform/file_search.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <string>
#include <vector>

#include "platform/posix/native_path.h"

// Reads the whole folder when a search is opened and keeps the matching names in a sorted list,
// from which the first and the later names are handed out by the same helper. The position only
// moves forward, and entries created after the opening do not appear. The caller owns the search
// until closeFileSearch.
struct FileSearch {
    std::vector<std::string> names;
    size_t next = 0;
};

static bool giveName(FileSearch* search, char* name, size_t capacity)
{
    while (search->next < search->names.size()) {
        const std::string& found = search->names[search->next++];
        // The terminator needs room too: with capacity 8, seven characters fit. Longer names are
        // skipped, not cut.
        if (found.size() < capacity) {
            std::memcpy(name, found.c_str(), found.size() + 1);
            return true;
        }
    }
    return false;
}

FileSearch* openFileSearch(const char* pattern, char* name, size_t capacity)
{
    std::string native = nativePath(pattern);
    size_t slash = native.rfind('/');
    // "maps\\*.lmp" searches "maps" for "*.lmp"; a pattern without a separator searches the
    // current folder.
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
    std::string last = slash == std::string::npos ? native : native.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return nullptr;
    FileSearch* search = new FileSearch;
    while (dirent* entry = readdir(dir))
        if (fnmatch(last.c_str(), entry->d_name, FNM_CASEFOLD) == 0)
            search->names.emplace_back(entry->d_name);
    closedir(dir);
    std::sort(search->names.begin(), search->names.end());
    // With no name to give, the search is freed here, so a null result leaves nothing to close.
    if (!giveName(search, name, capacity)) {
        delete search;
        return nullptr;
    }
    return search;
}

bool nextFileSearch(FileSearch* search, char* name, size_t capacity)
{
    return search && giveName(search, name, capacity);
}

void closeFileSearch(FileSearch* search)
{
    delete search;
}
