// POSIX implementation of platform/new_file.h: open with O_CREAT | O_TRUNC,
// then write until everything is out or a write fails.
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
