// "lumaterra wallpaper": renders the saved wallpaper view at the size of the
// screen and sets it as the wallpaper of the desktop it finds itself on.
#include <cstring>
#include <string>

#include "base/data_folder.h"
#include "clouds/cloud_preparation.h"
#include "linux/cli/arguments.h"
#include "linux/cli/cloud_download_hooks.h"
#include "linux/cli/desktop_update.h"
#include "linux/cli/saved_views.h"
#include "linux/cli/view_options.h"
#include "platform/clock.h"

namespace {

const char wallpaperUsage[] = "usage: lumaterra wallpaper [--desktop NAME] [--monitors span|each] [--size WxH]\n"
                              "                           [--time YYYY-MM-DDTHH:MM:SSZ]\n"
                              "                           [--program-folder DIR] [--data-folder DIR]\n"
                              "Renders the saved wallpaper view (lumaterra settings) at the size of the\n"
                              "screen and makes it the desktop wallpaper. The desktop is found from the\n"
                              "session (XDG_CURRENT_DESKTOP, SWAYSOCK, DISPLAY) unless --desktop names it:\n"
                              "gnome, kde, xfce, cinnamon, mate, sway or x11. With several monitors, one\n"
                              "picture spans them all (span), or each monitor gets a picture of its own\n"
                              "size (each). lumaterra daemon keeps it current.\n"
                              "       lumaterra wallpaper --restore [--program-folder DIR] [--data-folder DIR]\n"
                              "puts back the wallpaper you had before Lumaterra's first picture (GNOME,\n"
                              "Cinnamon, MATE, XFCE) and removes Lumaterra's pictures.\n";

struct WallpaperOptions {
    SharedOptions shared;
    bool restore = false;
};

// Returns -1 to go on, else the exit status, so a caller can treat any value from 0 up as the end
// of the command.
int parseWallpaperOptions(int argc, char** argv, WallpaperOptions& o, FILE* out, FILE* err)
{
    // These shared options are also accepted along with --restore, where only the desktop and the
    // folders are used.
    const unsigned accepted = takesSize | takesTime | takesDesktop | takesMonitors | takesFolders;
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(wallpaperUsage, out);
            return exitSuccess;
        }
        int shared = parseSharedOption(argc, argv, i, accepted, o.shared, "wallpaper", err);
        if (shared < 0)
            return exitBadArguments;
        if (shared > 0)
            continue;
        // --restore takes no value and is tested only after the shared options have declined the
        // argument.
        if (std::strcmp(argv[i], "--restore") == 0)
            o.restore = true;
        else
            return unknownArgument(err, "wallpaper", argv[i]);
    }
    return -1;
}

// The size is passed on as parsed, with 0 where none was given, and the desktop may still be
// unknown: findSessionDesktop must settle it before the request is used.
WallpaperRequest requestOf(const SharedOptions& shared)
{
    WallpaperRequest request;
    request.desktop = static_cast<DesktopKind>(shared.desktop);
    request.eachMonitor = shared.eachMonitor;
    request.width = shared.width;
    request.height = shared.height;
    request.moment = shared.timeGiven ? shared.moment : utcNowSeconds();
    return request;
}

}  // namespace

// The desktop of the session, or a message naming what was looked at.
bool findSessionDesktop(DesktopKind* kind, const char* command, FILE* err)
{
    // A desktop named with --desktop wins, and the session is then not examined at all; *kind is
    // both the input and the result.
    if (*kind != desktopUnknown)
        return true;
    SessionEnvironment session = readSessionEnvironment();
    *kind = detectDesktop(session);
    if (*kind != desktopUnknown)
        return true;
    // The message shows the values the detection worked from, so the user can see why nothing
    // matched. For the Sway socket it tells only whether it is set, not its path.
    std::fprintf(err,
                 "lumaterra %s: no desktop found (XDG_CURRENT_DESKTOP=\"%s\", DESKTOP_SESSION=\"%s\", "
                 "SWAYSOCK %s, WAYLAND_DISPLAY=\"%s\", DISPLAY=\"%s\"); name it with --desktop %s\n",
                 command, session.currentDesktop.c_str(), session.sessionDesktop.c_str(),
                 session.swaySocket.empty() ? "unset" : "set", session.waylandDisplay.c_str(), session.display.c_str(),
                 desktopNames());
    return false;
}

