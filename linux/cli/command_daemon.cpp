// "lumaterra daemon": keeps the wallpaper current (see wallpaper_daemon.h);
// --install makes it start with the desktop session, --uninstall undoes it
// and puts the user's own wallpaper back, --status tells what runs.
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "base/data_folder.h"
#include "linux/cli/arguments.h"
#include "linux/cli/daemon_install.h"
#include "linux/cli/daemon_state.h"
#include "linux/cli/desktop_update.h"
#include "linux/cli/saved_views.h"
#include "linux/cli/user_service.h"
#include "linux/cli/view_options.h"
#include "linux/cli/wallpaper_daemon.h"
#include "platform/file_ops.h"
#include "platform/posix/native_path.h"

namespace {

const char daemonUsage[] = "usage: lumaterra daemon [--desktop NAME] [--monitors span|each] [--size WxH]\n"
                           "                        [--program-folder DIR] [--data-folder DIR]\n"
                           "       lumaterra daemon --install [--service systemd|autostart] [the options above]\n"
                           "       lumaterra daemon --uninstall [--program-folder DIR] [--data-folder DIR]\n"
                           "       lumaterra daemon --status [--program-folder DIR] [--data-folder DIR]\n"
                           "Keeps the wallpaper current: makes the missing cloud maps at start, sets a\n"
                           "picture at once, renders the saved wallpaper view every updateMinutes\n"
                           "(lumaterra settings --set updateMinutes=N), sets it on the desktop, checks\n"
                           "for new clouds once a minute when downloads are on (lumaterra prefs), logs\n"
                           "one line per event, and ends on SIGTERM or Ctrl+C. A change of the saved\n"
                           "settings (or SIGHUP) takes effect at once with a new picture.\n"
                           "--install writes a systemd user unit and starts it (where there is no\n"
                           "systemd user session, an XDG autostart entry, and starts the daemon now);\n"
                           "--uninstall stops it, removes the unit and the entry, and puts back the\n"
                           "wallpaper you had before; --status says how it is installed, whether it\n"
                           "runs, and its last and next picture.\n"
                           "For trying the schedule out: --tick MS and --clock START,STEP (a clock that\n"
                           "starts at START, YYYY-MM-DDTHH:MM:SSZ, and moves STEP seconds a tick).\n";

// Everything parseDaemonOptions learns from the command line. A plain run hands options to
// runWallpaperDaemon; --install, --uninstall and --status work from the folders, the desktop and
// the service kind instead.
struct DaemonCommand {
    DaemonOptions options;
    SharedOptions shared;
    bool install = false, uninstall = false, status = false;
    // Tells a --service on the command line from the default below; when it is false,
    // installCommand asks availableServiceKind and does not look at service.
    bool serviceGiven = false;
    ServiceKind service = serviceAutostart;
    // Leaves out --install and --service, so that the service runs the daemon rather than
    // installing it again, and the folders, which installCommand adds itself as absolute paths.
    std::vector<std::string> passOn;  // the options the installed service runs with
};

// Only sets a flag: a handler can break in at any point of the program, where printing or
// allocating memory is not allowed.
void stopOnSignal(int)
{
    daemonStopRequested = true;
}

void reloadOnSignal(int)
{
    daemonReloadRequested = true;
}

// Splits "START,STEP" at the first comma, so "START,600" gives a clock that moves 600 seconds a
// tick. False when the comma is missing, START is no UTC moment, or STEP is empty, not wholly a
// number, or below 1.
bool parseClock(const char* text, DaemonOptions& o)
{
    const char* comma = std::strchr(text, ',');
    if (!comma)
        return false;
    std::string start(text, comma - text);
    char* end = nullptr;
    long step = std::strtol(comma + 1, &end, 10);
    // The end tests refuse a STEP without digits and one with something after them, such as
    // "600s". The assignment sits inside the condition so that the value as stored in clockStep is
    // tested too, not only the long it came from.
    return parseUtcMoment(start.c_str(), &o.clockStart) && end != comma + 1 && *end == '\0' && step > 0 &&
           (o.clockStep = step) > 0;
}

// -1 to go on, else the exit status.
int parseDaemonOption(int argc, char** argv, int& i, DaemonCommand& d, FILE* err)
{
    // i comes in on the option's own word and is left on the last word used, the value if there is
    // one, so that the caller's i++ reaches the next option.
    DaemonOptions& o = d.options;
    if (std::strcmp(argv[i], "--install") == 0) {
        d.install = true;
    } else if (std::strcmp(argv[i], "--uninstall") == 0) {
        d.uninstall = true;
    } else if (std::strcmp(argv[i], "--status") == 0) {
        d.status = true;
    } else if (optionWithValue(argc, argv, i, "--service")) {
        const char* kind = argv[++i];
        if (std::strcmp(kind, "systemd") != 0 && std::strcmp(kind, "autostart") != 0)
            return badArguments(err, "daemon", "--service takes systemd or autostart, not \"%s\"", kind);
        d.serviceGiven = true;
        // Only the two known words get this far, so one comparison decides.
        d.service = std::strcmp(kind, "systemd") == 0 ? serviceSystemd : serviceAutostart;
    } else if (optionWithValue(argc, argv, i, "--tick")) {
        char* end = nullptr;
        long ms = std::strtol(argv[++i], &end, 10);
        // Refuses a value without digits (end has not moved) and one with a tail such as "50ms". A
        // number too large for a long is refused as well, since strtol then gives the largest or
        // smallest long, outside 1..60000.
        if (end == argv[i] || *end != '\0' || ms < 1 || ms > 60000)
            return badArguments(err, "daemon", "--tick takes milliseconds 1..60000, not \"%s\"", argv[i]);
        o.tickMilliseconds = static_cast<uint32_t>(ms);
        // Both words are kept as typed, so that an installed daemon ticks just as one started by
        // hand with the same options.
        d.passOn.insert(d.passOn.end(), {"--tick", argv[i]});
    } else if (optionWithValue(argc, argv, i, "--clock")) {
        if (!parseClock(argv[++i], o))
            return badArguments(err, "daemon", "--clock takes START,STEP, not \"%s\"", argv[i]);
        d.passOn.insert(d.passOn.end(), {"--clock", argv[i]});
    } else {
        return unknownArgument(err, "daemon", argv[i]);
    }
    return -1;
}

// Gives -1 when the command is to go on, else the exit status to end with. --help ends with
// success, so the caller has to test for >= 0 and not for an error.
int parseDaemonOptions(int argc, char** argv, DaemonCommand& d, FILE* out, FILE* err)
{
    const unsigned accepted = takesSize | takesDesktop | takesMonitors | takesFolders;
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(daemonUsage, out);
            return exitSuccess;
        }
        // Keeps the place of the option's own word, since i stands on its value once
        // parseSharedOption has taken it; the two together form the pair that is passed on.
        int first = i;
        // Three results: below 0 the option was wrong, above 0 it was taken, and 0 means it is not
        // a shared one, so the daemon's own options are tried next.
        int shared = parseSharedOption(argc, argv, i, accepted, d.shared, "daemon", err);
        if (shared < 0)
            return exitBadArguments;
        if (shared > 0) {
            // The folders are passed on as absolute paths, the rest as typed.
            if (std::strcmp(argv[first], "--program-folder") != 0 && std::strcmp(argv[first], "--data-folder") != 0)
                d.passOn.insert(d.passOn.end(), {argv[first], argv[i]});
            continue;
        }
        int status = parseDaemonOption(argc, argv, i, d, err);
        if (status >= 0)
            return status;
    }
    // Each bool adds 0 or 1, so the sum counts the modes asked for: --install given twice is still
    // 1, --install with --status is 2 and refused.
    if (d.install + d.uninstall + d.status > 1)
        return badArguments(err, "daemon", "--install, --uninstall and --status exclude each other");
    // Copied once the loop is over, so the shared options may stand anywhere on the command line.
    WallpaperRequest& request = d.options.request;
    request.desktop = static_cast<DesktopKind>(d.shared.desktop);
    request.eachMonitor = d.shared.eachMonitor;
    request.width = d.shared.width;
    request.height = d.shared.height;
    return -1;
}

