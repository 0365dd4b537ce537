// Map containers and working maps: finding chunks, decoding tiles, unpacking
// a container tile by tile through one mapping, and reading map trailers.
// Platform-independent.
#include "mapdata/map_container.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/file_enumerator.h"
#include "base/file_replace.h"
#include "base/folders.h"
#include "base/path_format.h"
#include "base/status_report.h"
#include "platform/file_ops.h"

namespace {

// Unpacks map containers into flat working maps and reads the trailers of such maps. A container
// is a run of chunks, each a 12-byte header followed by its payload, and lookups walk it from the
// start. extractMap takes the size from the type 0 chunk, checks that the tiles are present, has
// writeWorkingMap decode them into a temporary file and moves that to the final path. A working
// map is top-down pixels followed by a MapTrailer, which readTrailerOf checks against the file
// size. extractAllMaps does this for the containers in the program folder and deletes each one
// that succeeded.
struct ChunkHeader {
    int16_t type;
    uint16_t format;
    int16_t id;
    uint16_t reserved;
    // Counts the payload without this header, so the next chunk starts at offset + 12 + length.
    uint32_t length;
};
static_assert(sizeof(ChunkHeader) == 12);

// Copies the header out because payloads of odd length leave later chunks unaligned. The caller
// makes sure that 12 bytes remain at offset.
ChunkHeader chunkAt(const MappedFile& container, uint64_t offset)
{
    ChunkHeader header;
    std::memcpy(&header, container.data + offset, sizeof header);
    return header;
}

// Accepts whole tiles only, twice as wide as high. The largest map is 128 by 64 tiles, 8192 in
// all, so tile numbers fit the 16-bit chunk id.
bool validMapSize(int32_t width, int32_t height)
{
    // The height's bound comes first, so that doubling it cannot overflow.
    return height > 0 && height <= 64 * tileSize && height % tileSize == 0 && width == 2 * height;
}

// A surface map is named after its container; a city lights map is named by its width alone, and
// name is ignored.
bool workingMapPath(char* out, int32_t kind, const char* name, int32_t width)
{
    if (kind == mapKindSurface)
        return formatPath(out, maxPathLength, "%s\\%s.%s", programFolder, name, "map");
    return formatPath(out, maxPathLength, "%s\\%s-%d.%s", programFolder, "Urban", width, "map");
}

// The city lights thumbnail follows the working map's pattern, with thumbnailWidth in place of the
// map's width.
bool thumbnailPath(char* out, int32_t kind, const char* name)
{
    if (kind == mapKindSurface)
        return formatPath(out, maxPathLength, "%s\\%s.%s", programFolder, name, "min");
    return formatPath(out, maxPathLength, "%s\\%s-%d.%s", programFolder, "Urban", thumbnailWidth, "map");
}

// Writes at the file's current position, so the caller must have that at the end of the pixels.
int32_t writeTrailer(MappedFile& file, int32_t kind, int32_t width, int32_t height)
{
    MapTrailer trailer = {kind, width, height};
    return writeMapped(file, &trailer, sizeof trailer);
}

// Copies one decoded tile into its place: the bitmap's rows are bottom-up.
void copyTile(const KitImage& tile, MappedFile& map, int32_t tileRow, int32_t tileColumn, int32_t width,
              int32_t bytesPerPixel)
{
    // Computed from tileSize, not from the tile's own width, so the tile must have passed
    // loadTile's size and depth check.
    size_t rowBytes = static_cast<size_t>(tileSize) * bytesPerPixel;
    for (int32_t k = 0; k < tileSize; k++) {
        const uint8_t* source = tile.pixels + static_cast<size_t>(tileSize - 1 - k) * tile.bytesPerRow;
        uint64_t mapRow = static_cast<uint64_t>(tileRow) * tileSize + k;
        // For tile row 1, column 2 and k = 0 the map row is tileSize, and the offset is (tileSize
        // * width + 2 * tileSize) * bytesPerPixel.
        uint64_t offset = (mapRow * width + static_cast<uint64_t>(tileColumn) * tileSize) * bytesPerPixel;
        std::memcpy(map.data + offset, source, rowBytes);
    }
}

int32_t unpackTiles(const MappedFile& container, MappedFile& map, int32_t kind, int32_t width, int32_t height)
{
    int32_t tileCount = (width / tileSize) * (height / tileSize);
    int32_t bytesPerPixel = mapBytesPerPixel(kind);
    int32_t across = width / tileSize, down = height / tileSize;
    KitImage tile;
    for (int32_t r = 0; r < down; r++)
        for (int32_t c = 0; c < across; c++) {
            // Tiles are numbered from 1, row by row. In a map 4 tiles wide and 2 high, r = 1 and c
            // = 2 give tile 7, reported as 7 * 100 / 8 = 87 percent.
            int32_t n = r * across + c + 1;
            // loadTile can fail after it has allocated the image, so the release is needed on this
            // path too.
            if (loadTile(n, container, kind, tile) != 0) {
                kitReleaseImage(tile);
                return mapTileFailed;
            }
            copyTile(tile, map, r, c, width, bytesPerPixel);
            kitReleaseImage(tile);
            reportStatus(nullptr, n * 100 / tileCount);
        }
    return 0;
}

// Samples every (width / 300)-th pixel of the working map.
int32_t writeThumbnail(const char* path, const MappedFile& map, int32_t kind, int32_t width)
{
    int32_t bytesPerPixel = mapBytesPerPixel(kind);
    MappedFile thumbnail;
    uint64_t size = static_cast<uint64_t>(thumbnailWidth) * thumbnailHeight * bytesPerPixel + sizeof(MapTrailer);
    if (openMapped(thumbnail, path, mapForWriting, size) != 0)
        return mapThumbnailNotCreated;
    // The same step serves both directions. A map 5400 wide gives 18, so thumbnail pixel (10, 5)
    // comes from column 180, row 90.
    double step = width / 300.0;
    for (int32_t y = 0; y < thumbnailHeight; y++)
        for (int32_t x = 0; x < thumbnailWidth; x++) {
            uint64_t column = static_cast<uint64_t>(x * step), row = static_cast<uint64_t>(y * step);
            const uint8_t* pixel = map.data + (row * width + column) * bytesPerPixel;
            if (writeMapped(thumbnail, pixel, bytesPerPixel) != 0)
                return mapThumbnailNotWritten;
        }
    if (writeTrailer(thumbnail, kind, thumbnailWidth, thumbnailHeight) != 0)
        return mapThumbnailNotWritten;
    return 0;
}

// Whether the container holds a chunk, inside the file, for each of its tiles
// 1..tileCount: checked before the working map's space is reserved, so that
// a few bytes that claim a large map fail at once.
bool holdsEveryTile(const MappedFile& container, int32_t kind, int32_t tileCount)
{
    // One slot more than there are tiles, because ids start at 1 and index this directly.
    std::vector<bool> seen(static_cast<size_t>(tileCount) + 1, false);
    int32_t found = 0;
    uint64_t offset = 0;
    while (offset + sizeof(ChunkHeader) < container.size) {
        ChunkHeader chunk = chunkAt(container, offset);
        // Added in 64 bits, so a length near 4 GiB cannot wrap round. Even an empty chunk moves
        // the offset on by 12, so the walk ends.
        uint64_t end = offset + sizeof(ChunkHeader) + static_cast<uint64_t>(chunk.length);
        // The id range is tested before it indexes seen, and a repeated id counts once, so
        // duplicates cannot stand in for an absent tile.
        if (chunk.type == kind && chunk.id >= 1 && chunk.id <= tileCount && end <= container.size && !seen[chunk.id]) {
            seen[chunk.id] = true;
            found++;
        }
        offset = end;
    }
    return found == tileCount;
}

// Unpacks the tiles into a new working map at path, with its trailer and,
// when thumbnailPath is missing, the thumbnail.
int32_t writeWorkingMap(const char* path, const MappedFile& container, int32_t kind, int32_t width, int32_t height,
                        const char* name, const char* smallPath)
{
    uint64_t pixelBytes = static_cast<uint64_t>(width) * height * mapBytesPerPixel(kind);
    MappedFile map;
    // Opened at its full final size, because copyTile writes straight to computed offsets instead
    // of appending.
    if (openMapped(map, path, mapForWriting, pixelBytes + sizeof(MapTrailer)) != 0)
        return mapWorkingMapNotCreated;
    reportStatus(name, 0);
    int32_t code = unpackTiles(container, map, kind, width, height);
    // A tile that failed because the file changed under us fails for that reason.
    if (mappedFileChanged(container))
        code = mapContainerChanged;
    if (code == 0) {
        // copyTile does not move the write position, so it is set past the pixels here for the
        // trailer.
        map.position = pixelBytes;
        writeTrailer(map, kind, width, height);
        reportStatus(nullptr, 100);
        // An existing thumbnail is kept as it is, even when the map is unpacked again.
        if (!fileExists(smallPath))
            code = writeThumbnail(smallPath, map, kind, width);
    }
    return code;
}

}  // namespace

