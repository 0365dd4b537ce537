// The kit's own reader of uncompressed 1-, 8- and 24-bit bitmap files, bottom-
// up or top-down, from a buffer; part of the image codec interface
// (image_decoders.h). Every offset is checked against the buffer before it is
// read. Platform-independent.
#include "mapdata/image_decoders.h"

#include <cstdlib>
#include <cstring>

namespace {

// Reads uncompressed bitmaps from memory into an image the caller has allocated. bmpInfo and
// bmpDecode both begin with readLayout, which checks headers, palette and pixel range against the
// buffer and fills a BmpLayout. The row loops rely on those checks and do not test offsets again,
// so a layout must not be used unless readLayout returned kitOk. 24-bit rows are copied as they
// are, while 1- and 8-bit rows go through storeIndexedRow, which can also fill an image of another
// depth.
constexpr size_t fileHeaderBytes = 14;
constexpr uint32_t minInfoHeaderBytes = 40;
constexpr uint32_t uncompressed = 0;  // BI_RGB

uint16_t readU16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift; as a plain int, a top byte of 128 or more would run into
// the sign bit.
uint32_t readU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// What the two headers say, checked against the buffer.
struct BmpLayout {
    int32_t width;
    // The number of rows, above zero even when the file stores a negative height.
    int32_t height;
    bool topDown;
    int32_t bitsPerPixel;
    size_t paletteOffset;
    // 0 for 24-bit files, whose palette is not read.
    int32_t paletteCount;
    size_t pixelOffset;
    // Includes the padding to a multiple of 4 bytes.
    size_t rowBytes;
};

int32_t readLayout(const uint8_t* data, size_t size, BmpLayout* layout)
{
    if (size < 2 || data[0] != 'B' || data[1] != 'M')
        return kitNotThisFormat;
    // This minimum also keeps the subtraction from size below from wrapping round.
    if (size < fileHeaderBytes + minInfoHeaderBytes)
        return kitDamaged;
    uint32_t pixelOffset = readU32(data + 10);
    const uint8_t* info = data + fileHeaderBytes;
    uint32_t infoBytes = readU32(info);
    if (infoBytes < minInfoHeaderBytes)
        return kitUnsupported;
    if (infoBytes > size - fileHeaderBytes)
        return kitDamaged;
    int32_t width = int32_t(readU32(info + 4));
    int32_t height = int32_t(readU32(info + 8));
    uint16_t planes = readU16(info + 12);
    uint16_t bits = readU16(info + 14);
    uint32_t compression = readU32(info + 16);
    uint32_t coloursUsed = readU32(info + 32);
    if (planes != 1)
        return kitDamaged;
    if (bits != 1 && bits != 8 && bits != 24)
        return kitUnsupported;
    if (compression != uncompressed)
        return kitUnsupported;
    // INT32_MIN has no positive counterpart, so negating it on the next step would overflow.
    if (height == INT32_MIN)
        return kitTooLarge;
    // A negative height marks rows stored from the top down: -200 means 200 rows, top row first.
    int32_t rows = height < 0 ? -height : height;
    int32_t code = checkImageSize(width, rows, bits);
    if (code != kitOk)
        return code;

    layout->width = width;
    layout->height = rows;
    layout->topDown = height < 0;
    layout->bitsPerPixel = bits;
    layout->paletteOffset = fileHeaderBytes + infoBytes;
    layout->paletteCount = 0;
    if (bits <= 8) {
        // 2 or 256 entries. A count of 0 in the header stands for the full table, so an 8-bit file
        // with 0 needs 256 * 4 = 1024 palette bytes. Refusing larger counts also keeps the copy in
        // decodeIndexed within its 256 entries.
        uint32_t full = 1u << bits;
        if (coloursUsed > full)
            return kitDamaged;
        layout->paletteCount = int32_t(coloursUsed == 0 ? full : coloursUsed);
        if (layout->paletteOffset + size_t(layout->paletteCount) * 4 > size)
            return kitDamaged;
    }
    // The offset comes from the file and need not follow the palette directly. The check below
    // compares it with size first, so that size - pixelOffset cannot wrap.
    layout->pixelOffset = pixelOffset;
    layout->rowBytes = size_t(bitmapRowBytes(width, bits));
    // Sizes are capped, so this product cannot overflow.
    if (pixelOffset > size || layout->rowBytes * size_t(rows) > size - pixelOffset)
        return kitDamaged;
    return kitOk;
}

// A 1-bit row spread out to one index a byte.
void unpackBits(const uint8_t* row, int32_t width, uint8_t* indices)
{
    // The highest bit is the leftmost pixel: x = 10 reads byte 1, shifted right by 5.
    for (int32_t x = 0; x < width; ++x)
        indices[x] = uint8_t((row[x >> 3] >> (7 - (x & 7))) & 1);
}

int32_t decodeIndexed(const uint8_t* data, const BmpLayout& layout, KitImage& image)
{
    // Always 256 zeroed entries, so an index beyond the file's own palette gives black instead of
    // a read past the array.
    KitPaletteEntry palette[256] = {};
    std::memcpy(palette, data + layout.paletteOffset, size_t(layout.paletteCount) * 4);
    for (auto& entry : palette)
        entry.unused = 0;
    setImagePalette(image, palette, layout.paletteCount);

    // Stays null for 8-bit files, whose rows already hold one index a byte; the loop uses that to
    // tell the two cases apart.
    uint8_t* spread = nullptr;
    if (layout.bitsPerPixel == 1) {
        spread = static_cast<uint8_t*>(std::malloc(size_t(layout.width)));
        if (spread == nullptr)
            return kitNoMemory;
    }
    int32_t code = kitOk;
    for (int32_t y = 0; y < layout.height && code == kitOk; ++y) {
        // In a bottom-up file of 10 rows, the top row y = 0 is file row 9.
        int32_t fileRow = layout.topDown ? y : layout.height - 1 - y;
        const uint8_t* row = data + layout.pixelOffset + size_t(fileRow) * layout.rowBytes;
        const uint8_t* indices = row;
        if (spread != nullptr) {
            unpackBits(row, layout.width, spread);
            indices = spread;
        }
        // Fails, for instance, when a 1-bit image is given an index above 1. The loop then ends
        // through code, so the buffer is still freed.
        if (!storeIndexedRow(image, y, 0, indices, layout.width, palette))
            code = kitWrongImage;
    }
    std::free(spread);
    return code;
}

int32_t decodeColour(const uint8_t* data, const BmpLayout& layout, KitImage& image)
{
    if (image.bitsPerPixel != 24)
        return kitWrongImage;
    for (int32_t y = 0; y < layout.height; ++y) {
        int32_t fileRow = layout.topDown ? y : layout.height - 1 - y;
        // Only the pixels are copied; the padding of the file's row stays out.
        std::memcpy(imageRowFromTop(image, y), data + layout.pixelOffset + size_t(fileRow) * layout.rowBytes,
                    size_t(layout.width) * 3);
    }
    return kitOk;
}

}  // namespace

int32_t bmpInfo(const uint8_t* data, size_t size, KitImageInfo* infoOut)
{
    BmpLayout layout{};
    int32_t code = readLayout(data, size, &layout);
    if (code != kitOk)
        return code;
    *infoOut = {layout.width, layout.height, layout.bitsPerPixel};
    return kitOk;
}

int32_t bmpDecode(const uint8_t* data, size_t size, KitImage& image)
{
    BmpLayout layout{};
    int32_t code = readLayout(data, size, &layout);
    if (code != kitOk)
        return code;
    // Also refuses an image without pixels. The row loops write without bounds checks of their
    // own, so the sizes have to match exactly.
    if (!imageHasSize(image, layout.width, layout.height))
        return kitWrongImage;
    return layout.bitsPerPixel == 24 ? decodeColour(data, layout, image) : decodeIndexed(data, layout, image);
}
