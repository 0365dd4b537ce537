// Presets (a whole view settings record in "<name>.lmp", 1832 bytes) and
// camera paths (the 640 bytes of cameraPoints in "<name>.lmc": 20 points,
// the first with minutes -1 ending the path), the built-in ones that start-up
// writes into the data folder, and loading, saving and deleting them.
// Platform-independent.
//
// Names given to the data-folder operations are file names without their
// extension; a name that could leave the data folder (a folder separator, a
// drive colon, "." or "..") names no file there.
#pragma once
#include <cstdint>

struct ViewSettings;

// Result codes.
constexpr int32_t presetNotSaved = 54;       // fewer than 1832 bytes written
constexpr int32_t presetIncompatible = 61;   // version test failed
constexpr int32_t presetDamaged = 62;        // nothing behind the version pair, or a field out of bounds
constexpr int32_t cameraPathNotOpened = 69;  // file missing or not openable
constexpr int32_t cameraPathShort = 70;      // fewer than 640 bytes readable, or a waypoint out of bounds
constexpr int32_t cameraPathNotCreated = 71;
constexpr int32_t cameraPathNotWritten = 72;

constexpr const char* presetExtension = "lmp";
constexpr const char* cameraPathExtension = "lmc";

// "Default Map View", "Default Globe View" and "Map Only" from the built-in
// records; overwritten at every start, a file that cannot be written is
// skipped.
void writeBuiltInPresets();
// "Around the Equator", "From Pole to Pole" and "Around the World in 80
// Minutes", with their degrees converted to radians once per run.
void writeBuiltInCameraPaths();

// Reads the data folder's preset into the destination: 0, 61 when the
// stored version pair is not compatible, or 62 when the file holds nothing
// behind the version pair or a field lies outside its bounds
// (settings/record_bounds.h); the destination is then unchanged. A
// missing preset changes nothing and gives 0; a short one leaves zeros
// after its end.
int32_t loadPreset(const char* name, ViewSettings& destination);
// Stamps the record with the current version pair and writes it to a full
// path: 0, or 54 when it was not written whole.
int32_t savePreset(const char* path, ViewSettings& record);
// Removes the data folder's preset file; 0.
int32_t deletePresetFile(const char* name);

// Reads the data folder's camera path into the record's cameraPoints and
// cameraPointCount: 0, 69 or 70 (a short file or a waypoint outside its
// bounds); cameraPointCount is 0 after a failure, the points unchanged.
int32_t loadCameraPath(const char* name, ViewSettings& record);
// Marks the end of the path (when it has fewer than 20 points) and writes the
// 640 bytes of cameraPoints to a full path: 0, 71 or 72.
int32_t saveCameraPath(const char* path, ViewSettings& record);
// Removes the data folder's camera-path file; 0.
int32_t deleteCameraPathFile(const char* name);

// The number of points in use: the index of the first point with minutes -1,
// or 20 when no point has it.
int cameraPathLength(const ViewSettings& record);
