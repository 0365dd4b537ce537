// Map containers ("lmd": a map cut into compressed 540 x 540 tiles) and the
// raw working maps unpacked from them ("map": top-down rows with a 12-byte
// trailer of kind, width, height). Platform-independent.
#pragma once
#include <cstdint>

#include "mapdata/image_codec.h"
#include "mapdata/mapped_file.h"
#include "settings/view_settings.h"

constexpr int32_t tileSize = 540;
constexpr int32_t thumbnailWidth = 300;
constexpr int32_t thumbnailHeight = 150;

enum MapKind : int32_t { mapKindSurface = 1, mapKindCityLights = 2, mapKindClouds = 3 };
enum TileFormat : uint16_t { tileJpeg = 1, tilePng = 2 };

struct MapTrailer {
    int32_t kind;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(MapTrailer) == 12);

// Result codes of extractMap and loadTile.
constexpr int32_t mapNoSuchTile = 18;
constexpr int32_t mapOutOfMemory = 20;
constexpr int32_t mapTileNotAllocated = 23;
constexpr int32_t mapTileNotDecoded = 24;
constexpr int32_t mapContainerNotOpened = 25;
constexpr int32_t mapWorkingMapNotCreated = 26;
constexpr int32_t mapTileFailed = 28;
constexpr int32_t mapThumbnailNotCreated = 34;
constexpr int32_t mapThumbnailNotWritten = 37;
constexpr int32_t mapNoHeader = 39;
// The container changed while it was read (another program rewrote it); the
// working map is not written and the container stays.
constexpr int32_t mapContainerChanged = 40;

// Bytes a pixel of a map kind: 3 for surface colours, 1 for the others.
int32_t mapBytesPerPixel(int32_t kind);

// Offset of the first chunk of that type (and id, unless -1), or -1.
int64_t findChunk(const MappedFile& container, int32_t id, int32_t type);

// Decodes tile chunk `id` of the kind into a fresh 540 x 540 image.
int32_t loadTile(int32_t id, const MappedFile& container, int32_t kind, KitImage& image);

// Unpacks "<programFolder>\\<name>.lmd" into its working map and, once, its
// thumbnail. Every tile the header promises must be in the container before
// any space is reserved; the working map is written as a temporary file
// beside it and put in place whole, so an old map of the same name is either
// kept as it was or replaced entirely.
int32_t extractMap(const char* name);

// Unpacks every container of the program folder, deleting each one that
// unpacked without error; stops at the first failure and returns its code
// (with the failing container's name, without ".lmd", in failedNameOut when
// given: a buffer of maxPathLength bytes).
int32_t extractAllMaps(char* failedNameOut = nullptr);

// True, with the trailer, when a mapped raw map ends in a trailer that
// describes the file: positive sizes and width x height x bytes a pixel + 12
// bytes in all. A map whose trailer does not would be sampled past its end.
bool readTrailerOf(const MappedFile& map, MapTrailer* trailerOut);

// The kind in a raw map's trailer, or -1 when the file cannot be opened; with
// a record, also stores the trailer's width and height in it.
int32_t readMapTrailer(const char* path, ViewSettings* settings);

// readMapTrailer of the working map named by the record's mapName.
int32_t readWorkingMapSize(ViewSettings& settings);
