// POSIX implementation of platform/file_ops.h.
#include "platform/file_ops.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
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

namespace {

// Copies every byte of one open file into another.
bool copyBytes(int source, int target)
{
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = read(source, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0)
            return false;
        for (ssize_t done = 0; done < got;) {
            ssize_t put = write(target, buffer + done, got - done);
            if (put <= 0)
                return false;
            done += put;
        }
    }
}

}  // namespace

// The copy goes to a file of its own beside the target and is renamed over
// it when complete, so that a reader, or a program ended in the middle,
// finds the old file or the new one, never part of the new one.
bool copyFileReplacing(const char* from, const char* to)
{
    int source = open(nativePath(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    std::string target = nativePath(to);
    std::string part = target + ".copying";
    int copy = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (copy < 0) {
        close(source);
        return false;
    }
    bool ok = copyBytes(source, copy);
    close(source);
    if (close(copy) != 0)
        ok = false;
    if (ok && std::rename(part.c_str(), target.c_str()) == 0)
        return true;
    unlink(part.c_str());
    return false;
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
