// Copying a finished temporary file over a file that another thread or
// program may be reading (a picture, a cloud map): the copy is tried again
// once a second, up to 60 more times, because a reader may hold the old file
// open for a moment. Platform-independent.
#pragma once
#include <cstdint>

struct CopyRetries {
    int32_t extraAttempts;  // 60 in the program
    uint32_t waitMilliseconds;  // 1000 in the program
};

constexpr CopyRetries standardCopyRetries = {60, 1000};

// True when the copy succeeded within the attempts.
bool copyOverWithRetries(const char* from, const char* to, CopyRetries retries = standardCopyRetries);
