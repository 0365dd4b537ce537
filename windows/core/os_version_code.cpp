// The Windows version code (windows/core/os_version_code.h). Platform-independent.
#include "windows/core/os_version_code.h"

uint8_t osVersionCodeFor(uint32_t platformId, uint32_t major, uint32_t minor)
{
    // The platform must be tested first, because version 4.0 occurs in both families: 8 here, 1
    // below.
    if (platformId == platformWindowsNt) {
        if (major == 4)
            return 8;
        if (major == 5 && minor == 0)
            return 16;
        if (major == 5 && minor == 1)
            return 32;
        if (major == 5 && minor == 2)
            return 64;
        // Also catches NT versions older than 4, not just later ones.
        return 120;
    }
    // Any platform id other than NT is treated as 9x.
    if (major == 4 && minor == 0)
        return 1;
    if (major == 4 && minor == 10)
        return 2;
    if (major == 4 && minor == 90)
        return 4;
    return 7;
}

bool isOldestShell(uint8_t code)
{
    return code == 1 || code == 2 || code == 8;
}
