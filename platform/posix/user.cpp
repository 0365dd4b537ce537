// POSIX implementation of platform/user.h: the account of the effective user.
#include "platform/user.h"

#include <cstring>
#include <pwd.h>
#include <unistd.h>

// Copies the account name of the effective user into name. It returns false when the account is
// not found, or its name is empty or does not fit together with the terminating zero.
bool logonUserName(char* name, size_t capacity)
{
    if (capacity == 0)
        return false;
    name[0] = 0;
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) != 0 || !found || !found->pw_name)
        return false;
    size_t length = std::strlen(found->pw_name);
    if (length == 0 || length >= capacity)
        return false;
    std::memcpy(name, found->pw_name, length + 1);
    return true;
}
