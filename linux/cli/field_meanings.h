// What the values of the enumerated and ordered fields mean, in words for
// "lumaterra fields" and "lumaterra prefs" ("0 = globe, 1 = map"), and which
// fields the Linux program does not use (they belong to the Windows
// program's dialogs, tray icon or start-up).
#pragma once

// The meaning of the field's values, or null when its value says it all.
const char* fieldMeaning(const char* recordName, const char* fieldName);

// True for a field that changes nothing on Linux.
bool unusedOnLinux(const char* recordName, const char* fieldName);