int32_t mapBytesPerPixel(int32_t kind)
{
    return kind == mapKindSurface ? 3 : 1;
}

// Returns the offset of the first matching header, or -1; an id of -1 matches any. The payload may
// still run past the end of the file, so callers check the length themselves. A header that ends
// exactly at the end of the file is not looked at.
int64_t findChunk(const MappedFile& container, int32_t id, int32_t type)
{
    uint64_t offset = 0;
    while (container.data && offset + sizeof(ChunkHeader) < container.size) {
        ChunkHeader chunk = chunkAt(container, offset);
        if (chunk.type == type && (id == -1 || chunk.id == id))
            return static_cast<int64_t>(offset);
        offset += sizeof(ChunkHeader) + static_cast<uint64_t>(chunk.length);
    }
    return -1;
}

// The caller releases the image, also after a failure. When an id occurs twice, the first chunk is
// used.
int32_t loadTile(int32_t id, const MappedFile& container, int32_t kind, KitImage& image)
{
    int64_t offset = findChunk(container, id, kind);
    if (offset < 0)
        return mapNoSuchTile;
    ChunkHeader chunk = chunkAt(container, offset);
    uint64_t start = static_cast<uint64_t>(offset) + sizeof(ChunkHeader);
    // A payload that claims to run past the end of the file is not a tile.
    if (chunk.length > container.size - start)
        return mapNoSuchTile;
    std::vector<uint8_t> payload;
    try {
        payload.assign(container.data + start, container.data + start + chunk.length);
    } catch (...) {
        return mapOutOfMemory;
    }
    // The depth chosen here decides what the decoder delivers: colour into 24 bits, one byte a
    // pixel into 8.
    if (kitAllocateImage(image, tileSize, tileSize, kind == mapKindSurface ? 24 : 8) != 0)
        return mapTileNotAllocated;
    int32_t decoded = -1;  // a tile of neither format
    if (chunk.format == tileJpeg)
        decoded = kitLoadJpegMemory(payload.data(), payload.size(), image);
    else if (chunk.format == tilePng)
        decoded = kitLoadPngMemory(payload.data(), payload.size(), image);
    // A tile of another size or depth would be copied out of bounds.
    bool fits =
        image.width == tileSize && image.height == tileSize && image.bitsPerPixel == (kind == mapKindSurface ? 24 : 8);
    return decoded == 0 && fits ? 0 : mapTileNotDecoded;
}

