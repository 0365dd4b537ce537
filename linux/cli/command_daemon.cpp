// "lumaterra daemon": keeps the wallpaper current (see wallpaper_daemon.h);
// --install makes it start with the desktop session, --uninstall undoes it.
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "linux/cli/arguments.h"
#include "linux/cli/saved_views.h"
#include "linux/cli/user_service.h"
#include "linux/cli/view_options.h"
#include "linux/cli/wallpaper_daemon.h"

namespace {

const char daemonUsage[] =
    "usage: lumaterra daemon [--desktop NAME] [--monitors span|each] [--size WxH]\n"
    "                        [--program-folder DIR] [--data-folder DIR]\n"
    "       lumaterra daemon --install [--service systemd|autostart] [the options above]\n"
    "       lumaterra daemon --uninstall [--service systemd|autostart]\n"
    "Keeps the wallpaper current: makes the missing cloud maps at start,\n"
    "renders the saved wallpaper view every updateMinutes (lumaterra settings\n"
    "--set updateMinutes=N), sets it on the desktop, checks for new clouds\n"
    "once a minute when downloads are on (lumaterra prefs), logs one line per\n"
    "event, and ends on SIGTERM or Ctrl+C. A change of the saved settings (or\n"
    "SIGHUP) takes effect at once with a new picture.\n"
    "--install writes a systemd user unit and starts it (an XDG autostart entry\n"
    "where there is no systemd); --uninstall removes it.\n"
    "For trying the schedule out: --tick MS and --clock START,STEP (a clock that\n"
    "starts at START, YYYY-MM-DDTHH:MM:SSZ, and moves STEP seconds a tick).\n";

struct DaemonCommand {
    DaemonOptions options;
    bool install = false, uninstall = false;
    bool serviceGiven = false;
    ServiceKind service = serviceAutostart;
    std::vector<std::string> passOn;  // the options the installed service runs with
    const char* programFolder = nullptr;
    const char* dataFolder = nullptr;
};

void stopOnSignal(int)
{
    daemonStopRequested = true;
}

void reloadOnSignal(int)
{
    daemonReloadRequested = true;
}

bool parseClock(const char* text, DaemonOptions& o)
{
    const char* comma = std::strchr(text, ',');
    if (!comma)
        return false;
    std::string start(text, comma - text);
    char* end = nullptr;
    long step = std::strtol(comma + 1, &end, 10);
    return parseUtcMoment(start.c_str(), &o.clockStart) && end != comma + 1 && *end == '\0' && step > 0 &&
           (o.clockStep = step) > 0;
}

int parseDaemonOptions(int argc, char** argv, DaemonCommand& d, FILE* out, FILE* err)
{
    DaemonOptions& o = d.options;
    for (int i = 0; i < argc; i++) {
        int first = i;
        bool passed = true;
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(daemonUsage, out);
            return exitSuccess;
        }
        if (std::strcmp(argv[i], "--install") == 0) {
            d.install = true;
            passed = false;
        } else if (std::strcmp(argv[i], "--uninstall") == 0) {
            d.uninstall = true;
            passed = false;
        } else if (optionWithValue(argc, argv, i, "--service")) {
            const char* kind = argv[++i];
            if (std::strcmp(kind, "systemd") != 0 && std::strcmp(kind, "autostart") != 0)
                return badArguments(err, "daemon", "--service takes systemd or autostart, not \"%s\"", kind);
            d.serviceGiven = true;
            d.service = std::strcmp(kind, "systemd") == 0 ? serviceSystemd : serviceAutostart;
            passed = false;
        } else if (optionWithValue(argc, argv, i, "--desktop")) {
            o.request.desktop = desktopByName(argv[++i]);
            if (o.request.desktop == desktopUnknown)
                return badArguments(err, "daemon", "--desktop takes %s, not \"%s\"", desktopNames(), argv[i]);
        } else if (optionWithValue(argc, argv, i, "--monitors")) {
            const char* mode = argv[++i];
            if (std::strcmp(mode, "span") != 0 && std::strcmp(mode, "each") != 0)
                return badArguments(err, "daemon", "--monitors takes span or each, not \"%s\"", mode);
            o.request.eachMonitor = std::strcmp(mode, "each") == 0;
        } else if (optionWithValue(argc, argv, i, "--size")) {
            if (!parseSize(argv[++i], &o.request.width, &o.request.height))
                return badArguments(err, "daemon", "--size takes WxH, not \"%s\"", argv[i]);
        } else if (optionWithValue(argc, argv, i, "--tick")) {
            char* end = nullptr;
            long ms = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || ms < 1 || ms > 60000)
                return badArguments(err, "daemon", "--tick takes milliseconds 1..60000, not \"%s\"", argv[i]);
            o.tickMilliseconds = static_cast<uint32_t>(ms);
        } else if (optionWithValue(argc, argv, i, "--clock")) {
            if (!parseClock(argv[++i], o))
                return badArguments(err, "daemon", "--clock takes START,STEP, not \"%s\"", argv[i]);
        } else if (optionWithValue(argc, argv, i, "--program-folder")) {
            d.programFolder = argv[++i];
            passed = false;  // passed on as an absolute path
        } else if (optionWithValue(argc, argv, i, "--data-folder")) {
            d.dataFolder = argv[++i];
            passed = false;
        } else {
            return badArguments(err, "daemon", "unknown or incomplete argument \"%s\" (see --help)", argv[i]);
        }
        for (int k = first; passed && k <= i; k++)
            d.passOn.push_back(argv[k]);
    }
    return -1;
}

std::string absolutePath(const char* path)
{
    char resolved[PATH_MAX];
    return realpath(path, resolved) ? std::string(resolved) : std::string(path);
}

int changeService(DaemonCommand& d, FILE* out, FILE* err)
{
    ServiceKind kind = d.serviceGiven ? d.service : availableServiceKind();
    std::string problem;
    if (d.uninstall) {
        if (!uninstallService(kind, &problem)) {
            std::fprintf(err, "lumaterra daemon: %s\n", problem.c_str());
            return exitFailure;
        }
        std::fprintf(out, "removed %s\n", serviceFilePath(kind).c_str());
        return exitSuccess;
    }
    std::vector<std::string> command = {absolutePath("/proc/self/exe"), "daemon"};
    if (d.programFolder)
        command.insert(command.end(), {"--program-folder", absolutePath(d.programFolder)});
    if (d.dataFolder)
        command.insert(command.end(), {"--data-folder", absolutePath(d.dataFolder)});
    command.insert(command.end(), d.passOn.begin(), d.passOn.end());
    if (!installService(kind, command, &problem)) {
        std::fprintf(err, "lumaterra daemon: %s\n", problem.c_str());
        return exitFailure;
    }
    std::fprintf(out, "installed %s\n", serviceFilePath(kind).c_str());
    return exitSuccess;
}

}  // namespace

int runDaemonCommand(int argc, char** argv, FILE* out, FILE* err)
{
    DaemonCommand d;
    int status = parseDaemonOptions(argc, argv, d, out, err);
    if (status >= 0)
        return status;
    if (d.install || d.uninstall)
        return changeService(d, out, err);
    if (!findSessionDesktop(&d.options.request.desktop, "daemon", err))
        return exitFailure;
    if (!setUpFolders(d.programFolder, d.dataFolder, "daemon", err))
        return exitFailure;
    loadSavedSettings();
    daemonStopRequested = false;
    std::signal(SIGTERM, stopOnSignal);
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGHUP, reloadOnSignal);
    return runWallpaperDaemon(d.options, out);
}
