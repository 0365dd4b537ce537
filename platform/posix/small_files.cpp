// POSIX implementation of platform/small_files.h.
#include "platform/small_files.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/native_path.h"

// Moves a whole buffer from or to a file in a loop, since one read or write may transfer only part
// of it, and repeats calls interrupted by a signal. A short count reports an end of file or an
// error midway; -1 means the open failed.
int64_t readSmallFile(const char* path, void* buffer, size_t count)
{
    int fd = open(nativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    size_t done = 0;
    while (done < count) {
        ssize_t got = read(fd, static_cast<char*>(buffer) + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    close(fd);
    return static_cast<int64_t>(done);
}

// A failed fsync or close turns the count into 0, so a caller has to compare the result with
// count, not just test for -1.
int64_t writeSmallFile(const char* path, const void* data, size_t count)
{
    int fd = open(nativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    size_t done = 0;
    while (done < count) {
        ssize_t put = write(fd, static_cast<const char*>(data) + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += static_cast<size_t>(put);
    }
    // Bytes that never reach the disk (full disk found late, I/O error) do
    // not count as written.
    if (fsync(fd) != 0)
        done = 0;
    if (close(fd) != 0)
        done = 0;
    return static_cast<int64_t>(done);
}
