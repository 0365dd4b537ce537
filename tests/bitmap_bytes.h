// Bitmap files made byte by byte for tests, independent of the program's own
// writer so that a test of a reader does not share the writer's mistakes:
// the 24-bit layout (a 14-byte file header "BM", a 40-byte information
// header, rows padded to 4 bytes), and one checksum of bytes for pictures
// kept by their checksums.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

inline void putLittle16(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void putLittle32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Bytes per row of a 24-bit bitmap: 3 a pixel, padded to a multiple of 4.
inline uint32_t bitmapRowBytes(int32_t width)
{
    return (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
}

// A whole 24-bit bitmap file of width x height with every pixel black: the
// headers, then the rows (a negative height, a top-down picture, has as many
// rows as its size). The information header's image size stays 0, as the
// format allows for uncompressed pictures.
inline std::vector<uint8_t> blankBitmapFile(int32_t width, int32_t height)
{
    uint32_t rows = static_cast<uint32_t>(height < 0 ? -height : height);
    std::vector<uint8_t> b(54 + static_cast<size_t>(bitmapRowBytes(width)) * rows, 0);
    b[0] = 'B';
    b[1] = 'M';
    putLittle32(b, 2, static_cast<uint32_t>(b.size()));
    putLittle32(b, 10, 54);
    putLittle32(b, 14, 40);
    putLittle32(b, 18, static_cast<uint32_t>(width));
    putLittle32(b, 22, static_cast<uint32_t>(height));
    putLittle16(b, 26, 1);
    putLittle16(b, 28, 24);
    return b;
}

// The 64-bit FNV-1a checksum of the bytes.
inline uint64_t fnvChecksum(const std::vector<uint8_t>& bytes)
{
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}
