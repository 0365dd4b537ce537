// "lumaterra extract": unpacks the map containers of the program folder.
#include <cstring>

#include "base/folders.h"
#include "base/path_format.h"
#include "linux/cli/arguments.h"
#include "linux/cli/view_options.h"
#include "mapdata/map_container.h"
#include "platform/posix/native_path.h"

namespace {

const char extractUsage[] = "usage: lumaterra extract [--program-folder DIR] [--data-folder DIR]\n"
                            "Unpacks every map container (.lmd) of the program folder into its working\n"
                            "map and thumbnail, and deletes each container that unpacked without error.\n";

// Why, in a few words, for the codes a user can mend.
const char* extractProblem(int32_t code)
{
    switch (code) {
    case mapContainerNotOpened:
        return " (it cannot be opened)";
    // These four share one remedy, a new copy of the container, so they share one text.
    case mapNoHeader:
    case mapNoSuchTile:
    case mapTileNotDecoded:
    case mapTileFailed:
        return " (it is damaged: fetch it again)";
    case mapContainerChanged:
        return " (it changed while it was read: run extract again once the program writing it is done)";
    case mapWorkingMapNotCreated:
    case mapThumbnailNotCreated:
    case mapThumbnailNotWritten:
        return " (the working map cannot be written in the program folder: is it writable?)";
    // The caller prints the result straight after its message, so an empty text leaves the error
    // number to speak for itself.
    default:
        return "";
    }
}

}  // namespace

int runExtractCommand(int argc, char** argv, FILE* out, FILE* err)
{
    SharedOptions shared;
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(extractUsage, out);
            return exitSuccess;
        }
        int sharedOption = parseSharedOption(argc, argv, i, takesFolders, shared, "extract", err);
        if (sharedOption == 0)
            return unknownArgument(err, "extract", argv[i]);
    }
    // Has to come before extractAllMaps and before the message below, which both depend on the
    // program folder.
    if (!setUpFolders(shared.programFolder, shared.dataFolder, "extract", err))
        return exitFailure;
    // Receives the bare name of the container that failed, without folder or extension, and is
    // read only when the code is not 0.
    char failed[maxPathLength] = "";
    int32_t code = extractAllMaps(failed);
    if (code != 0) {
        char container[maxPathLength];
        // Paths are put together with backslashes and turned into the system's form by nativePath
        // just before printing: the name earth gives programFolder\earth.lmd. If the whole does
        // not fit in the buffer, the bare name is shown instead.
        bool named = formatPath(container, sizeof container, "%s\\%s.%s", programFolder, failed, "lmd");
        std::fprintf(err, "lumaterra extract: error %d: the map container %s cannot be unpacked%s\n",
                     static_cast<int>(code), named ? nativePath(container).c_str() : failed, extractProblem(code));
        return exitFailure;
    }
    return exitSuccess;
}