// Resolves links and relative parts, because a service does not start in the folder where the user
// typed the command. realpath needs an existing path; when it fails, the path comes back as given.
std::string absolutePath(const char* path)
{
    char resolved[PATH_MAX];
    return realpath(path, resolved) ? std::string(resolved) : std::string(path);
}

// Writes the form that --clock takes for its START. That is 20 characters, so the 32 bytes hold it
// with its end.
std::string utcText(int64_t moment)
{
    std::time_t t = static_cast<std::time_t>(moment);
    std::tm utc;
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Waits until the daemon process is gone after SIGTERM: it ends after the
// picture it is rendering, so the bound allows for a large one.
bool stopDaemonProcess(long pid)
{
    // kill takes 0 and negative numbers as process groups, 0 being the caller's own, so these must
    // not get through.
    if (pid <= 0)
        return false;
    // ESRCH means that the process has already ended, which is what was wanted; other errors, such
    // as a missing permission, count as failure.
    if (kill(static_cast<pid_t>(pid), SIGTERM) != 0)
        return errno == ESRCH;
    // 3000 rounds of 20 ms make about 60 seconds. The state is read afresh in each round, so the
    // wait ends soon after the daemon does.
    for (int k = 0; k < 3000; k++) {
        if (!readDaemonState().running)
            return true;
        usleep(20000);
    }
    return false;
}

// The order matters: the service goes first, then a daemon that still runs is stopped, and the
// wallpaper is put back last, since a living daemon could set its next picture over it. A failure
// ends the work at that step; the command can be run again, as service files already gone are
// skipped.
int uninstallDaemonService(const char* programFolderGiven, const char* dataFolderGiven, DesktopKind session, FILE* out,
                           FILE* err)
{
    bool removedAny = false;
    // Both kinds are looked for, as installing one does not remove the other here.
    for (ServiceKind kind : {serviceSystemd, serviceAutostart}) {
        std::string path = serviceFilePath(kind), problem;
        if (!fileExists(path.c_str()))
            continue;
        if (!uninstallService(kind, &problem)) {
            std::fprintf(err, "lumaterra daemon: %s\n", problem.c_str());
            return exitFailure;
        }
        std::fprintf(out, "removed %s\n", path.c_str());
        removedAny = true;
    }
    if (!removedAny)
        std::fprintf(out, "no daemon service to remove (none in %s or %s)\n", serviceFilePath(serviceSystemd).c_str(),
                     serviceFilePath(serviceAutostart).c_str());
    // Comes before readDaemonState, as in the other commands here; keep that order.
    if (!setUpFolders(programFolderGiven, dataFolderGiven, "daemon", err))
        return exitFailure;
    DaemonState state = readDaemonState();
    // Removing the service need not end the daemon: one started by hand or by startDetached can
    // still be running.
    if (state.running) {
        if (!stopDaemonProcess(state.pid)) {
            std::fprintf(err, "lumaterra daemon: the daemon (process %ld) does not stop\n", state.pid);
            return exitFailure;
        }
        std::fprintf(out, "stopped the daemon (process %ld)\n", state.pid);
    }
    std::string message;
    // A desktop given by the caller wins; the session's environment is asked only when there is
    // none.
    if (session == desktopUnknown)
        session = detectDesktop(readSessionEnvironment());
    int32_t restored = restoreUserWallpaper(session, &message);
    // Only restoreFailed goes to err and makes the command fail; other results print their message
    // plainly and count as success.
    std::fprintf(restored == restoreFailed ? err : out, "%s%s\n", restored == restoreFailed ? "lumaterra daemon: " : "",
                 message.c_str());
    return restored == restoreFailed ? exitFailure : exitSuccess;
}

int uninstallCommand(const DaemonCommand& d, FILE* out, FILE* err)
{
    return uninstallDaemonService(d.shared.programFolder, d.shared.dataFolder,
                                  static_cast<DesktopKind>(d.shared.desktop), out, err);
}

// Starts the daemon apart from this process (its own session, no terminal,
// its log in the file), for an autostart entry that would otherwise wait for
// the next login.
long startDetached(const std::vector<std::string>& command, const std::string& logFile)
{
    std::fflush(nullptr);  // nothing buffered here is written twice by the children
    // Brings the daemon's process number back: the second fork tells it only to the child in
    // between, not to this process.
    int report[2];
    if (pipe(report) != 0)
        return -1;
    pid_t child = fork();
    // Two forks: the child opens a session of its own with setsid, starts the daemon in it and
    // ends at once. The daemon is then no session leader, so it does not pick up a terminal by
    // opening one, and this process is not its parent and need not wait for it.
    if (child == 0) {
        setsid();
        pid_t daemon = fork();
        if (daemon == 0) {
            // Open descriptors outlive execv, so the daemon would hold the pipe for as long as it
            // runs.
            close(report[0]);
            close(report[1]);
            std::freopen("/dev/null", "r", stdin);
            // "w" empties the file, so the log starts anew with each start made here. If it cannot
            // be opened, the daemon runs without a log.
            if (!std::freopen(logFile.c_str(), "w", stdout))
                std::freopen("/dev/null", "w", stdout);
            // Errors share the descriptor of the log and so its write position; opening the file a
            // second time would let the two streams overwrite each other.
            dup2(fileno(stdout), 2);
            // The pointers borrow the strings of command, which stay in place until execv replaces
            // the process. The list has to end with a null pointer.
            std::vector<char*> argv;
            for (const std::string& word : command)
                argv.push_back(const_cast<char*>(word.c_str()));
            argv.push_back(nullptr);
            // Returns only when the program could not be started. There is no search along PATH,
            // so the first word must be a path. _exit then leaves without running the exit
            // handlers copied from the parent.
            execv(argv[0], argv.data());
            _exit(127);
        }
        // Sent as a long, the type the reader below expects. If the second fork failed, this sends
        // -1, which the caller takes as not started.
        long pid = daemon;
        ssize_t ignored = write(report[1], &pid, sizeof pid);
        (void)ignored;
        _exit(0);
    }
    // With this end left open, read would wait forever if the child died before writing; closed,
    // it sees the end of the pipe and pid becomes -1.
    close(report[1]);
    long pid = -1;
    if (child < 0 || read(report[0], &pid, sizeof pid) != static_cast<ssize_t>(sizeof pid))
        pid = -1;
    close(report[0]);
    // Collects the child in between, which ends right after its write, so no zombie is left
    // behind.
    if (child > 0)
        waitpid(child, nullptr, 0);
    return pid;
}

// Installs the service of that kind for the command line and, for an
// autostart entry, starts the daemon now unless one runs.
int installDaemonService(ServiceKind kind, const std::string& why, const std::vector<std::string>& command,
                         const char* programFolderGiven, const char* dataFolderGiven, FILE* out, FILE* err)
{
    std::string problem;
    if (!installService(kind, command, &problem)) {
        std::fprintf(err, "lumaterra daemon: %s\n", problem.c_str());
        return exitFailure;
    }
    std::fprintf(out, "installed %s\n", serviceFilePath(kind).c_str());
    if (kind == serviceSystemd)
        return exitSuccess;
    // why is empty when --service chose the kind, as nothing had to be explained then.
    if (!why.empty())
        std::fprintf(out, "%s: the autostart entry starts the daemon at each login\n", why.c_str());
    if (!setUpFolders(programFolderGiven, dataFolderGiven, "daemon", err))
        return exitFailure;
    DaemonState state = readDaemonState();
    // A running daemon is left alone: it keeps the options it was started with, and the new
    // command line counts from the next start.
    if (state.running) {
        std::fprintf(out, "the daemon already runs (process %ld)\n", state.pid);
        return exitSuccess;
    }
    // dataFolder is set up by setUpFolders above, so the path cannot be built earlier.
    std::string log = nativePath(dataFolder) + "/LMDaemon.log";
    long pid = startDetached(command, log);
    // Covers a failed pipe and both forks. The autostart entry stays installed, hence the hint at
    // the next login.
    if (pid <= 0) {
        std::fprintf(err, "lumaterra daemon: the daemon cannot be started now; it starts at the next login\n");
        return exitFailure;
    }
    std::fprintf(out, "started the daemon now (process %ld, its log in %s)\n", pid, log.c_str());
    return exitSuccess;
}

int installCommand(const DaemonCommand& d, FILE* out, FILE* err)
{
    std::string why;
    // A kind given by the user is taken without asking what the session offers, and why then stays
    // empty.
    ServiceKind kind = d.serviceGiven ? d.service : availableServiceKind(&why);
    // The link leads to the running program itself, so the service gets its full path even when
    // the shell found it along PATH.
    std::vector<std::string> command = {absolutePath("/proc/self/exe"), "daemon"};
    if (d.shared.programFolder)
        command.insert(command.end(), {"--program-folder", absolutePath(d.shared.programFolder)});
    if (d.shared.dataFolder)
        command.insert(command.end(), {"--data-folder", absolutePath(d.shared.dataFolder)});
    // With --size 800x600 --data-folder d typed in /home/u, the command becomes PROGRAM daemon
    // --data-folder /home/u/d --size 800x600.
    command.insert(command.end(), d.passOn.begin(), d.passOn.end());
    return installDaemonService(kind, why, command, d.shared.programFolder, d.shared.dataFolder, out, err);
}

// Succeeds whether or not a daemon is installed or running; only folders that cannot be set up
// make it fail, and the installed lines are out by then.
int statusCommand(const DaemonCommand& d, FILE* out, FILE* err)
{
    bool installed = false;
    for (ServiceKind kind : {serviceSystemd, serviceAutostart}) {
        std::string path = serviceFilePath(kind);
        if (!fileExists(path.c_str()))
            continue;
        installed = true;
        std::fprintf(out, "installed: %s %s\n", kind == serviceSystemd ? "systemd user unit" : "autostart entry",
                     path.c_str());
    }
    if (!installed)
        std::fprintf(out, "installed: no (lumaterra daemon --install)\n");
    if (!setUpFolders(d.shared.programFolder, d.shared.dataFolder, "daemon", err))
        return exitFailure;
    loadSavedSettings();
    DaemonState state = readDaemonState();
    if (state.running)
        std::fprintf(out, "running: yes (process %ld)\n", state.pid);
    else
        std::fprintf(out, "running: no\n");
    if (state.lastMoment > 0 && !state.lastPicture.empty())
        std::fprintf(out, "last picture: %s (%s)%s\n", state.lastPicture.c_str(), utcText(state.lastMoment).c_str(),
                     fileExists(state.lastPicture.c_str()) ? "" : ", since removed");
    else
        std::fprintf(out, "last picture: none yet\n");
    // The planned moment counts only while the daemon runs; one left in the state by a daemon that
    // has ended will not be kept.
    if (state.running && state.nextMoment > 0)
        std::fprintf(out, "next picture: %s (every %d minutes)\n", utcText(state.nextMoment).c_str(),
                     static_cast<int>(viewCopies[wallpaperCopy].updateMinutes));
    else
        std::fprintf(out, "next picture: when the daemon runs\n");
    return exitSuccess;
}

}  // namespace

