// Presets and camera paths: the built-in ones and their files in the data
// folder. Platform-independent; see settings/presets.h.
#include "settings/presets.h"

#include <cstdio>
#include <cstring>

#include "base/data_files.h"
#include "base/data_folder.h"
#include "platform/file_ops.h"
#include "platform/small_files.h"
#include "settings/record_bounds.h"
#include "settings/view_settings.h"

namespace {

constexpr size_t cameraPathBytes = sizeof(ViewSettings::cameraPoints);
static_assert(cameraPathBytes == 640);

constexpr double radiansPerDegree = 0.017453292519943295;

struct BuiltInPoint {
    double latitude;   // degrees
    double longitude;  // degrees
    int32_t minutes;
};

struct BuiltInPath {
    const char* name;
    const BuiltInPoint* points;
    int count;
};

constexpr BuiltInPoint aroundTheEquator[] = {{0, -180, 0}, {0, 180, 60}};
constexpr BuiltInPoint poleToPole[] = {{90, 0, 0}, {-90, 0, 30}, {-90, 180, 0}, {90, 180, 30}};
constexpr BuiltInPoint aroundTheWorld[] = {
    {51.5, -0.17, 525}, {40.6, 17.93, 3},  {29.96, 32.55, 4}, {12.75, 45.2, 5},     {18.97, 72.83, 6},
    {25.45, 81.85, 4},  {22.53, 88.37, 1}, {1.27, 103.85, 6}, {22.28, 114.15, 7},   {31.23, 121.47, 4},
    {35.45, 139.64, 3}, {36.6, 180, 7},    {36.6, -180, 0},   {37.78, -122.42, 11}, {40.72, -74, 8},
    {51.85, -8.28, 8},  {53.33, -6.25, 1}, {53.42, -2.92, 1}, {51.5, -0.17, 1},
};

constexpr BuiltInPath builtInPaths[] = {
    {"Around the Equator", aroundTheEquator, 2},
    {"From Pole to Pole", poleToPole, 4},
    {"Around the World in 80 Minutes", aroundTheWorld, 19},
};
constexpr int builtInPathCount = 3;
static_assert(sizeof aroundTheWorld / sizeof aroundTheWorld[0] == 19);

struct CameraPathPoints {
    CameraPoint points[maxCameraPoints];
};

// The file image of one built-in path, in radians, zoom 1, ended by the
// marker point, every further point zero.
CameraPathPoints convertPath(const BuiltInPath& path)
{
    CameraPathPoints converted;
    std::memset(&converted, 0, sizeof converted);
    for (int i = 0; i < path.count; ++i) {
        converted.points[i].latitude = path.points[i].latitude * radiansPerDegree;
        converted.points[i].longitude = path.points[i].longitude * radiansPerDegree;
        converted.points[i].zoom = 1.0;
        converted.points[i].minutes = path.points[i].minutes;
    }
    if (path.count < maxCameraPoints)
        converted.points[path.count].minutes = -1;
    return converted;
}

struct ConvertedPaths {
    CameraPathPoints paths[builtInPathCount];
};

// Converted once, on first use, however often start-up runs.
const ConvertedPaths& convertedBuiltInPaths()
{
    static const ConvertedPaths converted = [] {
        ConvertedPaths all;
        for (int i = 0; i < builtInPathCount; ++i)
            all.paths[i] = convertPath(builtInPaths[i]);
        return all;
    }();
    return converted;
}

// "<name>.<extension>", for a name that stays inside the data folder.
bool nameWithExtension(const char* name, const char* extension, char* fileName)
{
    if (!isPlainFileName(name))
        return false;
    int length = std::snprintf(fileName, maxPathLength, "%s.%s", name, extension);
    return length > 0 && length < maxPathLength;
}

bool dataFolderFile(const char* name, const char* extension, char* path)
{
    char fileName[maxPathLength];
    return nameWithExtension(name, extension, fileName) && folderFilePath(dataFolder, fileName, path);
}

// True when the data file holds exactly these bytes, no more, no fewer.
bool holdsExactly(const char* fileName, const void* data, uint32_t count)
{
    uint8_t present[sizeof(ViewSettings) + 1];
    return count < sizeof present && readDataFile(present, fileName, count + 1) == count &&
           std::memcmp(present, data, count) == 0;
}

// A file that already holds the built-in bytes is left as it is: otherwise
// every start, and every command-line render, would replace six files, each
// flushed to the disk, with what they hold.
void writeBuiltInFile(const char* name, const char* extension, const void* data, uint32_t count)
{
    char fileName[maxPathLength];
    if (nameWithExtension(name, extension, fileName) && !holdsExactly(fileName, data, count))
        writeDataFile(data, fileName, count);
}

int32_t deleteDataFolderFile(const char* name, const char* extension)
{
    char path[maxPathLength];
    if (dataFolderFile(name, extension, path))
        deleteFile(path);
    return 0;
}

}  // namespace