int32_t extractMap(const char* name)
{
    char containerPath[maxPathLength];
    MappedFile container;
    if (!formatPath(containerPath, sizeof containerPath, "%s\\%s.%s", programFolder, name, "lmd") ||
        openMapped(container, containerPath, mapForReading, 0) != 0)
        return mapContainerNotOpened;
    int64_t headerOffset = findChunk(container, -1, 0);
    // Three 32-bit fields are read below, so 12 payload bytes must be declared and also be
    // present: 12 of header and 12 of payload make the 24.
    if (headerOffset < 0 || chunkAt(container, headerOffset).length < 12 ||
        static_cast<uint64_t>(headerOffset) + 24 > container.size)
        return mapNoHeader;
    int32_t header[3];
    std::memcpy(header, container.data + headerOffset + sizeof(ChunkHeader), sizeof header);
    int32_t kind = header[0], width = header[1], height = header[2];
    // The tile arithmetic and buffer sizes below rely on these values, so nothing is computed from
    // them before this test.
    if ((kind != mapKindSurface && kind != mapKindCityLights) || !validMapSize(width, height))
        return mapNoHeader;

    int32_t tileCount = (width / tileSize) * (height / tileSize);
    if (!holdsEveryTile(container, kind, tileCount))
        return mapTileFailed;

    char mapPath[maxPathLength], tempPath[maxPathLength], smallPath[maxPathLength];
    // Unpacking goes to a temporary name beside the map, so a half-written map never stands under
    // the real name.
    if (!workingMapPath(mapPath, kind, name, width) || !nameTemporaryBeside(mapPath, tempPath, sizeof tempPath))
        return mapWorkingMapNotCreated;
    if (!thumbnailPath(smallPath, kind, name))
        return mapThumbnailNotCreated;
    int32_t code = writeWorkingMap(tempPath, container, kind, width, height, name, smallPath);
    // Ends the mapping before extractAllMaps goes on to delete the container file.
    closeMapped(container);
    if (code == 0 && !moveOverWithRetries(tempPath, mapPath))
        code = mapWorkingMapNotCreated;
    // Removes what a failed unpack or move has left behind.
    deleteFile(tempPath);
    return code;
}

