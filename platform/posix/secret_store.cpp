// POSIX implementation of platform/secret_store.h: there is no per-user
// protection service to rely on, so nothing is ever protected (and thereby
// nothing secret is ever stored).
#include "platform/secret_store.h"

bool secretStoreAvailable() { return false; }

bool protectSecret(const void*, size_t, std::vector<uint8_t>& protectedForm)
{
    protectedForm.clear();
    return false;
}

bool unprotectSecret(const void*, size_t, std::vector<uint8_t>& data)
{
    data.clear();
    return false;
}
