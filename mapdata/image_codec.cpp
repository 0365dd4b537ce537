// The image codec interface (image_codec.h): image allocation, release and
// pixel reads, reading files whole, the one lock that serialises the
// decoders, and loadImageFile. The decoders themselves are in bmp_reader.cpp,
// jpeg_decoder.cpp, png_decoder.cpp and gif_decoder.cpp. Platform-independent.
#include "mapdata/image_codec.h"

#include "mapdata/image_decoders.h"
#include "platform/file_ops.h"
#include "platform/small_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// The decoding libraries keep no shared state we rely on, but the kit promises
// one decoder at a time; renders that load at once simply take turns.
std::mutex decoderLock;

// Files larger than this are not images the program reads.
constexpr int64_t maxFileBytes = int64_t(512) << 20;

// A whole file in a malloc'd buffer, freed by the owner.
struct FileBytes {
    uint8_t* data = nullptr;
    size_t size = 0;
    // Frees the buffer on each way out of the loading functions, failures included. A copy of this
    // struct would free the same buffer twice, so it is passed by reference.
    ~FileBytes() { std::free(data); }
};

// Through the platform layer, which reads the program's "folder\\name" paths
// on every system.
int32_t readWholeFile(const char* path, FileBytes& bytes)
{
    if (path == nullptr)
        return kitBadArgument;
    int64_t length = fileSize(path);
    if (length < 0)
        return kitCannotRead;
    // Tested before the length is used for an allocation.
    if (length > maxFileBytes)
        return kitTooLarge;
    // One spare byte so that an empty file still gets a buffer.
    bytes.data = static_cast<uint8_t*>(std::malloc(size_t(length) + 1));
    if (bytes.data == nullptr)
        return kitNoMemory;
    // The file can change after its length was taken, so any count other than that length is a
    // failure.
    if (readSmallFile(path, bytes.data, size_t(length)) != length)
        return kitCannotRead;
    bytes.size = size_t(length);
    return kitOk;
}

// Takes no lock itself; the callers hold decoderLock. The same goes for decodeInto.
int32_t infoOf(const uint8_t* data, size_t size, ImageFormat format, KitImageInfo* infoOut)
{
    switch (format) {
    case imageBmp:
        return bmpInfo(data, size, infoOut);
    case imageJpeg:
        return jpegInfo(data, size, infoOut);
    case imageGif:
        return gifInfo(data, size, infoOut);
    case imagePng:
        return pngInfo(data, size, infoOut);
    }
    return kitBadArgument;
}

int32_t decodeInto(const uint8_t* data, size_t size, ImageFormat format, KitImage& image)
{
    // The decoders fill existing memory, so the image must have been allocated first.
    if (image.pixels == nullptr)
        return kitWrongImage;
    switch (format) {
    case imageBmp:
        return bmpDecode(data, size, image);
    case imageJpeg:
        return jpegDecode(data, size, image);
    case imageGif:
        return gifDecode(data, size, image);
    case imagePng:
        return pngDecode(data, size, image);
    }
    return kitBadArgument;
}

char upper(char c)
{
    // Changes only a to z, whatever the locale.
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Compares exactly three characters: length must be at least 3 and suffix must be in capitals,
// since only the path is converted.
bool endsWith(const char* path, size_t length, const char* suffix)
{
    for (size_t i = 0; i < 3; ++i) {
        if (upper(path[length - 3 + i]) != suffix[i])
            return false;
    }
    return true;
}

}  // namespace

// Both sides are bounded before they are multiplied. Zero and negative sides are answered with
// kitTooLarge as well.
int32_t checkImageSize(int64_t width, int64_t height, int32_t bitsPerPixel)
{
    if (width <= 0 || height <= 0 || width > kitMaxSide || height > kitMaxSide)
        return kitTooLarge;
    if (bitmapRowBytes(width, bitsPerPixel) * height > kitMaxPixelBytes)
        return kitTooLarge;
    return kitOk;
}