// Reads the options, then branches to one of the three service modes or, with none given, becomes
// the daemon itself and stays in runWallpaperDaemon until that returns.
int runDaemonCommand(int argc, char** argv, FILE* out, FILE* err)
{
    DaemonCommand d;
    int status = parseDaemonOptions(argc, argv, d, out, err);
    if (status >= 0)
        return status;
    if (d.status)
        return statusCommand(d, out, err);
    if (d.uninstall)
        return uninstallCommand(d, out, err);
    if (d.install)
        return installCommand(d, out, err);
    // Asked for only here: --install leaves the desktop to the daemon it starts, and --uninstall
    // detects it on its own.
    if (!findSessionDesktop(&d.options.request.desktop, "daemon", err))
        return exitFailure;
    if (!setUpFolders(d.shared.programFolder, d.shared.dataFolder, "daemon", err))
        return exitFailure;
    loadSavedSettings();
    // The flags are cleared before the handlers are in place; the other way round, a signal
    // arriving in between would be forgotten.
    daemonStopRequested = false;
    daemonReloadRequested = false;
    std::signal(SIGTERM, stopOnSignal);
    std::signal(SIGINT, stopOnSignal);
    // Without a handler, SIGHUP would end the process.
    std::signal(SIGHUP, reloadOnSignal);
    return runWallpaperDaemon(d.options, out);
}

