// The completeness check of the screen-saver picture. Platform-independent;
// see windows/screensaver/saver_image.h.
#include "windows/screensaver/saver_image.h"

namespace {

constexpr uint32_t minInfoHeaderSize = 40;
constexpr uint32_t uncompressed = 0;

uint32_t le16(const uint8_t* b)
{
    return b[0] | (b[1] << 8);
}
uint32_t le32(const uint8_t* b)
{
    // The top byte is widened first, so a value of 0x80 or more is not shifted into an int's sign
    // bit.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

bool knownBitCount(uint32_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

bool readSaverImageInfo(const uint8_t* bytes, size_t size, SaverImageInfo* infoOut)
{
    // At least 54 bytes must be present, which covers the fixed header fields read below.
    if (!bytes || size < bitmapFileHeaderSize + minInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const uint8_t* info = bytes + bitmapFileHeaderSize;
    uint64_t headerSize = le32(info);
    int32_t width = static_cast<int32_t>(le32(info + 4));
    int32_t height = static_cast<int32_t>(le32(info + 8));
    uint32_t bits = le16(info + 14);
    if (headerSize < minInfoHeaderSize || bitmapFileHeaderSize + headerSize > size)
        return false;
    // INT32_MIN is refused because it has no positive counterpart, and drawImage negates a
    // negative height as an int.
    if (width <= 0 || height == 0 || height == INT32_MIN || le16(info + 12) != 1 || !knownBitCount(bits) ||
        le32(info + 16) != uncompressed)
        return false;

    // A zero colour count means the full table for the depth: 8 bits give 256 entries of 4 bytes,
    // so with a 40-byte header the table ends at 1078.
    uint64_t colours = bits <= 8 ? (le32(info + 32) ? le32(info + 32) : (1u << bits)) : 0;
    uint64_t tableEnd = bitmapFileHeaderSize + headerSize + colours * 4;
    uint64_t pixelOffset = le32(bytes + 10);
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
    uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    uint64_t rows = height < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(height)) : static_cast<uint64_t>(height);
    // Even the largest width, height and offset keep this sum within 64 bits.
    if (tableEnd > size || pixelOffset < tableEnd || pixelOffset + stride * rows > size)
        return false;
    *infoOut = {width, height, static_cast<uint32_t>(pixelOffset)};
    return true;
}
