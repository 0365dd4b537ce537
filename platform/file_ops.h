// Whole-file operations of the platform layer: existence, deletion, copying
// and moving over an existing file. The engine writes paths the Windows way
// ("folder\\name"); the POSIX implementation reads a backslash as the folder
// separator, so that the same path texts serve both platforms.
#pragma once
#include <cstdint>

bool fileExists(const char* path);
// True when the path names a folder.
bool folderExists(const char* path);
// True when the file is gone afterwards (also when it never existed).
bool deleteFile(const char* path);
// Copies a file over the target, replacing it whole.
bool copyFileReplacing(const char* from, const char* to);
// Renames a file over the target in one step (same folder or volume).
bool moveFileReplacing(const char* from, const char* to);
// The file's size in bytes, or -1 when it cannot be read.
int64_t fileSize(const char* path);
