// Removing the temporary cloud maps.
#include "linux/cli/leftover_files.h"

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

#include "base/data_folder.h"
#include "linux/cli/daemon_state.h"
#include "platform/posix/native_path.h"

namespace {

// The data folder, opened beforehand: the signal handler may only make
// system calls.
int dataFolderDescriptor = -1;

// Case matters here, and the two fixed parts take 8 + 4 = 12 characters, so a length above 12 asks
// for at least one character between them: "Clouds1-2160.tmp" has 16. The length test also keeps
// name + length - 4 inside the string.
bool isCloudTemporary(const char* name)
{
    size_t length = std::strlen(name);
    return (std::strncmp(name, "Clouds1-", 8) == 0 || std::strncmp(name, "Clouds2-", 8) == 0) && length > 12 &&
           std::strcmp(name + length - 4, ".tmp") == 0;
}

// The record layout that getdents64 fills in. The name runs on past the one declared byte up to
// its null, and length is the size of the whole record with its padding.
struct DirectoryEntry64 {
    uint64_t inode;
    int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

// Async-signal-safe: reads the folder with getdents64 and removes with unlinkat.
void removeTemporariesIn(int folder)
{
    alignas(8) static char buffer[8192];
    // The descriptor stays open between uses, and an earlier pass leaves its position at the end,
    // so each pass goes back to the first entry.
    if (lseek(folder, 0, SEEK_SET) != 0)
        return;
    while (true) {
        long got = syscall(SYS_getdents64, folder, buffer, sizeof buffer);
        if (got <= 0)
            return;
        for (long at = 0; at < got;) {
            const DirectoryEntry64* entry = reinterpret_cast<const DirectoryEntry64*>(buffer + at);
            if (isCloudTemporary(entry->name))
                unlinkat(folder, entry->name, 0);
            at += entry->length;
        }
    }
}

void removeAndEnd(int signalNumber)
{
    if (dataFolderDescriptor >= 0)
        removeTemporariesIn(dataFolderDescriptor);
    // With the default action restored, the signal raised again ends the process as killed by that
    // signal, which is what a waiting shell or parent expects to see.
    std::signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

}  // namespace

void removeLeftoverCloudTemporaries()
{
    if (readDaemonState().running)
        return;
    int folder = open(nativePath(dataFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    removeTemporariesIn(folder);
    close(folder);
}

void removeCloudTemporariesOnInterrupt()
{
    int folder = open(nativePath(dataFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int previous = dataFolderDescriptor;
    // The new descriptor is stored before the old one is closed, so a signal in between does not
    // find a closed one. If the open failed, -1 is stored and the handler just ends the program.
    dataFolderDescriptor = folder;
    if (previous >= 0)
        close(previous);
    std::signal(SIGINT, removeAndEnd);
    std::signal(SIGTERM, removeAndEnd);
}
