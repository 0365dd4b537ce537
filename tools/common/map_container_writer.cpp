// Map container writing: header chunk, then the tiles row by row from the
// north-west corner. Platform-independent.
#include "tools/common/map_container_writer.h"

#include <cstring>

#include "base/data_files.h"
#include "mapdata/image_encode.h"

namespace {

constexpr int32_t tile = 540;

// The 12-byte chunk header holds type, format and id in bytes 0 to 5, two zero bytes, then the
// length from byte 8. The length counts the payload without the header, and the numbers are copied
// in the machine's own byte order.
void appendChunk(std::vector<uint8_t>& out, int16_t type, uint16_t format, int16_t id,
                 const std::vector<uint8_t>& payload)
{
    uint8_t header[12] = {};
    std::memcpy(header, &type, 2);
    std::memcpy(header + 2, &format, 2);
    std::memcpy(header + 4, &id, 2);
    uint32_t length = static_cast<uint32_t>(payload.size());
    std::memcpy(header + 8, &length, 4);
    out.insert(out.end(), header, header + sizeof header);
    out.insert(out.end(), payload.begin(), payload.end());
}

}  // namespace

int32_t buildMapContainer(int32_t kind, const uint8_t* pixels, int32_t width, int32_t height, int32_t jpegQuality,
                          std::vector<uint8_t>& out)
{
    out.clear();
    // Together these tests make the width a multiple of 1080, so the tile grid has no remainder
    // and is twice as many tiles across as down.
    if ((kind != 1 && kind != 2) || height <= 0 || height % tile != 0 || width != 2 * height)
        return 1;
    int32_t bytesPerPixel = kind == 1 ? 3 : 1;
    int32_t header[3] = {kind, width, height};
    std::vector<uint8_t> payload(reinterpret_cast<uint8_t*>(header), reinterpret_cast<uint8_t*>(header) + 12);
    appendChunk(out, 0, 0, 0, payload);

    int32_t across = width / tile, down = height / tile;
    size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    for (int32_t r = 0; r < down; r++)
        for (int32_t c = 0; c < across; c++) {
            // The tile is not copied out: the encoder gets its top-left corner and the row length
            // of the whole picture, so it steps from one tile row to the next inside pixels.
            const uint8_t* corner =
                pixels + static_cast<size_t>(r) * tile * rowBytes + static_cast<size_t>(c) * tile * bytesPerPixel;
            std::vector<uint8_t> encoded;
            int32_t code =
                kind == 1 ? encodeJpegColor(corner, tile, tile, static_cast<int32_t>(rowBytes), jpegQuality, encoded)
                          : encodePngGrey(corner, tile, tile, static_cast<int32_t>(rowBytes), encoded);
            if (code != 0) {
                // Drops the header and the tiles already appended, so a failed build leaves no
                // partial container.
                out.clear();
                return code;
            }
            // Tile ids start at 1, as the header chunk has 0. In a 2160 x 1080 map there are 4
            // tiles across, so row 1, column 2 gets id 7.
            appendChunk(out, static_cast<int16_t>(kind), kind == 1 ? 1 : 2, static_cast<int16_t>(r * across + c + 1),
                        encoded);
        }
    return 0;
}

int32_t writeMapContainer(const char* path, int32_t kind, const uint8_t* pixels, int32_t width, int32_t height,
                          int32_t jpegQuality)
{
    std::vector<uint8_t> bytes;
    // The container is complete in memory before the path is touched, so bad arguments or a failed
    // tile leave an existing file as it was.
    int32_t code = buildMapContainer(kind, pixels, width, height, jpegQuality, bytes);
    if (code != 0)
        return code;
    return replaceFileWhole(path, bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size()) ? 0 : 4;
}
