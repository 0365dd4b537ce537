// Whole-file writing for the data tools.
#include "tools/common/whole_file.h"

#include <cstdio>
#include <string>

// Writes to the path plus ".part" and renames it only once fwrite and fclose have both succeeded,
// because buffered bytes can still fail at closing; a later failure removes the part file.
bool writeWholeFile(const char* path, const std::vector<uint8_t>& bytes)
{
    std::string temporary = std::string(path) + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
