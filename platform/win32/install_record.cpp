// Win32 implementation of platform/install_record.h: the registry value.
#include "platform/install_record.h"

#include <windows.h>

// Queries one registry value twice, first for its size and then for its bytes, and closes the key
// on either outcome.
bool readInstallRecordBytes(std::vector<uint8_t>& bytes)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Novalith", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    bool ok = RegQueryValueExA(key, "Lumaterra", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    if (ok) {
        bytes.assign(size, 0);
        ok = RegQueryValueExA(key, "Lumaterra", nullptr, nullptr, bytes.data(), &size) == ERROR_SUCCESS;
        // The second query sets size to the bytes really delivered, which may be fewer than first
        // announced.
        if (ok)
            bytes.resize(size);
    }
    RegCloseKey(key);
    return ok;
}
