// The map packer: turns a whole-Earth picture of any size into a map
// container for the program folder.
//   map_packer --kind 1|2 --width W [--quality Q] INPUT OUTPUT.lmd
// Kind 1 is a surface colour map (JPEG tiles), kind 2 a city-lights density
// map (grey PNG tiles, from the lights picture's luminance, every light above
// the noise floor drawn at the built-in settings). W is a multiple of 1080.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/common/equirect_image.h"
#include "tools/common/lights_density.h"
#include "tools/common/map_container_writer.h"

namespace {

int usage(const char* message)
{
    std::fprintf(stderr, "map_packer: %s\nusage: map_packer --kind 1|2 --width W [--quality Q] INPUT OUTPUT.lmd\n",
                 message);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int kind = 0, width = 0, quality = 90;
    const char* paths[2] = {nullptr, nullptr};
    int pathCount = 0;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--kind") == 0 && i + 1 < argc)
            kind = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc)
            width = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--quality") == 0 && i + 1 < argc)
            quality = std::atoi(argv[++i]);
        else if (pathCount < 2 && argv[i][0] != '-')
            paths[pathCount++] = argv[i];
        else
            return usage("unknown argument");
    }
    if ((kind != 1 && kind != 2) || width <= 0 || width % 1080 != 0 || pathCount != 2 || quality < 1 || quality > 100)
        return usage("needs a kind of 1 or 2, a width that is a multiple of 1080, an input and an output");

    EquirectImage source;
    int32_t code = loadEquirectImage(paths[0], source);
    if (code != 0) {
        std::fprintf(stderr, "map_packer: cannot read %s (code %d)\n", paths[0], code);
        return 1;
    }
    std::fprintf(stderr, "map_packer: %s (%d x %d) -> %s (%d x %d, kind %d)\n", paths[0], source.width, source.height,
                 paths[1], width, width / 2, kind);
    EquirectImage map =
        kind == 2 ? lightsDensityOf(source, width, width / 2) : resampleEquirect(source, width, width / 2);
    code = writeMapContainer(paths[1], kind, map.pixels.data(), width, width / 2, quality);
    if (code != 0) {
        std::fprintf(stderr, "map_packer: cannot write %s (code %d)\n", paths[1], code);
        return 1;
    }
    return 0;
}
