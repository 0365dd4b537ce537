// "lumaterra extract": unpacks the map containers of the program folder.
#include <cstring>

#include "cli/arguments.h"
#include "cli/view_options.h"
#include "mapdata/map_container.h"

namespace {

// Reads the two folder options, sets the folders up and then unpacks the map containers. Folder
// setup comes first because it decides which program folder is used and reports its own errors.
// Any nonzero code from the unpacking is printed and turned into the general failure exit code.
const char extractUsage[] =
    "usage: lumaterra extract [--program-folder DIR] [--data-folder DIR]\n"
    "Unpacks every map container (.lmd) of the program folder into its working\n"
    "map and thumbnail, and deletes each container that unpacked without error.\n";

}  // namespace

int runExtractCommand(int argc, char** argv, FILE* out, FILE* err)
{
    // A folder left null here is taken from the install record by setUpFolders; an option given
    // twice keeps its last value.
    const char* program = nullptr;
    const char* data = nullptr;
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(extractUsage, out);
            return exitSuccess;
        }
        if (optionWithValue(argc, argv, i, "--program-folder"))
            program = argv[++i];
        else if (optionWithValue(argc, argv, i, "--data-folder"))
            data = argv[++i];
        else
            return badArguments(err, "extract", "unknown or incomplete argument \"%s\" (see --help)", argv[i]);
    }
    if (!setUpFolders(program, data, "extract", err))
        return exitFailure;
    int32_t code = extractAllMaps();
    if (code != 0) {
        // The library's code appears in the text alone; the process itself ends with exitFailure.
        std::fprintf(err, "Could not open the map file!\nError code: %d\nPlease reinstall the program\nor the map file!\n",
                     static_cast<int>(code));
        return exitFailure;
    }
    return exitSuccess;
}