// As the daemon does at start: a fresh data folder gets its cloud maps from
// the installed cloud data, so that the first picture has clouds. A map that
// cannot be made is told after the picture (warnWhenCloudMapMissing).
void makeMissingCloudMaps(const ViewSettings& view)
{
    // A view without clouds needs no cloud maps, so the preparation is skipped. The caller must
    // have loaded the saved view by then.
    if (!view.cloudsEnabled)
        return;
    // The hooks go in before the preparation, so that they are in place for any download it makes.
    installTerminalCloudDownloadHooks();
    prepareCloudMaps(false);
}

int restoreCommand(const WallpaperOptions& o, FILE* out, FILE* err)
{
    if (!setUpFolders(o.shared.programFolder, o.shared.dataFolder, "wallpaper", err))
        return exitFailure;
    std::string message;
    DesktopKind session = static_cast<DesktopKind>(o.shared.desktop);
    // Unlike findSessionDesktop, this does not stop when detection finds nothing:
    // restoreUserWallpaper gets the unknown desktop and decides on the outcome and the message.
    if (session == desktopUnknown)
        session = detectDesktop(readSessionEnvironment());
    int32_t result = restoreUserWallpaper(session, &message);
    // One message serves both outcomes: a failure goes to err with the command's name in front,
    // anything else goes to out as it is. Any result other than restoreFailed counts as success.
    std::fprintf(result == restoreFailed ? err : out, "%s%s\n", result == restoreFailed ? "lumaterra wallpaper: " : "",
                 message.c_str());
    return result == restoreFailed ? exitFailure : exitSuccess;
}

int runWallpaperCommand(int argc, char** argv, FILE* out, FILE* err)
{
    WallpaperOptions o;
    int status = parseWallpaperOptions(argc, argv, o, out, err);
    if (status >= 0)
        return status;
    // Branches off before a desktop is required and before settings are loaded, so putting the old
    // wallpaper back does not depend on a readable view or on its cloud maps.
    if (o.restore)
        return restoreCommand(o, out, err);
    WallpaperRequest request = requestOf(o.shared);
    // Settled before the folders are set up, so a run outside a desktop session ends without
    // touching them.
    if (!findSessionDesktop(&request.desktop, "wallpaper", err))
        return exitFailure;
    if (!setUpFolders(o.shared.programFolder, o.shared.dataFolder, "wallpaper", err))
        return exitFailure;
    loadSavedSettings();
    // Needs the view loaded just above, and must come before the update, which renders the picture
    // and would otherwise find no cloud maps in a fresh data folder.
    makeMissingCloudMaps(viewCopies[wallpaperCopy]);
    WallpaperOutcome outcome;
    // On success outcome holds the picture's path, size and number of monitors; on failure its
    // problem text explains the code.
    int32_t code = updateDesktopWallpaper(request, viewCopies[wallpaperCopy], &outcome);
    if (code != 0) {
        std::fprintf(err, "lumaterra wallpaper: error %d: %s on %s; the wallpaper stays as it was\n",
                     static_cast<int>(code), outcome.problem.c_str(), desktopName(request.desktop));
        return exitFailure;
    }
    // Said only once the wallpaper is set, and without changing the exit status: a picture without
    // clouds still counts as done.
    warnWhenCloudMapMissing(viewCopies[wallpaperCopy], "wallpaper", err);
    // One line sums up the result, with the plural taken from the count: "(1920x1080, 1 monitor,
    // ...)" but "(3840x1080, 2 monitors, ...)".
    std::fprintf(out, "%s (%dx%d, %d monitor%s, %s)\n", outcome.picturePath.c_str(), static_cast<int>(outcome.width),
                 static_cast<int>(outcome.height), static_cast<int>(outcome.monitorCount),
                 outcome.monitorCount == 1 ? "" : "s", desktopName(request.desktop));
    return exitSuccess;
}
