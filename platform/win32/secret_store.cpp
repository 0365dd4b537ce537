// Win32 implementation of platform/secret_store.h: the data protection API,
// bound to the current user, without additional entropy, never showing UI.
#include "platform/secret_store.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstring>

// Turns a secret into a form that the current Windows user can decrypt later, and back again.
// protectSecret and unprotectSecret both empty their output first, call the data protection API
// and hand the block it allocates to takeBlob, so after a false return the output is empty.
bool secretStoreAvailable()
{
    return true;
}

static bool takeBlob(DATA_BLOB& blob, std::vector<uint8_t>& out)
{
    out.assign(blob.pbData, blob.pbData + blob.cbData);
    // Wiped before it is freed, because after unprotectSecret this block holds the secret in the
    // clear.
    SecureZeroMemory(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
    return true;
}

bool protectSecret(const void* data, size_t count, std::vector<uint8_t>& protectedForm)
{
    protectedForm.clear();
    if (count > 0xffff)
        return false;
    DATA_BLOB in{static_cast<DWORD>(count), const_cast<BYTE*>(static_cast<const BYTE*>(data))};
    DATA_BLOB out{0, nullptr};
    if (!CryptProtectData(&in, L"Lumaterra", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return false;
    return takeBlob(out, protectedForm);
}

bool unprotectSecret(const void* protectedForm, size_t count, std::vector<uint8_t>& data)
{
    data.clear();
    // A protected form is longer than its secret, so this limit must stay above the 0xffff of
    // protectSecret.
    if (count == 0 || count > 0x100000)
        return false;
    DATA_BLOB in{static_cast<DWORD>(count), const_cast<BYTE*>(static_cast<const BYTE*>(protectedForm))};
    DATA_BLOB out{0, nullptr};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return false;
    return takeBlob(out, data);
}

std::string secretStoreProblem()
{
    return "";
}

void forgetSecret(const void*, size_t) {}
