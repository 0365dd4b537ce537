// The data folder's small-file layer. Platform-independent; see
// base/data_files.h.
#include "base/data_files.h"

#include <cstdio>

#include "base/data_folder.h"
#include "platform/file_ops.h"
#include "platform/small_files.h"

namespace {

// Reads and writes small files of the data folder whole. The settings functions add the extension
// and hand over to the data-file functions, which form the path from dataFolder, so that folder
// must be set first. Writing ends in replaceFileWhole, whose detailed failure results
// writeDataFile folds into 0.
constexpr const char* settingsExtension = "dcf";

bool settingsFileName(const char* baseName, char* name)
{
    int length = std::snprintf(name, maxPathLength, "%s.%s", baseName, settingsExtension);
    return length > 0 && length < maxPathLength;
}

}  // namespace

uint32_t readDataFile(void* buffer, const char* name, uint32_t count)
{
    char path[maxPathLength];
    if (!dataFilePath(name, path))
        return 0;
    // Without a buffer count is ignored, and a size beyond 32 bits is reported as the largest
    // 32-bit value.
    if (!buffer) {
        int64_t size = fileSize(path);
        if (size < 0)
            return 0;
        return size > 0xffffffff ? 0xffffffffu : static_cast<uint32_t>(size);
    }
    int64_t got = readSmallFile(path, buffer, count);
    // A failed read and an empty file both give 0.
    return got < 0 ? 0 : static_cast<uint32_t>(got);
}

uint32_t writeDataFile(const void* buffer, const char* name, uint32_t count)
{
    char path[maxPathLength];
    if (!dataFilePath(name, path))
        return 0;
    // The result of the creation is not checked here; a folder still missing shows up as a failed
    // write.
    if (!folderExists(dataFolder))
        createFolderChain();
    return replaceFileWhole(path, buffer, count) == static_cast<int64_t>(count) ? count : 0;
}

uint32_t readSettingsFile(void* buffer, const char* baseName, uint32_t count)
{
    char name[maxPathLength];
    return settingsFileName(baseName, name) ? readDataFile(buffer, name, count) : 0;
}

uint32_t writeSettingsFile(const void* buffer, const char* baseName, uint32_t count)
{
    char name[maxPathLength];
    return settingsFileName(baseName, name) ? writeDataFile(buffer, name, count) : 0;
}

int64_t replaceFileWhole(const char* path, const void* data, size_t count)
{
    char temporary[maxPathLength];
    int length = std::snprintf(temporary, sizeof temporary, "%s.tmp", path);
    // The suffix takes four characters, so path may have at most 255.
    if (length <= 0 || length >= maxPathLength)
        return -1;
    int64_t written = writeSmallFile(temporary, data, count);
    if (written < 0)
        return -1;
    if (written == static_cast<int64_t>(count) && moveFileReplacing(temporary, path))
        return written;
    deleteFile(temporary);
    // A complete write whose move failed must not look like success, so it gives 0; 40 of 100
    // bytes written gives 40.
    return written < static_cast<int64_t>(count) ? written : 0;
}
