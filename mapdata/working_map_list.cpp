// The list of usable working maps. Platform-independent.
#include "mapdata/working_map_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/file_enumerator.h"
#include "base/folders.h"
#include "mapdata/map_container.h"

// Scans the program folder for files whose trailer marks a surface map and returns their sorted
// base names; the copying function repeats that scan on each call.
std::vector<std::string> listWorkingMapNames()
{
    std::vector<std::string> names;
    FileEnumerator files;
    if (!beginFiles(files, "%s\\*.%s", programFolder, "map"))
        return names;
    do {
        size_t length = std::strlen(files.matchName);
        // Four characters are the extension: "alps.map" (8) yields "alps", while a bare ".map" is
        // skipped.
        if (length > 4 && readMapTrailer(currentPath(files), nullptr) == mapKindSurface)
            names.emplace_back(files.matchName, length - 4);
    } while (nextFile(files));
    endFiles(files);
    std::sort(names.begin(), names.end());
    return names;
}

int32_t copyWorkingMapNames(char (*names)[260], int32_t capacity)
{
    int32_t count = 0;
    for (const std::string& name : listWorkingMapNames()) {
        if (count >= capacity)
            break;
        // Longer names are cut to 259 bytes plus the zero.
        std::snprintf(names[count++], 260, "%s", name.c_str());
    }
    return count;
}
