// Shared pieces of the cloud map writers. Platform-independent.
#include "clouds/cloud_files.h"

#include <cstdio>

#include "base/folders.h"
#include "base/path_format.h"
#include "mapdata/map_container.h"

// Builds data-folder paths for cloud maps and writes the trailer that ends both full maps and
// previews.
bool cloudMapPath(char* out, const char* base, int32_t width, const char* extension)
{
    return formatPath(out, maxPathLength, "%s\\%s-%d.%s", dataFolder, base, width, extension);
}

// The position must already be just past the pixels: finishCloudMap sets it by hand, since its
// rows were stored through the data pointer.
int32_t writeCloudTrailer(MappedFile& file, int32_t width, int32_t height)
{
    MapTrailer trailer = {cloudMapKind, width, height};
    return writeMapped(file, &trailer, sizeof trailer);
}

// The map's length is not checked here; writeMap2Preview first makes sure it holds width * (width
// / 2) bytes.
int32_t writeCloudPreview(const uint8_t* map, int32_t width, const char* path)
{
    MappedFile preview;
    if (openMapped(preview, path, mapForWriting, thumbnailWidth * thumbnailHeight + sizeof(MapTrailer)) != 0)
        return cloudPreviewNotCreated;
    // Whole-number division: width 10800 gives step 36, so preview row 1, column 2 reads byte 72 +
    // 388800 = 388872.
    uint64_t step = static_cast<uint64_t>(width / thumbnailWidth);
    uint8_t row[thumbnailWidth];
    for (uint64_t g = 0; g < thumbnailHeight; g++) {
        for (uint64_t h = 0; h < thumbnailWidth; h++)
            row[h] = map[h * step + g * step * static_cast<uint64_t>(width)];
        if (writeMapped(preview, row, sizeof row) != 0)
            return cloudPreviewNotWritten;
    }
    if (writeCloudTrailer(preview, thumbnailWidth, thumbnailHeight) != 0)
        return cloudPreviewNotWritten;
    return 0;
}
