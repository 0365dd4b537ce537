// Pictures as BMP or PNG.
#include "cli/picture_output.h"

#include <string>
#include <vector>

#include "base/file_replace.h"
#include "mapdata/bitmap_file.h"
#include "mapdata/picture_png.h"

namespace {

bool endsWithPng(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return tail == ".png";
}

}  // namespace

int32_t renderPicture(const char* path, const ViewSettings& settings, const RenderInputs& inputs,
                      const std::atomic<uint8_t>* cancel)
{
    if (!endsWithPng(path))
        return renderViewWith(path, settings, inputs, cancel);
    std::vector<uint8_t> bitmap;
    bool cancelled = false;
    int32_t code = renderViewInMemory(settings, inputs, cancel, bitmap, &cancelled);
    if (code != 0 || cancelled)
        return code;
    PictureView picture = {bitmap.data() + bitmapPixelsOffset, settings.outputWidth, settings.outputHeight,
                           bitmapStride(settings.outputWidth)};
    std::vector<uint8_t> png;
    if (encodePicturePng(picture, png) != 0)
        return pictureNotWritten;
    bitmap = std::vector<uint8_t>();  // the picture's memory goes before the file is written
    return writeOverWithRetries(path, png.data(), png.size(), inputs.placeRetries) ? 0 : pictureNotWritten;
}
