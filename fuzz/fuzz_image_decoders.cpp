// Fuzz harness of the image decoders behind the image codec interface: the
// first input byte picks JPEG or PNG from memory, or a JPEG, PNG, GIF or BMP
// file; the rest is the encoded picture, read for its size and decoded.
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "mapdata/image_codec.h"

namespace {

void decodeMemory(const uint8_t* data, size_t size, ImageFormat format)
{
    KitImageInfo info;
    if (kitImageInfoMemory(data, size, format, &info) != 0)
        return;
    KitImage image;
    if (kitAllocateImage(image, info.width, info.height, info.bitsPerPixel) == 0) {
        if (format == imageJpeg)
            kitLoadJpegMemory(data, size, image);
        else
            kitLoadPngMemory(data, size, image);
    }
    kitReleaseImage(image);
}

void decodeFile(const uint8_t* data, size_t size, ImageFormat format)
{
    std::string path = fuzz::dataPath("picture.img");
    fuzz::writeWhole(path, data, size);
    KitImageInfo info;
    kitImageInfo(path.c_str(), format, &info);
    KitImage image;
    if (kitLoadImage(path.c_str(), format, image) == 0 && image.pixels)
        kitPixelColor(image, 0, 0);
    kitReleaseImage(image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::folders();
    if (size < 1)
        return 0;
    static const ImageFormat formats[] = {imageJpeg, imagePng, imageGif, imageBmp};
    uint8_t choice = data[0] % 6;
    if (choice < 2)
        decodeMemory(data + 1, size - 1, formats[choice]);
    else
        decodeFile(data + 1, size - 1, formats[choice - 2]);
    return 0;
}
