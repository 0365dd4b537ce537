// POSIX implementation of platform/new_file.h: open with O_CREAT | O_TRUNC,
// then write (or pwrite) until everything is out or a write fails.
#include "platform/new_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/native_path.h"

int64_t writeNewFile(const char* path, const void* bytes, uint32_t count)
{
    int file = open(nativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return -1;
    const char* next = static_cast<const char*>(bytes);
    int64_t written = 0;
    while (written < count) {
        ssize_t piece = write(file, next + written, count - static_cast<size_t>(written));
        if (piece < 0 && errno == EINTR)
            continue;
        if (piece <= 0)
            break;
        written += piece;
    }
    close(file);
    return written;
}

bool createNewFile(NewFile& file, const char* path)
{
    closeNewFile(file);
    file.handle = open(nativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return file.handle >= 0;
}

bool writeNewFileAt(NewFile& file, uint64_t offset, const void* bytes, uint64_t count)
{
    if (file.handle < 0)
        return false;
    const char* next = static_cast<const char*>(bytes);
    uint64_t written = 0;
    while (written < count) {
        ssize_t piece = pwrite(static_cast<int>(file.handle), next + written, static_cast<size_t>(count - written),
                               static_cast<off_t>(offset + written));
        if (piece < 0 && errno == EINTR)
            continue;
        if (piece <= 0)
            return false;
        written += static_cast<uint64_t>(piece);
    }
    return true;
}

void closeNewFile(NewFile& file)
{
    if (file.handle >= 0)
        close(static_cast<int>(file.handle));
    file.handle = -1;
}
