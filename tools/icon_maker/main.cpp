// icon_maker: writes the program icon and the twelve progress frames as
// "<folder>/icon-201.ico" ... "<folder>/icon-213.ico" for the resource
// compiler. Usage: icon_maker FOLDER
#include <cstdio>
#include <string>
#include <vector>

#include "tools/icon_maker/globe_icon.h"

namespace {

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    return ok && std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_maker FOLDER\n");
        return 2;
    }
    for (int32_t id = 201; id <= 213; id++) {
        std::string path = std::string(argv[1]) + "/icon-" + std::to_string(id) + ".ico";
        if (!writeFile(path, globeIconFile(id == 201 ? -1 : id - 202))) {
            std::fprintf(stderr, "icon_maker: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
