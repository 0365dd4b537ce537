// POSIX implementation of platform/file_mapping.h: open, mmap and munmap.
// A file handle is the descriptor plus one (so that none is null); a mapping
// handle is a duplicate of the file's descriptor, which mmap maps from.
//
// The guard: every view is entered in a fixed table that a SIGBUS handler
// searches without locks. A fault at an address inside a view (the file was
// shortened under it) maps private zero pages from the faulting page to the
// view's end and marks the view lost; the faulting read then goes on and
// reads zeros, and the reader finds the mark when it checks its file after
// its work. A fault anywhere else goes to the handler that was there before
// (or ends the process as it would have without this one).
#include "platform/file_mapping.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/native_path.h"

namespace {

void* handleOf(int descriptor)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(descriptor) + 1);
}

int descriptorOf(void* handle)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(handle) - 1);
}

// Extends the file for real (not as a hole) where the file system allows, so
// that a full disk fails here instead of while the view is written.
bool growFile(int descriptor, uint64_t size)
{
    int failure = posix_fallocate(descriptor, 0, static_cast<off_t>(size));
    if (failure == 0)
        return true;
    if (failure != EOPNOTSUPP && failure != EINVAL)
        return false;
    return ftruncate(descriptor, static_cast<off_t>(size)) == 0;
}

// One guarded view. state: 0 free, 1 being filled in or emptied, 2 in use.
struct GuardedView {
    std::atomic<int> state{0};
    std::atomic<uintptr_t> start{0};
    std::atomic<uintptr_t> end{0};
    std::atomic<bool> lost{false};
};

// More views than this at once go unguarded (a render holds four).
constexpr int guardedViewCount = 256;
GuardedView guardedViews[guardedViewCount];
struct sigaction previousBusAction;

GuardedView* viewAt(uintptr_t address)
{
    for (GuardedView& view : guardedViews)
        if (view.state.load(std::memory_order_acquire) == 2 && address >= view.start.load() &&
            address < view.end.load())
            return &view;
    return nullptr;
}

void passOn(int signal, siginfo_t* info, void* context)
{
    if (previousBusAction.sa_flags & SA_SIGINFO) {
        if (previousBusAction.sa_sigaction) {
            previousBusAction.sa_sigaction(signal, info, context);
            return;
        }
    } else if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
        previousBusAction.sa_handler(signal);
        return;
    }
    // As without the guard: the signal ends the process once this returns.
    std::signal(SIGBUS, SIG_DFL);
    raise(SIGBUS);
}

void onBusError(int signal, siginfo_t* info, void* context)
{
    int savedErrno = errno;
    uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
    GuardedView* view = info->si_code == BUS_ADRERR ? viewAt(address) : nullptr;
    if (view) {
        uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        uintptr_t from = address & ~(page - 1);
        void* zeros = mmap(reinterpret_cast<void*>(from), view->end.load() - from, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros != MAP_FAILED) {
            view->lost.store(true);
            errno = savedErrno;
            return;
        }
    }
    errno = savedErrno;
    passOn(signal, info, context);
}

void installGuard()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action = {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &previousBusAction);
    });
}

void guardView(uint8_t* data, uint64_t size)
{
    installGuard();
    for (GuardedView& view : guardedViews) {
        int expected = 0;
        if (!view.state.compare_exchange_strong(expected, 1))
            continue;
        view.start.store(reinterpret_cast<uintptr_t>(data));
        view.end.store(reinterpret_cast<uintptr_t>(data) + static_cast<uintptr_t>(size));
        view.lost.store(false);
        view.state.store(2, std::memory_order_release);
        return;
    }
}

GuardedView* guardOf(const uint8_t* data)
{
    uintptr_t start = reinterpret_cast<uintptr_t>(data);
    for (GuardedView& view : guardedViews)
        if (view.state.load(std::memory_order_acquire) == 2 && view.start.load() == start)
            return &view;
    return nullptr;
}

void unguardView(const uint8_t* data)
{
    GuardedView* view = guardOf(data);
    if (!view)
        return;
    view->state.store(1);
    view->start.store(0);
    view->end.store(0);
    view->state.store(0, std::memory_order_release);
}

}  // namespace

void* openMappingFile(const char* path, bool writable)
{
    int flags = writable ? (O_RDWR | O_CREAT) : O_RDONLY;
    int descriptor = open(nativePath(path).c_str(), flags | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return nullptr;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return nullptr;
    }
    return handleOf(descriptor);
}

bool mappingFileSize(void* file, uint64_t& size)
{
    struct stat info;
    if (fstat(descriptorOf(file), &info) != 0)
        return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

void* createMapping(void* file, bool writable, uint64_t size)
{
    uint64_t current = 0;
    if (!mappingFileSize(file, current))
        return nullptr;
    // Pages past the end of a file cannot be touched without a fault, so a
    // read-only mapping must lie within the file.
    if (current < size && (!writable || !growFile(descriptorOf(file), size)))
        return nullptr;
    int copy = fcntl(descriptorOf(file), F_DUPFD_CLOEXEC, 0);
    return copy < 0 ? nullptr : handleOf(copy);
}

uint8_t* mapView(void* mapping, bool writable, uint64_t size)
{
    int protection = writable ? (PROT_READ | PROT_WRITE) : PROT_READ;
    void* view = mmap(nullptr, static_cast<size_t>(size), protection, MAP_SHARED, descriptorOf(mapping), 0);
    if (view == MAP_FAILED)
        return nullptr;
    guardView(static_cast<uint8_t*>(view), size);
    return static_cast<uint8_t*>(view);
}

bool viewLost(const uint8_t* data)
{
    const GuardedView* view = guardOf(data);
    return view && view->lost.load();
}

bool fileStamp(void* file, FileStamp& stamp)
{
    struct stat info;
    if (fstat(descriptorOf(file), &info) != 0)
        return false;
    stamp.size = static_cast<uint64_t>(info.st_size);
    stamp.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

void releaseViewPages(uint8_t* from, uint64_t size)
{
    // madvise takes whole pages: the range starts at its first byte's page.
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t start = reinterpret_cast<uintptr_t>(from) & ~(page - 1);
    uintptr_t end = reinterpret_cast<uintptr_t>(from) + size;
    if (size > 0)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

void unmapView(uint8_t* data, uint64_t size)
{
    unguardView(data);
    munmap(data, static_cast<size_t>(size));
}

void closeMapping(void* mapping)
{
    close(descriptorOf(mapping));
}

void closeMappingFile(void* file)
{
    close(descriptorOf(file));
}
