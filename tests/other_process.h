// What another program does to a file while we read it, done by a real
// second process: coreutils' truncate shortens it (as `cp new old` does when
// it starts). POSIX only.
#pragma once
#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

// True when `truncate -s size path` ran and succeeded.
inline bool shortenInAnotherProcess(const std::string& path, long size)
{
    std::string length = std::to_string(size);
    char* arguments[] = {const_cast<char*>("truncate"), const_cast<char*>("-s"), length.data(),
                         const_cast<char*>(path.c_str()), nullptr};
    pid_t child;
    if (posix_spawnp(&child, "truncate", nullptr, nullptr, arguments, environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif
