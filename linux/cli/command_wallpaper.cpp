// "lumaterra wallpaper": renders the saved wallpaper view at the size of the
// screen and sets it as the wallpaper of the desktop it finds itself on.
#include <cstring>

#include "base/data_folder.h"
#include "linux/cli/arguments.h"
#include "linux/cli/desktop_update.h"
#include "linux/cli/saved_views.h"
#include "linux/cli/view_options.h"
#include "platform/clock.h"

namespace {

const char wallpaperUsage[] =
    "usage: lumaterra wallpaper [--desktop NAME] [--monitors span|each] [--size WxH]\n"
    "                           [--time YYYY-MM-DDTHH:MM:SSZ]\n"
    "                           [--program-folder DIR] [--data-folder DIR]\n"
    "Renders the saved wallpaper view (lumaterra settings) at the size of the\n"
    "screen and makes it the desktop wallpaper. The desktop is found from the\n"
    "session (XDG_CURRENT_DESKTOP, SWAYSOCK, DISPLAY) unless --desktop names it:\n"
    "gnome, kde, xfce, cinnamon, mate, sway or x11. With several monitors, one\n"
    "picture spans them all (span), or each monitor gets a picture of its own\n"
    "size (each). lumaterra daemon keeps it current.\n";

struct WallpaperOptions {
    WallpaperRequest request;
    const char* desktop = nullptr;
    const char* programFolder = nullptr;
    const char* dataFolder = nullptr;
};

int parseWallpaperOptions(int argc, char** argv, WallpaperOptions& o, FILE* out, FILE* err)
{
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(wallpaperUsage, out);
            return exitSuccess;
        }
        if (optionWithValue(argc, argv, i, "--desktop")) {
            o.desktop = argv[++i];
            o.request.desktop = desktopByName(o.desktop);
            if (o.request.desktop == desktopUnknown)
                return badArguments(err, "wallpaper", "--desktop takes %s, not \"%s\"", desktopNames(), o.desktop);
        } else if (optionWithValue(argc, argv, i, "--monitors")) {
            const char* mode = argv[++i];
            if (std::strcmp(mode, "span") != 0 && std::strcmp(mode, "each") != 0)
                return badArguments(err, "wallpaper", "--monitors takes span or each, not \"%s\"", mode);
            o.request.eachMonitor = std::strcmp(mode, "each") == 0;
        } else if (optionWithValue(argc, argv, i, "--size")) {
            if (!parseSize(argv[++i], &o.request.width, &o.request.height))
                return badArguments(err, "wallpaper", "--size takes WxH, not \"%s\"", argv[i]);
        } else if (optionWithValue(argc, argv, i, "--time")) {
            if (!parseUtcMoment(argv[++i], &o.request.moment))
                return badArguments(err, "wallpaper", "--time takes YYYY-MM-DDTHH:MM:SSZ, not \"%s\"", argv[i]);
        } else if (optionWithValue(argc, argv, i, "--program-folder")) {
            o.programFolder = argv[++i];
        } else if (optionWithValue(argc, argv, i, "--data-folder")) {
            o.dataFolder = argv[++i];
        } else {
            return badArguments(err, "wallpaper", "unknown or incomplete argument \"%s\" (see --help)", argv[i]);
        }
    }
    return -1;
}

}  // namespace

// The desktop of the session, or a message naming what was looked at.
bool findSessionDesktop(DesktopKind* kind, const char* command, FILE* err)
{
    if (*kind != desktopUnknown)
        return true;
    SessionEnvironment session = readSessionEnvironment();
    *kind = detectDesktop(session);
    if (*kind != desktopUnknown)
        return true;
    std::fprintf(err,
                 "lumaterra %s: no desktop found (XDG_CURRENT_DESKTOP=\"%s\", DESKTOP_SESSION=\"%s\", "
                 "SWAYSOCK %s, WAYLAND_DISPLAY=\"%s\", DISPLAY=\"%s\"); name it with --desktop %s\n",
                 command, session.currentDesktop.c_str(), session.sessionDesktop.c_str(),
                 session.swaySocket.empty() ? "unset" : "set", session.waylandDisplay.c_str(),
                 session.display.c_str(), desktopNames());
    return false;
}

int runWallpaperCommand(int argc, char** argv, FILE* out, FILE* err)
{
    WallpaperOptions o;
    o.request.moment = utcNowSeconds();
    int status = parseWallpaperOptions(argc, argv, o, out, err);
    if (status >= 0)
        return status;
    if (!findSessionDesktop(&o.request.desktop, "wallpaper", err))
        return exitFailure;
    if (!setUpFolders(o.programFolder, o.dataFolder, "wallpaper", err))
        return exitFailure;
    loadSavedSettings();
    WallpaperOutcome outcome;
    int32_t code = updateDesktopWallpaper(o.request, viewCopies[wallpaperCopy], &outcome);
    if (code != 0) {
        std::fprintf(err, "lumaterra wallpaper: error %d: %s on %s; the wallpaper stays as it was\n",
                     static_cast<int>(code), outcome.problem.c_str(), desktopName(o.request.desktop));
        return exitFailure;
    }
    warnWhenCloudMapMissing(viewCopies[wallpaperCopy], "wallpaper", err);
    std::fprintf(out, "%s (%dx%d, %d monitor%s, %s)\n", outcome.picturePath.c_str(), static_cast<int>(outcome.width),
                 static_cast<int>(outcome.height), static_cast<int>(outcome.monitorCount),
                 outcome.monitorCount == 1 ? "" : "s", desktopName(o.request.desktop));
    return exitSuccess;
}