// Stops at the first failure and keeps that container, so a later run tries it again.
// failedNameOut may be null, else it needs room for maxPathLength characters. Without containers
// the result is 0.
int32_t extractAllMaps(char* failedNameOut)
{
    FileEnumerator files;
    if (!beginFiles(files, "%s\\*.%s", programFolder, "lmd"))
        return 0;
    int32_t code = 0;
    do {
        char name[maxPathLength];
        std::snprintf(name, sizeof name, "%s", files.matchName);
        size_t length = std::strlen(name);
        // A name of four characters or fewer has nothing in front of the extension; continue still
        // goes through nextFile, so the search moves on.
        if (length <= 4)
            continue;
        name[length - 4] = '\0';  // without ".lmd"
        code = extractMap(name);
        if (code != 0) {
            if (failedNameOut)
                std::snprintf(failedNameOut, maxPathLength, "%s", name);
            break;
        }
        // Reached only after a successful unpack, when the working map replaces the container.
        deleteFile(currentPath(files));
    } while (nextFile(files));
    endFiles(files);
    reportStatus("Idle", 0);
    return code;
}

// Fills trailerOut only when it returns true.
bool readTrailerOf(const MappedFile& map, MapTrailer* trailerOut)
{
    if (!map.data || map.size < sizeof(MapTrailer))
        return false;
    MapTrailer trailer;
    std::memcpy(&trailer, map.data + map.size - sizeof trailer, sizeof trailer);
    if (trailer.width <= 0 || trailer.height <= 0)
        return false;
    // Positive 32-bit sides times at most 3 bytes stay within 64 bits. A 600 by 300 surface map
    // must hold 540000 pixel bytes plus the trailer; a shortened file fails the comparison.
    uint64_t expected =
        static_cast<uint64_t>(trailer.width) * static_cast<uint64_t>(trailer.height) * mapBytesPerPixel(trailer.kind) +
        sizeof trailer;
    if (expected != map.size)
        return false;
    *trailerOut = trailer;
    return true;
}

// Returns the map's kind, or -1 with settings untouched. A null settings asks for the kind alone.
int32_t readMapTrailer(const char* path, ViewSettings* settings)
{
    MappedFile map;
    MapTrailer trailer;
    // A map whose trailer does not describe it counts as missing.
    if (openMapped(map, path, mapForReading, 0) != 0 || !readTrailerOf(map, &trailer))
        return -1;
    if (settings) {
        settings->mapWidth = trailer.width;
        settings->mapHeight = trailer.height;
    }
    return trailer.kind;
}

int32_t readWorkingMapSize(ViewSettings& settings)
{
    char path[maxPathLength];
    // One byte longer than the field and zeroed, so a name that fills mapName completely still
    // ends in a terminator.
    char name[sizeof settings.mapName + 1] = {};
    std::memcpy(name, settings.mapName, sizeof settings.mapName);
    if (!formatPath(path, sizeof path, "%s\\%s.%s", programFolder, name, "map"))
        return -1;
    return readMapTrailer(path, &settings);
}