// Rounds up to whole 32-bit words: 10 pixels take 4 bytes at 1 bit and 32 bytes at 24 bits.
int64_t bitmapRowBytes(int64_t width, int32_t bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// Rows are stored bottom first, so with lastRow = 9 the top row y = 0 starts 9 rows into the
// buffer. y is not checked, which leaves its range to the caller.
uint8_t* imageRowFromTop(KitImage& image, int32_t y)
{
    return image.pixels + size_t(image.lastRow - y) * size_t(image.bytesPerRow);
}

bool imageHasSize(const KitImage& image, int32_t width, int32_t height)
{
    return image.pixels != nullptr && image.width == width && image.height == height;
}

// Writes count pixels of row y from firstColumn on, converting indices to the image's depth. The
// caller must keep the columns inside the row. The palette is used for 24-bit images only; 1- and
// 8-bit images store the index itself and need setImagePalette for their colours.
bool storeIndexedRow(KitImage& image, int32_t y, int32_t firstColumn, const uint8_t* indices, int32_t count,
                     const KitPaletteEntry* palette)
{
    uint8_t* row = imageRowFromTop(image, y);
    switch (image.bitsPerPixel) {
    case 8:
        std::memcpy(row + firstColumn, indices, size_t(count));
        return true;
    case 1:
        for (int32_t i = 0; i < count; ++i) {
            // One bit cannot hold such an index. Pixels of the row stored before it remain
            // written.
            if (indices[i] > 1)
                return false;
            int32_t x = firstColumn + i;
            // Column 10 is bit 0x20 of byte 1, as the highest bit is the leftmost pixel.
            uint8_t bit = uint8_t(0x80 >> (x & 7));
            if (indices[i]) {
                row[x >> 3] |= bit;
            } else {
                // Zeros are written too, because the row may already hold pixels, as when a GIF
                // picture is drawn over its background.
                row[x >> 3] &= uint8_t(~bit);
            }
        }
        return true;
    case 24:
        for (int32_t i = 0; i < count; ++i) {
            // The index is not checked here, so the palette must have an entry for each index that
            // can occur, up to 256.
            const KitPaletteEntry& colour = palette[indices[i]];
            uint8_t* pixel = row + size_t(firstColumn + i) * 3;
            pixel[0] = colour.blue;
            pixel[1] = colour.green;
            pixel[2] = colour.red;
        }
        return true;
    }
    return false;
}

void setImagePalette(KitImage& image, const KitPaletteEntry* palette, int32_t count)
{
    // Clears the old entries first, so that none of them remain behind a shorter palette.
    std::memset(image.palette, 0, sizeof image.palette);
    image.paletteSize = 0;
    if (image.bitsPerPixel == 24)
        return;
    // 2 entries for a 1-bit image and 256 for an 8-bit one; a longer palette is cut to that.
    int32_t fits = 1 << image.bitsPerPixel;
    if (count > fits)
        count = fits;
    std::memcpy(image.palette, palette, sizeof(KitPaletteEntry) * size_t(count));
    image.paletteSize = count;
}

void setGreyPalette(KitImage& image)
{
    // Each index becomes its own brightness: entry 128 is (128, 128, 128).
    for (int32_t i = 0; i < 256; ++i)
        image.palette[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
    image.paletteSize = 256;
}

int32_t kitImageInfo(const char* path, ImageFormat format, KitImageInfo* infoOut)
{
    if (infoOut == nullptr)
        return kitBadArgument;
    FileBytes bytes;
    int32_t code = readWholeFile(path, bytes);
    if (code != kitOk)
        return code;
    // Taken only after the file has been read, so that a slow disk does not keep other threads
    // from decoding.
    std::lock_guard<std::mutex> hold(decoderLock);
    return infoOf(bytes.data, bytes.size, format, infoOut);
}

int32_t kitImageInfoMemory(const uint8_t* data, size_t size, ImageFormat format, KitImageInfo* infoOut)
{
    if (data == nullptr || infoOut == nullptr)
        return kitBadArgument;
    std::lock_guard<std::mutex> hold(decoderLock);
    return infoOf(data, size, format, infoOut);
}

// Drops what the image held before anything is checked, so on failure it is left empty. The image
// must be a fresh KitImage or one filled by this function, since its old pixels are passed to
// free.
int32_t kitAllocateImage(KitImage& image, int32_t width, int32_t height, int32_t bitsPerPixel)
{
    kitReleaseImage(image);
    if (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24)
        return kitBadArgument;
    int32_t code = checkImageSize(width, height, bitsPerPixel);
    if (code != kitOk)
        return code;
    int64_t rowBytes = bitmapRowBytes(width, bitsPerPixel);
    // Zeroed memory, so the padding at the end of each row has a defined value even though the
    // decoders may not write it.
    image.pixels = static_cast<uint8_t*>(std::calloc(size_t(rowBytes) * size_t(height), 1));
    if (image.pixels == nullptr)
        return kitNoMemory;
    image.lastColumn = width - 1;
    image.lastRow = height - 1;
    image.bytesPerRow = int32_t(rowBytes);
    image.width = width;
    image.height = height;
    image.bitsPerPixel = bitsPerPixel;
    return kitOk;
}

// Expects an image already allocated at the picture's size; one without pixels gives
// kitWrongImage.
int32_t kitLoadImage(const char* path, ImageFormat format, KitImage& image)
{
    FileBytes bytes;
    int32_t code = readWholeFile(path, bytes);
    if (code != kitOk)
        return code;
    std::lock_guard<std::mutex> hold(decoderLock);
    return decodeInto(bytes.data, bytes.size, format, image);
}

int32_t kitLoadJpegMemory(const uint8_t* data, size_t size, KitImage& image)
{
    if (data == nullptr)
        return kitBadArgument;
    std::lock_guard<std::mutex> hold(decoderLock);
    return decodeInto(data, size, imageJpeg, image);
}

int32_t kitLoadPngMemory(const uint8_t* data, size_t size, KitImage& image)
{
    if (data == nullptr)
        return kitBadArgument;
    std::lock_guard<std::mutex> hold(decoderLock);
    return decodeInto(data, size, imagePng, image);
}

void kitReleaseImage(KitImage& image)
{
    std::free(image.pixels);
    // Resetting all fields also drops the freed pointer, so the image can be released again or
    // reused.
    image = KitImage{};
}

int32_t kitPixelColor(const KitImage& image, int32_t x, int32_t y)
{
    // Colours lie between 0 and 16777215, so -1 cannot be mistaken for one.
    if (image.pixels == nullptr || x < 0 || y < 0 || x > image.lastColumn || y > image.lastRow)
        return -1;
    const uint8_t* row = image.pixels + size_t(image.lastRow - y) * size_t(image.bytesPerRow);
    if (image.bitsPerPixel == 24) {
        const uint8_t* pixel = row + size_t(x) * 3;
        // Red goes in the lowest byte although it is stored last: red 255, green 128, blue 0 gives
        // 255 + 256 * 128 = 33023.
        return pixel[2] + 256 * pixel[1] + 65536 * pixel[0];
    }
    uint8_t index = image.bitsPerPixel == 8 ? row[x] : uint8_t((row[x >> 3] >> (7 - (x & 7))) & 1);
    const KitPaletteEntry& colour = image.palette[index];
    return colour.red + 256 * colour.green + 65536 * colour.blue;
}

// Chooses the format by the last three letters of the path, in either case; any ending but JPG and
// GIF is read as a bitmap. The file is read twice, once for its size and once for its pixels. Each
// step takes decoderLock itself, so this function must not be called with the lock held: the mutex
// is not recursive.
int32_t loadImageFile(const char* path, KitImage& image)
{
    size_t length = path == nullptr ? 0 : std::strlen(path);
    // Covers a null path as well, and gives endsWith the three characters it needs.
    if (length < 3)
        return kitBadArgument;
    ImageFormat format = imageBmp;
    if (endsWith(path, length, "JPG")) {
        format = imageJpeg;
    } else if (endsWith(path, length, "GIF")) {
        format = imageGif;
    }
    KitImageInfo info{};
    int32_t code = kitImageInfo(path, format, &info);
    if (code == kitOk) {
        int32_t bits = info.bitsPerPixel;
        if (format == imageGif && bits != 1)
            bits = 8;
        code = kitAllocateImage(image, info.width, info.height, bits);
    }
    if (code == kitOk)
        code = kitLoadImage(path, format, image);
    // After a failed step the caller gets an empty image, without half-decoded pixels. The early
    // return for a short path leaves the image untouched.
    if (code != kitOk)
        kitReleaseImage(image);
    return code;
}
