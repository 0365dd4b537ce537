// Helper programs run through posix_spawnp with an argument vector.
#include "linux/desktop/spawn.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs helper programs and collects what they print. runProgram wires the child's standard
// streams, starts it, drains its output pipe to the end and only then waits for it; waiting first
// would hang as soon as the child filled the pipe. Standard error is read back from a memory file
// after the child has ended. programInPath lets a caller ask beforehand whether a program can be
// found.
extern char** environ;

namespace {

// Reads the pipe to its end.
void drainPipe(int fd, std::string* outputOut)
{
    char buffer[4096];
    while (true) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // Without outputOut the bytes are still read and dropped, so the child never blocks on a
        // full pipe.
        if (outputOut)
            outputOut->append(buffer, static_cast<size_t>(got));
    }
}

int waitForChild(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return programNotStarted;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by signal 9 gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : programNotStarted;
}

}  // namespace

int runProgram(const std::vector<std::string>& argv, std::string* outputOut, std::string* errorOut)
{
    if (argv.empty())
        return programNotStarted;
    // The pointers borrow argv's strings, which outlive the spawn call; the list must end in a
    // null.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return programNotStarted;
    // Standard error goes to a file in memory: read after the end, it cannot
    // block the child while standard output is being drained.
    int errorFile = errorOut ? memfd_create("stderr", MFD_CLOEXEC) : -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 is not close-on-exec, so it survives into the program while both
    // original pipe ends close there.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    if (errorFile >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorFile, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t child;
    int failed = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the write end must go before draining, or read would never see the end of the
    // pipe.
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        if (errorFile >= 0)
            close(errorFile);
        return programNotStarted;
    }
    drainPipe(pipeEnds[0], outputOut);
    close(pipeEnds[0]);
    int status = waitForChild(child);
    if (errorFile >= 0) {
        // The child's writes moved the file offset it shares with us, so reading starts with a
        // rewind.
        lseek(errorFile, 0, SEEK_SET);
        drainPipe(errorFile, errorOut);
        close(errorFile);
    }
    return status;
}

bool programInPath(const char* name)
{
    const char* path = std::getenv("PATH");
    if (!path || std::strchr(name, '/'))
        return false;
    std::string folders = path;
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string candidate = folders.substr(start, end - start) + "/" + name;
        // Empty entries are skipped: in "/usr/bin::/bin" the middle one has end equal to start.
        if (end > start && access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}
