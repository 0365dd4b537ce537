// The two forms of satellite cloud data (clouds/cloud_photo.h). JPEG goes
// through the image kit; PNG through libpng's simplified reader, which hands
// out grey and alpha for every colour type.
#include "clouds/cloud_photo.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "clouds/cloud_maps.h"
#include "clouds/scramble.h"
#include "mapdata/mapped_file.h"
#include "platform/file_ops.h"

namespace {

// Turns a file's bytes into an 8-bit grey KitImage, choosing the decoder by signature: PNG, then
// JPEG, and failing both, the scrambled form, which is unscrambled in place and handed to the JPEG
// decoder. Both decoders build their result through allocateGrey and greyRow, so palette and row
// order agree whatever the source was. After success the caller has an image to release.
// isSatelliteCloudData runs the full decode and drops the result, so the check costs as much as a
// real load.
bool isJpeg(const uint8_t* bytes, size_t size)
{
    return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool isPng(const uint8_t* bytes, size_t size)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= 8 && std::memcmp(bytes, signature, 8) == 0;
}

bool hasCloudShape(int32_t width, int32_t height)
{
    // The ratio is exact: 4096 x 2048 passes, 4096 x 2047 does not. The upper limit also bounds
    // the pixel memory a plain image can ask for.
    return width >= 2 && width <= widestCloudPhoto && width == 2 * height;
}

// An 8-bit image with a grey ramp, of the given size.
bool allocateGrey(KitImage& image, int32_t width, int32_t height)
{
    if (kitAllocateImage(image, width, height, 8) != 0)
        return false;
    // Entry i is grey level i, so a pixel's index is also its brightness.
    for (int32_t i = 0; i < 256; i++)
        image.palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
    image.paletteSize = 256;
    return true;
}

// Row y counted from the top.
uint8_t* greyRow(KitImage& image, int32_t y)
{
    // Rows are stored bottom up, so the top row lies at lastRow * bytesPerRow.
    return image.pixels + static_cast<size_t>(image.lastRow - y) * static_cast<size_t>(image.bytesPerRow);
}

// A JPEG of either form as grey levels (Rec. 601 weights for colour).
int32_t decodeJpeg(const uint8_t* bytes, size_t size, bool checkShape, KitImage& image)
{
    KitImageInfo info;
    KitImage colour;
    // The order matters: the shape is tested from the header before any pixel memory is allocated.
    // Each failure ends in the same exit, which may release images that were never allocated.
    if (kitImageInfoMemory(bytes, size, imageJpeg, &info) != 0 ||
        (checkShape && !hasCloudShape(info.width, info.height)) ||
        kitAllocateImage(colour, info.width, info.height, 24) != 0 || kitLoadJpegMemory(bytes, size, colour) != 0 ||
        !allocateGrey(image, info.width, info.height)) {
        kitReleaseImage(colour);
        kitReleaseImage(image);
        return cloudPhotoNotDecoded;
    }
    for (int32_t y = 0; y <= colour.lastRow; y++) {
        uint8_t* out = greyRow(image, y);
        for (int32_t x = 0; x <= colour.lastColumn; x++) {
            int32_t c = kitPixelColor(colour, x, y);
            int32_t red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
            // The weights add up to 1000 and 500 rounds to nearest: white stays 255, pure red
            // gives 76745 / 1000 = 76.
            out[x] = static_cast<uint8_t>((299 * red + 587 * green + 114 * blue + 500) / 1000);
        }
    }
    kitReleaseImage(colour);
    return 0;
}

int32_t decodePng(const uint8_t* bytes, size_t size, KitImage& image)
{
    png_image png;
    // libpng's simplified reader requires a zeroed structure with its version set before the first
    // call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, size))
        return cloudPhotoNotDecoded;
    if (!hasCloudShape(static_cast<int32_t>(png.width), static_cast<int32_t>(png.height))) {
        png_image_free(&png);
        return cloudPhotoNotDecoded;
    }
    // The format must be set before PNG_IMAGE_SIZE, which takes the two bytes a pixel from it.
    png.format = PNG_FORMAT_GA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means tightly packed rows, which the width * 2 offset below relies on.
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return cloudPhotoNotDecoded;
    }
    int32_t width = static_cast<int32_t>(png.width), height = static_cast<int32_t>(png.height);
    if (!allocateGrey(image, width, height))
        return cloudPhotoNotDecoded;
    for (int32_t y = 0; y < height; y++) {
        const uint8_t* in = pixels.data() + static_cast<size_t>(y) * width * 2;
        uint8_t* out = greyRow(image, y);
        // Grey times alpha, rounded: grey 200 at alpha 128 gives 25727 / 255 = 100, and a fully
        // transparent pixel gives 0.
        for (int32_t x = 0; x < width; x++)
            out[x] = static_cast<uint8_t>((in[2 * x] * in[2 * x + 1] + 127) / 255);
    }
    return 0;
}

std::vector<uint8_t> readWhole(const char* path)
{
    std::vector<uint8_t> bytes;
    MappedFile file;
    // An empty, absent or unreadable file yields an empty vector. The copy lets decodeCloudPhoto
    // change the bytes without touching the mapped file.
    if (fileSize(path) > 0 && openMapped(file, path, mapForReading, 0) == 0) {
        bytes.assign(file.data, file.data + file.size);
        closeMapped(file);
    }
    return bytes;
}

}  // namespace

bool isPlainCloudImage(const uint8_t* bytes, size_t size)
{
    return isJpeg(bytes, size) || isPng(bytes, size);
}

int32_t decodeCloudPhoto(uint8_t* bytes, size_t size, KitImage& image)
{
    if (isPng(bytes, size))
        return decodePng(bytes, size, image);
    if (isJpeg(bytes, size))
        return decodeJpeg(bytes, size, true, image);
    // Whatever has no known signature is taken as scrambled, so after a failure here the caller's
    // buffer no longer holds the file's bytes. The 2:1 shape is not demanded of this form.
    scrambleBytes(bytes, size);
    return decodeJpeg(bytes, size, false, image);
}

bool isSatelliteCloudData(const char* path)
{
    std::vector<uint8_t> bytes = readWhole(path);
    KitImage image;
    bool decoded = !bytes.empty() && decodeCloudPhoto(bytes.data(), bytes.size(), image) == 0;
    kitReleaseImage(image);
    return decoded;
}

bool isSyntheticCloudData(const char* path)
{
    KitImageInfo info;
    return kitImageInfo(path, imageGif, &info) == 0;
}
