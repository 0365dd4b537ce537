// Per-user protection of small secrets (the download and proxy passwords).
// On Windows the data protection API bound to the current user
// (CryptProtectData without extra entropy, CryptUnprotectData to read it
// back): the protected form is the encrypted secret. On POSIX the desktop's
// secret store (the Secret Service of the session bus, through libsecret,
// as GNOME Keyring and KWallet offer it): the secret is kept there and the
// protected form is only the name of its item. Without a session bus or a
// keyring answering on it, secretStoreAvailable() is false, both operations
// fail and secretStoreProblem() says why, so that secrets are never written
// to the disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

bool secretStoreAvailable();

// Why secrets cannot be kept (after secretStoreAvailable() gave false or an
// operation failed); empty when nothing went wrong.
std::string secretStoreProblem();

// The protected form of count bytes; false when they cannot be protected.
bool protectSecret(const void* data, size_t count, std::vector<uint8_t>& protectedForm);

// The secret back from its protected form; false for another user's or
// computer's data and for damaged data.
bool unprotectSecret(const void* protectedForm, size_t count, std::vector<uint8_t>& data);

// Drops what a protected form keeps outside itself (the item in the secret
// store); nothing to do where the protected form is the whole secret.
void forgetSecret(const void* protectedForm, size_t count);
