// POSIX implementation of platform/install_record.h: the record is a file
// installed next to the program or in its share folder.
#include "platform/install_record.h"

#include <climits>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Far larger than any record; a bigger file is not an install record.
constexpr long largestRecord = 1 << 20;

std::string executableFolder()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    std::string folder(path, static_cast<size_t>(length));
    size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes.clear();
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 &&
           bytes.size() + got <= static_cast<size_t>(largestRecord))
        bytes.insert(bytes.end(), chunk, chunk + got);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

}  // namespace

bool readInstallRecordBytes(std::vector<uint8_t>& bytes)
{
    std::string folder = executableFolder();
    if (folder.empty())
        return false;
    return readWholeFile(folder + "/Lumaterra.rec", bytes) ||
           readWholeFile(folder + "/../share/lumaterra/Lumaterra.rec", bytes);
}
