// Finding the program folder and the per-user data folder from the install
// record, forming paths of files in the data folder, and creating the data
// folder with all its missing parents. Platform-independent: the install
// record, the user's folders and folder creation come from platform/.
//
// Start-up calls resolveDataFolder once; a front end that is told its folders
// (a command line, a test) calls setDataFolder and setProgramFolder instead.
// Afterwards the folders in base/folders.h are fixed for the process.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/folders.h"

// The installer's record, 544 little-endian bytes.
struct InstallRecord {
    uint8_t unused[16];                    // not read by the settings layer
    uint16_t folderMode;                   // 0: data folder in the user's application data
    uint16_t perUserSubfolder;             // folderMode != 0: add a folder named after the user
    char programFolder[maxPathLength];     // zero-terminated
    char sharedDataFolder[maxPathLength];  // zero-terminated, chosen at installation
    uint8_t unused540[4];
};
static_assert(sizeof(InstallRecord) == 544);
static_assert(offsetof(InstallRecord, folderMode) == 16);
static_assert(offsetof(InstallRecord, perUserSubfolder) == 18);
static_assert(offsetof(InstallRecord, programFolder) == 20);
static_assert(offsetof(InstallRecord, sharedDataFolder) == 280);
static_assert(offsetof(InstallRecord, unused540) == 540);

// Reads the install record and sets both folders. False when the program is
// not installed correctly: the record is missing, unreadable or shorter than
// 544 bytes (a longer one is used by its first 544 bytes).
bool resolveDataFolder();

// The same from record bytes already read: the program folder and the data
// folder that they give, each into a buffer of maxPathLength characters.
// False when the record is short or a folder would not fit.
bool foldersFromInstallRecord(const uint8_t* bytes, size_t length, char* programPath, char* dataPath);

// Sets a folder given from outside; trailing separators are dropped. False,
// leaving the folder as it was, when the path does not fit.
bool setDataFolder(const char* path);
bool setProgramFolder(const char* path);

// folder + "\\" + name (no second backslash when the folder ends with one)
// into a buffer of maxPathLength characters. False when it would not fit.
bool folderFilePath(const char* folder, const char* name, char* path);
bool dataFilePath(const char* name, char* path);

// True for a name that stays inside its folder: not empty, no folder
// separator or drive colon, not "." or "..". Names typed by users (presets,
// camera paths) are checked with it before they become paths.
bool isPlainFileName(const char* name);

// Creates the folder and every missing parent: 0 done or there already,
// 1 a folder could not be created, 2 the folder is empty.
int32_t createFolderChain(const char* folder);
// The same for the data folder.
int32_t createFolderChain();
