// Forming file paths from printf-style formats ("%s\\%s.%s") into the
// program's fixed 260-character path buffers. A path that does not fit is
// refused rather than cut short, so that a long folder name can never make
// the program open or delete some other, shorter-named file.
// Platform-independent.
#pragma once
#include <cstddef>

#include "base/folders.h"

// False (and an empty text) when the formed path would not fit.
bool formatPath(char* out, size_t outSize, const char* format, ...) __attribute__((format(printf, 3, 4)));
