// POSIX implementation of platform/folders.h: the XDG base directory rule.
#include "platform/folders.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/native_path.h"

// Creates single folders and works out the per-user data folder without creating it. The data
// folder comes from XDG_DATA_HOME when that is absolute, else from the home folder, which is HOME
// or, failing that, the account entry of the effective user.
bool createFolder(const char* path)
{
    return mkdir(nativePath(path).c_str(), 0755) == 0;
}

static std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

bool applicationDataFolder(char* path, size_t capacity)
{
    if (capacity == 0)
        return false;
    path[0] = 0;
    std::string folder;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rule: a relative value is invalid and is ignored.
    if (xdg && xdg[0] == '/')
        folder = xdg;
    else {
        std::string home = homeFolder();
        if (home.empty())
            return false;
        folder = home + "/.local/share";
    }
    // Stops at one character so that the root folder stays "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // The size leaves out the terminating zero, so a folder of 10 characters needs a capacity of
    // 11.
    if (folder.size() >= capacity)
        return false;
    std::memcpy(path, folder.c_str(), folder.size() + 1);
    return true;
}
