// Copy with retries. Platform-independent.
#include "base/file_replace.h"

#include "base/path_format.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/new_file.h"

// Tries once plus extraAttempts times and sleeps only between attempts, so the standard retries
// can block the caller for about a minute before it returns false.
bool copyOverWithRetries(const char* from, const char* to, CopyRetries retries)
{
    for (int32_t attempt = 0;; attempt++) {
        if (copyFileReplacing(from, to))
            return true;
        if (attempt >= retries.extraAttempts)
            return false;
        sleepMilliseconds(retries.waitMilliseconds);
    }
}

bool nameTemporaryBeside(const char* path, char* temporaryOut, size_t size)
{
    // The tick only picks where the search starts; each name already taken moves on by one, as
    // from 0000001F to 00000020. A path too long fails at once, since other digits would not
    // shorten it.
    uint32_t tick = static_cast<uint32_t>(tickMilliseconds());
    for (uint32_t attempt = 0; attempt < 100000; attempt++) {
        if (!formatPath(temporaryOut, size, "%s%08X.tmp", path, tick + attempt))
            return false;
        if (!fileExists(temporaryOut))
            return true;
    }
    return false;
}

bool moveOverWithRetries(const char* from, const char* to, CopyRetries retries)
{
    for (int32_t attempt = 0;; attempt++) {
        if (moveFileReplacing(from, to))
            return true;
        if (attempt >= retries.extraAttempts)
            return false;
        sleepMilliseconds(retries.waitMilliseconds);
    }
}

int32_t writeOverWithRetries(const char* path, const void* data, size_t size, CopyRetries retries)
{
    char temporary[maxPathLength];
    if (!nameTemporaryBeside(path, temporary, sizeof temporary))
        return wholeFileNotWritten;
    // The size test comes first because the cast would cut 4 GiB + 10 bytes down to 10. A short
    // count also fails, and then no move is tried, so the target keeps its old content.
    bool written =
        size <= UINT32_MAX && writeNewFile(temporary, data, static_cast<uint32_t>(size)) == static_cast<int64_t>(size);
    int32_t code = !written                                        ? wholeFileNotWritten
                   : moveOverWithRetries(temporary, path, retries) ? 0
                                                                   : wholeFileNotPlaced;
    // Runs whatever the outcome, to remove a partly written or unmoved file; after a successful
    // move the name is already gone.
    deleteFile(temporary);
    return code;
}
