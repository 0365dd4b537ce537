// "lumaterra view": the concrete geometry of a picture.
#include <cstring>
#include <string>

#include "linux/cli/arguments.h"
#include "linux/cli/view_options.h"
#include "render/view_setup.h"

namespace {

const char viewUsage[] = "usage: lumaterra view [--defaults wallpaper|screensaver|preview] [--set FIELD=VALUE]...\n"
                         "                      [--size WxH] [--map-size WxH] [--time YYYY-MM-DDTHH:MM:SSZ]\n"
                         "Starts from a built-in view settings record (wallpaper by default), sets the\n"
                         "named fields (arrays, rectangles and colours as comma-separated numbers),\n"
                         "prepares the view for that output size (1920x1080), map size (4320x2160)\n"
                         "and moment (now), and prints zoom, viewLatitude, viewLongitude (radians),\n"
                         "sourceRect, earthRect and areaRect.\n";

void printRect(FILE* out, const char* name, const Rect32& r)
{
    // The four numbers are edges, not a position with a size: the width is right minus left.
    std::fprintf(out, "%s=%d,%d,%d,%d\n", name, r.left, r.top, r.right, r.bottom);
}

}  // namespace

int runViewCommand(int argc, char** argv, FILE* out, FILE* err)
{
    // The start is a built-in record and no folder is set up, so the saved views play no part in
    // the result.
    ViewSettings settings = wallpaperDefaults();
    int32_t mapWidth = 4320, mapHeight = 2160;
    SharedOptions shared;
    const char* defaultsName = "wallpaper";
    // The defaults come first, whatever their position, so that every --set applies on top of them.
    for (int i = 0; i + 1 < argc; i++)
        if (std::strcmp(argv[i], "--defaults") == 0)
            defaultsName = argv[i + 1];
    // With several --defaults the last one counts. This fills settings, so it has to run before
    // the loop below, where --set writes into the same record.
    if (!pickViewDefaults(defaultsName, &settings))
        return badArguments(err, "view", "--defaults takes wallpaper, screensaver or preview, not \"%s\"",
                            defaultsName);

    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(viewUsage, out);
            return exitSuccess;
        }
        int sharedOption = parseSharedOption(argc, argv, i, takesSize | takesTime, shared, "view", err);
        if (sharedOption < 0)
            return exitBadArguments;
        // A shared option has been taken together with its value, so the chain below must not look
        // at it again.
        if (sharedOption > 0)
            continue;
        // The first loop has already used the value; here it is only stepped over, or the name
        // would be reported as an unknown argument.
        if (optionWithValue(argc, argv, i, "--defaults")) {
            i++;
        } else if (optionWithValue(argc, argv, i, "--set")) {
            // Applied at once and in order, so the later of two --set for one field wins.
            if (!applyViewAssignment(&settings, argv[++i], "view", err))
                return exitBadArguments;
        } else if (optionWithValue(argc, argv, i, "--map-size")) {
            // The sizes are written straight into the variables that hold the defaults, so without
            // the option the map stays 4320x2160.
            if (!parseSize(argv[++i], &mapWidth, &mapHeight))
                return badArguments(err, "view", "--map-size takes WxH, not \"%s\"", argv[i]);
        } else {
            return unknownArgument(err, "view", argv[i]);
        }
    }
    // A width of 0 means that no --size was given. Both sides hang on that one test, so the
    // default is 1920x1080 as a pair.
    int32_t width = shared.width ? shared.width : 1920, height = shared.width ? shared.height : 1080;
    int64_t moment = shared.timeGiven ? shared.moment : utcNowSeconds();

    // Written after the options, so a --set of one of these four fields has no effect; --size and
    // --map-size are the way to change them.
    settings.outputWidth = width;
    settings.outputHeight = height;
    settings.mapWidth = mapWidth;
    settings.mapHeight = mapHeight;
    // Built-in preferences are used and not the saved ones, so that with a fixed --time the same
    // arguments print the same geometry for every user.
    fillRenderTimeFrom(settings, preferenceDefaults(), moment);
    // Comes last because the sizes and the moment have to be in the record first. The results are
    // written back into the same record, which is printed below.
    prepareView(settings);

    std::fprintf(out, "zoom=%.6f\n", settings.zoom);
    std::fprintf(out, "viewLatitude=%.6f\n", settings.viewLatitude);
    std::fprintf(out, "viewLongitude=%.6f\n", settings.viewLongitude);
    printRect(out, "sourceRect", settings.sourceRect);
    printRect(out, "earthRect", settings.earthRect);
    printRect(out, "areaRect", settings.areaRect);
    return exitSuccess;
}
