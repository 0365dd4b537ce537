// Pictures as BMP, PNG or JPEG.
#include "cli/picture_output.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/file_replace.h"
#include "mapdata/bitmap_file.h"
#include "mapdata/image_encode.h"
#include "mapdata/picture_png.h"

namespace {

bool endsWith(const std::string& path, const char* tail)
{
    size_t length = std::strlen(tail);
    if (path.size() < length)
        return false;
    std::string end = path.substr(path.size() - length);
    for (char& c : end)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return end == tail;
}

constexpr int32_t jpegQuality = 92;

// The picture's rows top-down, as the JPEG encoder takes them.
int32_t encodeJpegPicture(const PictureView& picture, std::vector<uint8_t>& encoded)
{
    const size_t rowBytes = 3 * static_cast<size_t>(picture.width);
    std::vector<uint8_t> rows(rowBytes * picture.height);
    for (int32_t y = 0; y < picture.height; y++)
        std::memcpy(&rows[y * rowBytes], pictureAt(picture, 0, y), rowBytes);
    return encodeJpegColor(rows.data(), picture.width, picture.height, static_cast<int32_t>(rowBytes), jpegQuality,
                           encoded);
}

}  // namespace

PictureFormat pictureFormatOf(const char* path)
{
    std::string name = path;
    if (endsWith(name, ".bmp"))
        return pictureBmp;
    if (endsWith(name, ".png"))
        return picturePng;
    if (endsWith(name, ".jpg") || endsWith(name, ".jpeg"))
        return pictureJpeg;
    return pictureUnknown;
}

int32_t renderPicture(const char* path, const ViewSettings& settings, const RenderInputs& inputs,
                      const std::atomic<uint8_t>* cancel)
{
    PictureFormat format = pictureFormatOf(path);
    if (format == pictureBmp || format == pictureUnknown)
        return renderViewWith(path, settings, inputs, cancel);
    std::vector<uint8_t> bitmap;
    bool cancelled = false;
    int32_t code = renderViewInMemory(settings, inputs, cancel, bitmap, &cancelled);
    if (code != 0 || cancelled)
        return code;
    PictureView picture = {bitmap.data() + bitmapPixelsOffset, settings.outputWidth, settings.outputHeight,
                           bitmapStride(settings.outputWidth)};
    std::vector<uint8_t> encoded;
    int32_t encoding = format == pictureJpeg ? encodeJpegPicture(picture, encoded) : encodePicturePng(picture, encoded);
    if (encoding != 0)
        return pictureNotEncoded;
    bitmap = std::vector<uint8_t>();  // the picture's memory goes before the file is written
    return writeOverWithRetries(path, encoded.data(), encoded.size(), inputs.placeRetries) ? 0 : pictureNotEncoded;
}

int32_t renderPicture(const char* path, const ViewSettings& settings)
{
    return renderPicture(path, settings, renderInputsNow(), nullptr);
}