// The way in for other code, with no options beyond the folders and the kind picked by
// availableServiceKind. program is used as it stands and should be a full path, since neither a
// service nor execv starts in the caller's folder with certainty.
int installDaemon(const std::string& program, const char* programFolderGiven, const char* dataFolderGiven, FILE* out,
                  FILE* err)
{
    std::string why;
    ServiceKind kind = availableServiceKind(&why);
    std::vector<std::string> command = {program, "daemon"};
    if (programFolderGiven)
        command.insert(command.end(), {"--program-folder", absolutePath(programFolderGiven)});
    if (dataFolderGiven)
        command.insert(command.end(), {"--data-folder", absolutePath(dataFolderGiven)});
    return installDaemonService(kind, why, command, programFolderGiven, dataFolderGiven, out, err);
}

// desktopUnknown makes the shared function detect the desktop from the session.
int uninstallDaemon(const char* programFolderGiven, const char* dataFolderGiven, DesktopKind desktop, FILE* out,
                    FILE* err)
{
    return uninstallDaemonService(programFolderGiven, dataFolderGiven, desktop, out, err);
}

// Looks only for the service files, so it is true for an installed daemon that is not running and
// false for one started by hand.
bool daemonInstalled()
{
    for (ServiceKind kind : {serviceSystemd, serviceAutostart})
        if (fileExists(serviceFilePath(kind).c_str()))
            return true;
    return false;
}
