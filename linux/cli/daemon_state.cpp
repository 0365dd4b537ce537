// The daemon's lock and state file.
#include "linux/cli/daemon_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/data_folder.h"
#include "platform/posix/native_path.h"

namespace {

// Keeps one daemon per data folder by an flock on a lock file, and publishes the daemon's state as
// lines of text in that same file. claimDaemonLock takes the lock and leaves its descriptor open
// here; recordDaemonState writes through that descriptor, so it does nothing before a claim or
// after releaseDaemonLock. readDaemonState opens the file anew and learns from a trial lock
// whether a daemon holds it.
int lockFile = -1;

std::string lockPath()
{
    char path[maxPathLength];
    return dataFilePath("LMDaemon.lock", path) ? nativePath(path) : std::string();
}

std::string stateText(const DaemonState& state)
{
    return "pid " + std::to_string(state.pid) + "\nlast " + std::to_string(state.lastMoment) + " " + state.lastPicture +
           "\nnext " + std::to_string(state.nextMoment) + "\n";
}

void parseStateText(const std::string& text, DaemonState& state)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.rfind("pid ", 0) == 0)
            state.pid = std::strtol(line.c_str() + 4, nullptr, 10);
        else if (line.rfind("next ", 0) == 0)
            state.nextMoment = std::strtoll(line.c_str() + 5, nullptr, 10);
        else if (line.rfind("last ", 0) == 0) {
            // strtoll leaves rest at the space after the number, so whatever follows on the line
            // is the picture's path, spaces included.
            char* rest = nullptr;
            state.lastMoment = std::strtoll(line.c_str() + 5, &rest, 10);
            if (rest && *rest == ' ')
                state.lastPicture = rest + 1;
        }
        start = end + 1;
    }
}

}  // namespace

bool claimDaemonLock(std::string* problemOut)
{
    std::string path = lockPath();
    // Opened without O_TRUNC: a running daemon may own the file, and its state must survive a
    // claim that fails.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *problemOut = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        DaemonState other = readDaemonState();
        close(fd);
        *problemOut = "a daemon already keeps the wallpaper of this data folder current (process " +
                      std::to_string(other.pid) + ")";
        return false;
    }
    // The lock lasts as long as this descriptor is open, so it is kept instead of closed.
    lockFile = fd;
    DaemonState state;
    state.pid = static_cast<long>(getpid());
    recordDaemonState(state);
    return true;
}

void releaseDaemonLock()
{
    if (lockFile < 0)
        return;
    close(lockFile);  // the state stays: --status still names the last picture
    lockFile = -1;
}

void recordDaemonState(const DaemonState& state)
{
    if (lockFile < 0)
        return;
    std::string text = stateText(state);
    if (ftruncate(lockFile, 0) == 0 && pwrite(lockFile, text.data(), text.size(), 0) < 0) {
        // a state that cannot be written only makes --status say less
    }
}

DaemonState readDaemonState()
{
    DaemonState state;
    std::string path = lockPath();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return state;
    // A refused shared lock means that an exclusive one is held; a granted one ends with the close
    // below.
    if (lockFile < 0 && flock(fd, LOCK_SH | LOCK_NB) != 0)
        state.running = true;
    char buffer[4096];
    ssize_t got = pread(fd, buffer, sizeof buffer - 1, 0);
    close(fd);
    if (got > 0)
        parseStateText(std::string(buffer, static_cast<size_t>(got)), state);
    // A due time left behind by a daemon that has ended no longer holds.
    if (!state.running)
        state.nextMoment = 0;
    return state;
}
