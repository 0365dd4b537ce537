// Win32 implementation of platform/user.h (GetUserNameA).
#include "platform/user.h"

#include <windows.h>

// Asks the system for the name into the caller's buffer; a failure leaves an empty text, and an
// empty name counts as failure.
bool logonUserName(char* name, size_t capacity)
{
    if (capacity == 0)
        return false;
    name[0] = 0;
    DWORD size = capacity > 0x7fffffff ? 0x7fffffff : static_cast<DWORD>(capacity);
    if (!GetUserNameA(name, &size)) {
        name[0] = 0;
        return false;
    }
    return name[0] != 0;
}
