// The program and data folders from the install record, data-folder paths
// and folder creation. Platform-independent; see base/data_folder.h.
#include "base/data_folder.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/folders.h"
#include "platform/install_record.h"
#include "platform/user.h"

namespace {

constexpr const char* productName = "Lumaterra";

// Windows accepts both separators, and POSIX paths bring their own slashes
// (the user's home folder) before the backslashes the program adds.
bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Copies a path without its trailing separators (a drive root such as "C:\"
// and the POSIX root keep theirs). False when it does not fit.
bool copyFolder(const char* from, size_t fromWidth, char* to)
{
    size_t length = strnlen(from, fromWidth);
    if (length >= static_cast<size_t>(maxPathLength))
        return false;
    while (length > 1 && isSeparator(from[length - 1]) && from[length - 2] != ':')
        --length;
    std::memcpy(to, from, length);
    to[length] = 0;
    return true;
}

// The data folder inside the user's application data; the bare
// "\Novalith\Lumaterra" (below the current drive's root) when there is none.
bool applicationDataPath(char* dataPath)
{
    char appData[maxPathLength];
    if (!applicationDataFolder(appData, sizeof appData))
        appData[0] = 0;
    int length = std::snprintf(dataPath, maxPathLength, "%s\\Novalith\\%s", appData, productName);
    return length > 0 && length < maxPathLength;
}

bool sharedDataPath(const InstallRecord& record, char* dataPath)
{
    if (!copyFolder(record.sharedDataFolder, sizeof record.sharedDataFolder, dataPath))
        return false;
    if (record.perUserSubfolder == 0)
        return true;
    char user[maxPathLength];
    if (!logonUserName(user, sizeof user))
        return true;  // no name to add: the shared folder itself
    char joined[maxPathLength];
    int length = std::snprintf(joined, sizeof joined, "%s\\%s", dataPath, user);
    if (length <= 0 || length >= maxPathLength)
        return false;
    std::memcpy(dataPath, joined, static_cast<size_t>(length) + 1);
    return true;
}

// Creates one level; a folder that the system reports as created must also
// become visible, else creation is retried (10 times, 100 ms apart). A
// creation that fails (typically: it exists) counts as done.
bool createLevel(const char* path)
{
    if (!createFolder(path))
        return true;
    for (int attempt = 0; !folderExists(path); ++attempt) {
        if (attempt == 10)
            return false;
        sleepMilliseconds(100);
        createFolder(path);
    }
    return true;
}

}  // namespace

bool foldersFromInstallRecord(const uint8_t* bytes, size_t length, char* programPath, char* dataPath)
{
    if (!bytes || length < sizeof(InstallRecord))
        return false;
    InstallRecord record;
    std::memcpy(&record, bytes, sizeof record);
    if (!copyFolder(record.programFolder, sizeof record.programFolder, programPath))
        return false;
    return record.folderMode == 0 ? applicationDataPath(dataPath) : sharedDataPath(record, dataPath);
}

bool resolveDataFolder()
{
    std::vector<uint8_t> bytes;
    if (!readInstallRecordBytes(bytes))
        return false;
    char programPath[maxPathLength], dataPath[maxPathLength];
    if (!foldersFromInstallRecord(bytes.data(), bytes.size(), programPath, dataPath))
        return false;
    std::memcpy(programFolder, programPath, sizeof programFolder);
    std::memcpy(dataFolder, dataPath, sizeof dataFolder);
    return true;
}

bool setDataFolder(const char* path)
{
    return copyFolder(path, maxPathLength, dataFolder);
}

bool setProgramFolder(const char* path)
{
    return copyFolder(path, maxPathLength, programFolder);
}

bool folderFilePath(const char* folder, const char* name, char* path)
{
    size_t folderLength = std::strlen(folder);
    bool needsSeparator = folderLength > 0 && folder[folderLength - 1] != '\\';
    int length = std::snprintf(path, maxPathLength, needsSeparator ? "%s\\%s" : "%s%s", folder, name);
    if (length < 0 || length >= maxPathLength) {
        path[0] = 0;
        return false;
    }
    return true;
}

bool dataFilePath(const char* name, char* path)
{
    return folderFilePath(dataFolder, name, path);
}

bool isPlainFileName(const char* name)
{
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    for (const char* c = name; *c; ++c)
        if (isSeparator(*c) || *c == ':')
            return false;
    return true;
}

int32_t createFolderChain(const char* folder)
{
    if (!folder || !*folder)
        return 2;
    if (folderExists(folder))
        return 0;
    char path[maxPathLength];
    if (std::strlen(folder) >= sizeof path)
        return 1;
    std::strcpy(path, folder);

    // Walk back to the longest prefix that exists, remembering each cut.
    size_t cuts[maxPathLength];
    char cutSeparators[maxPathLength];
    int cutCount = 0;
    for (;;) {
        char* last = nullptr;
        for (char* c = path; *c; ++c)
            if (isSeparator(*c))
                last = c;
        if (!last)
            break;
        cuts[cutCount] = static_cast<size_t>(last - path);
        cutSeparators[cutCount++] = *last;
        *last = 0;
        if (path[0] && folderExists(path))
            break;
    }

    // Walk forward, creating the shortest missing prefix and every level after it.
    if (path[0] && !folderExists(path) && !createLevel(path))
        return 1;
    while (cutCount > 0) {
        --cutCount;
        path[cuts[cutCount]] = cutSeparators[cutCount];
        if (!createLevel(path))
            return 1;
    }
    return 0;
}

int32_t createFolderChain()
{
    return createFolderChain(dataFolder);
}
