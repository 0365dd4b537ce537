// Copy with retries. Platform-independent.
#include "base/file_replace.h"

#include "platform/clock.h"
#include "platform/file_ops.h"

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
