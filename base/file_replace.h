// Copying a finished temporary file over a file that another thread or
// program may be reading (a picture, a cloud map): the copy is tried again
// once a second, up to 60 more times, because a reader may hold the old file
// open for a moment. Platform-independent.
#pragma once
#include <cstddef>
#include <cstdint>

struct CopyRetries {
    int32_t extraAttempts;      // 60 in the program
    uint32_t waitMilliseconds;  // 1000 in the program
};

constexpr CopyRetries standardCopyRetries = {60, 1000};

// True when the copy succeeded within the attempts.
bool copyOverWithRetries(const char* from, const char* to, CopyRetries retries = standardCopyRetries);

// Names a temporary file beside `path`: the path followed by 8 hexadecimal
// digits (from the millisecond tick) and ".tmp", one that does not exist yet.
bool nameTemporaryBeside(const char* path, char* temporaryOut, size_t size);

// Moves a finished file over the target in one step, trying again as the
// retries say; the old target stays when every attempt fails.
bool moveOverWithRetries(const char* from, const char* to, CopyRetries retries = standardCopyRetries);

// Writes the bytes into a temporary file beside the target (named as above)
// and moves it over the target whole; the temporary file is gone afterwards
// on every path. 0, or one of these:
constexpr int32_t wholeFileNotWritten = 1;  // the temporary file cannot be made or written
constexpr int32_t wholeFileNotPlaced = 2;   // it cannot be moved over the target; the old one stays
int32_t writeOverWithRetries(const char* path, const void* data, size_t size,
                             CopyRetries retries = standardCopyRetries);
