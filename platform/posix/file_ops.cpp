// POSIX implementation of platform/file_ops.h.
#include "platform/file_ops.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/native_path.h"

std::string nativePath(const char* path)
{
    std::string native(path);
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return native;
}

bool fileExists(const char* path)
{
    struct stat info;
    return stat(nativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool folderExists(const char* path)
{
    struct stat info;
    return stat(nativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool deleteFile(const char* path)
{
    std::string native = nativePath(path);
    return unlink(native.c_str()) == 0 || access(native.c_str(), F_OK) != 0;
}

bool copyFileReplacing(const char* from, const char* to)
{
    int source = open(nativePath(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    int target = open(nativePath(to).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (target < 0) {
        close(source);
        return false;
    }
    bool ok = true;
    char buffer[1 << 16];
    while (ok) {
        ssize_t got = read(source, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < got;) {
            ssize_t put = write(target, buffer + done, got - done);
            if (put <= 0) {
                ok = false;
                break;
            }
            done += put;
        }
    }
    close(source);
    if (close(target) != 0)
        ok = false;
    return ok;
}

bool moveFileReplacing(const char* from, const char* to)
{
    return std::rename(nativePath(from).c_str(), nativePath(to).c_str()) == 0;
}

int64_t fileSize(const char* path)
{
    struct stat info;
    if (stat(nativePath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return static_cast<int64_t>(info.st_size);
}
