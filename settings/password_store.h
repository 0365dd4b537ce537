// The protected password store: the download and proxy passwords of the
// Preferences record kept in the settings file "SecurePrefs", in the
// platform's per-user protected form, so that they never reach a file in
// readable form. Platform-independent; the protection is
// platform/secret_store.h.
//
// File layout: a 32-bit little-endian byte count and that many bytes of the
// protected cloudPassword, then the same for proxyPassword; a count of 0
// stands for an empty password. Where the platform has no protection
// service, nothing is stored and the passwords live only for the run.
// On POSIX the protected form names an item of the desktop's secret store.
#pragma once

// Writes "SecurePrefs" from the two password fields of the live Preferences.
// A password that cannot be protected now, or one that could not be read
// back and was not given again, keeps its stored entry.
void storePasswords();

// False when the last storePasswords could not protect a password it was
// given (no secret store, or the store refused it: secretStoreProblem()
// says why).
bool passwordsStoredWhole();

// Fills each password field of the live Preferences that is still empty from
// "SecurePrefs". A password that cannot be read back (missing or damaged
// file, another user or computer) stays empty.
void restorePasswords();
