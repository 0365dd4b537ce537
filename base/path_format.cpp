// Path forming with truncation refused. Platform-independent.
#include "base/path_format.h"

#include <cstdarg>
#include <cstdio>

// Formats a path into the caller's buffer; length excludes the terminator, so a length equal to
// outSize already counts as too long.
bool formatPath(char* out, size_t outSize, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(out, outSize, format, args);
    va_end(args);
    if (length < 0 || static_cast<size_t>(length) >= outSize) {
        if (outSize > 0)
            out[0] = '\0';
        return false;
    }
    return true;
}
