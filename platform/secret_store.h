// Per-user protection of small secrets (the download and proxy passwords).
// On Windows the data protection API bound to the current user
// (CryptProtectData without extra entropy, CryptUnprotectData to read it
// back). POSIX has no such store: secretStoreAvailable() is false there and
// both operations fail, so that secrets are never written to the disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

bool secretStoreAvailable();

// The protected form of count bytes; false when they cannot be protected.
bool protectSecret(const void* data, size_t count, std::vector<uint8_t>& protectedForm);

// The secret back from its protected form; false for another user's or
// computer's data and for damaged data.
bool unprotectSecret(const void* protectedForm, size_t count, std::vector<uint8_t>& data);
