// What the fuzz harnesses share: a program folder and a data folder of their
// own (fresh temporary folders, made once per process), quiet status
// reports, whole-file writes of an input's pieces, and the split of one input
// into several files or answers at a separator line. Native sanitizer build
// only.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/data_folder.h"
#include "base/folders.h"
#include "base/status_report.h"
#include "mapdata/map_container.h"

namespace fuzz {

// Where one input's pieces part: a line of its own that no seed holds by
// chance.
constexpr const char* pieceSeparator = "\n=====\n";

inline void ignoreStatus(const char*, int32_t) {}

inline std::string makeFolder(const char* role)
{
    std::string pattern =
        std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/lumaterra-fuzz-" + role + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return name.data();
}

// The folders, made on first use; the harness removes nothing between inputs
// but overwrites what it writes.
struct Folders {
    std::string program;
    std::string data;
};

inline const Folders& folders()
{
    static const Folders made = [] {
        Folders f{makeFolder("program"), makeFolder("data")};
        if (!setProgramFolder(f.program.c_str()) || !setDataFolder(f.data.c_str()))
            std::abort();
        setStatusDisplay(ignoreStatus);
        return f;
    }();
    return made;
}

inline std::string programPath(const std::string& name)
{
    return folders().program + "/" + name;
}

inline std::string dataPath(const std::string& name)
{
    return folders().data + "/" + name;
}

inline void writeWhole(const std::string& path, const void* bytes, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size > 0 && std::fwrite(bytes, 1, size, f) != size)
        std::abort();
    std::fclose(f);
}

inline void writeWhole(const std::string& path, const std::string& bytes)
{
    writeWhole(path, bytes.data(), bytes.size());
}

// The input cut at each separator line into at most maxPieces pieces (the
// last one keeps any further separators).
inline std::vector<std::string> splitPieces(const uint8_t* data, size_t size, size_t maxPieces)
{
    std::string all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> pieces;
    size_t start = 0;
    const size_t separatorLength = std::strlen(pieceSeparator);
    while (pieces.size() + 1 < maxPieces) {
        size_t at = all.find(pieceSeparator, start);
        if (at == std::string::npos)
            break;
        pieces.push_back(all.substr(start, at - start));
        start = at + separatorLength;
    }
    pieces.push_back(all.substr(start));
    return pieces;
}

// A surface working map "<name>.map" of one colour in the program folder.
inline void writeWorkingMap(const char* name, int32_t width, int32_t height)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 3 + sizeof(MapTrailer));
    for (size_t i = 0; i + sizeof(MapTrailer) < bytes.size(); i += 3) {
        bytes[i] = 40;
        bytes[i + 1] = 120;
        bytes[i + 2] = 200;
    }
    MapTrailer trailer = {mapKindSurface, width, height};
    std::memcpy(&bytes[bytes.size() - sizeof trailer], &trailer, sizeof trailer);
    writeWhole(programPath(std::string(name) + ".map"), bytes.data(), bytes.size());
}

}  // namespace fuzz
