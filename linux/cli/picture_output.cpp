// Pictures as BMP, PNG or JPEG.
#include "linux/cli/picture_output.h"

#include <cstring>

#include "base/file_replace.h"
#include "mapdata/bitmap_file.h"
#include "mapdata/image_encode.h"
#include "mapdata/picture_png.h"

namespace {

// Only the path's end is put into lower case, and only for the letters A to Z, so the tail must be
// given in lower case: ".PNG" matches ".png".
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
    // The encoder's rows are packed without padding: a picture 5 pixels wide gives 15 bytes a row,
    // whereas a 24-bit bitmap pads each row to 16. That is why the rows are copied one by one.
    const size_t rowBytes = 3 * static_cast<size_t>(picture.width);
    std::vector<uint8_t> rows(rowBytes * picture.height);
    for (int32_t y = 0; y < picture.height; y++)
        std::memcpy(&rows[y * rowBytes], pictureAt(picture, 0, y), rowBytes);
    return encodeJpegColor(rows.data(), picture.width, picture.height, static_cast<int32_t>(rowBytes), jpegQuality,
                           encoded);
}

// One picture file from the rendered bitmap file image, whole under its name.
int32_t writePicture(const std::string& path, const std::vector<uint8_t>& bitmap, const PictureView& picture,
                     const RenderInputs& inputs)
{
    // A bitmap is written straight from the rendered bytes without a copy. What is neither BMP nor
    // JPEG is encoded as PNG, so the caller must have ruled out pictureUnknown.
    PictureFormat format = pictureFormatOf(path.c_str());
    std::vector<uint8_t> encoded;
    const std::vector<uint8_t>* bytes = &bitmap;
    if (format != pictureBmp) {
        int32_t code = format == pictureJpeg ? encodeJpegPicture(picture, encoded) : encodePicturePng(picture, encoded);
        if (code != 0)
            return pictureNotEncoded;
        bytes = &encoded;
    }
    // The file writer's results become render codes here, so that describeRenderFailure can put
    // them into words like those of the renderer itself.
    switch (writeOverWithRetries(path.c_str(), bytes->data(), bytes->size(), inputs.placeRetries)) {
    case 0:
        return 0;
    case wholeFileNotPlaced:
        return renderPictureNotPlaced;
    default:
        return renderTempNotCreated;  // as for a bitmap: its folder is missing or not writable
    }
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

int32_t renderPicture(const char* path, const ViewSettings& settings)
{
    return renderPictures({path}, settings);
}

int32_t renderPictures(const std::vector<std::string>& paths, const ViewSettings& settings)
{
    bool cancelled = false;
    return renderPictures(paths, settings, renderInputsNow(), nullptr, &cancelled);
}

int32_t renderPictures(const std::vector<std::string>& paths, const ViewSettings& settings, const RenderInputs& inputs,
                       const std::atomic<uint8_t>* cancel, bool* cancelledOut)
{
    *cancelledOut = false;
    // A lone bitmap is left to renderViewWith, which takes the path itself. Any other list, be it
    // one PNG or two bitmaps, is rendered into memory first.
    if (paths.size() == 1 && pictureFormatOf(paths[0].c_str()) == pictureBmp) {
        return renderViewWith(paths[0].c_str(), settings, inputs, cancel, cancelledOut);
    }
    std::vector<uint8_t> bitmap;
    int32_t code = renderViewInMemory(settings, inputs, cancel, bitmap, cancelledOut);
    // A cancelled render comes back with code 0, so the flag has to be tested as well, or an
    // unfinished picture would be written.
    if (code != 0 || *cancelledOut)
        return code;
    // The view points into bitmap, past its headers, and owns nothing, so bitmap must stay
    // unchanged until the last file is written.
    PictureView picture = {bitmap.data() + bitmapPixelsOffset, settings.outputWidth, settings.outputHeight,
                           bitmapStride(settings.outputWidth)};
    // The first failure ends the loop: with three paths and a failure at the second, the first
    // file stays and the third is not tried. The cancel flag is not looked at any more.
    for (size_t k = 0; code == 0 && k < paths.size(); k++)
        code = writePicture(paths[k], bitmap, picture, inputs);
    return code;
}