void writeBuiltInPresets()
{
    writeBuiltInFile("Default Map View", presetExtension, &wallpaperDefaults(), sizeof(ViewSettings));
    writeBuiltInFile("Default Globe View", presetExtension, &screenSaverDefaults(), sizeof(ViewSettings));
    writeBuiltInFile("Map Only", presetExtension, &previewTemplate(), sizeof(ViewSettings));
}

void writeBuiltInCameraPaths()
{
    const ConvertedPaths& converted = convertedBuiltInPaths();
    for (int i = 0; i < builtInPathCount; ++i)
        writeBuiltInFile(builtInPaths[i].name, cameraPathExtension, &converted.paths[i], cameraPathBytes);
}

int32_t loadPreset(const char* name, ViewSettings& destination)
{
    ViewSettings buffer;
    std::memset(&buffer, 0, sizeof buffer);
    char fileName[maxPathLength];
    uint32_t got =
        nameWithExtension(name, presetExtension, fileName) ? readDataFile(&buffer, fileName, sizeof buffer) : 0;
    if (!isCompatibleRecord(buffer.formatVersion, buffer.formatRevision))
        return presetIncompatible;
    // A file that ends with the version pair holds no settings: loading it
    // would empty every field, the map name included.
    constexpr uint32_t versionPairBytes = 8;
    if (got > 0 && got <= versionPairBytes)
        return presetDamaged;
    // A preset may come from anyone: one that holds a value no dialog can
    // set (no number, an absurd position, a map name that leaves the program
    // folder) is refused whole.
    if (got > 0 && !recordWithinBounds(&buffer, viewSettingsBounds()))
        return presetDamaged;
    if (got > 0)
        destination = buffer;
    return 0;
}

int32_t savePreset(const char* path, ViewSettings& record)
{
    record.formatVersion = currentFormatVersion;
    record.formatRevision = currentFormatRevision;
    return replaceFileWhole(path, &record, sizeof record) == static_cast<int64_t>(sizeof record) ? 0 : presetNotSaved;
}

int32_t deletePresetFile(const char* name)
{
    return deleteDataFolderFile(name, presetExtension);
}

int32_t loadCameraPath(const char* name, ViewSettings& record)
{
    record.cameraPointCount = 0;
    char path[maxPathLength];
    if (!dataFolderFile(name, cameraPathExtension, path))
        return cameraPathNotOpened;
    CameraPathPoints points;
    int64_t got = readSmallFile(path, &points, sizeof points);
    // An empty file cannot be mapped, so it counts as not opened.
    if (got <= 0)
        return cameraPathNotOpened;
    if (got < static_cast<int64_t>(sizeof points))
        return cameraPathShort;
    // A waypoint that is no number or absurdly far off makes the path
    // unusable as a whole.
    for (const CameraPoint& point : points.points)
        if (!recordWithinBounds(&point, cameraPointBounds()))
            return cameraPathShort;
    std::memcpy(record.cameraPoints, &points, sizeof points);
    record.cameraPointCount = static_cast<uint8_t>(cameraPathLength(record));
    return 0;
}

int32_t saveCameraPath(const char* path, ViewSettings& record)
{
    if (record.cameraPointCount < maxCameraPoints)
        record.cameraPoints[record.cameraPointCount].minutes = -1;
    // Written whole under a temporary name, then put in place; a destination
    // that cannot be made (a missing folder, a folder in its way) is 71, a
    // write that stops short 72.
    char temporary[maxPathLength];
    int length = std::snprintf(temporary, sizeof temporary, "%s.tmp", path);
    if (length <= 0 || length >= static_cast<int>(sizeof temporary))
        return cameraPathNotCreated;
    int64_t written = writeSmallFile(temporary, record.cameraPoints, cameraPathBytes);
    if (written < 0)
        return cameraPathNotCreated;
    int32_t code = 0;
    if (written != static_cast<int64_t>(cameraPathBytes))
        code = cameraPathNotWritten;
    else if (!moveFileReplacing(temporary, path))
        code = cameraPathNotCreated;
    if (code != 0)
        deleteFile(temporary);
    return code;
}

int32_t deleteCameraPathFile(const char* name)
{
    return deleteDataFolderFile(name, cameraPathExtension);
}

int cameraPathLength(const ViewSettings& record)
{
    for (int i = 0; i < maxCameraPoints; ++i)
        if (record.cameraPoints[i].minutes == -1)
            return i;
    return maxCameraPoints;
}
