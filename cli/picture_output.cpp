// Pictures as BMP, PNG or JPEG.
#include "cli/picture_output.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "mapdata/bitmap_file.h"
#include "platform/file_ops.h"
#include "platform/small_files.h"
#include "render/render_job.h"
#include "mapdata/image_encode.h"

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

// The bitmap's rows top-down, encoded as the format asks.
int32_t encodeBitmap(const char* bitmapPath, PictureFormat format, std::vector<uint8_t>& encoded)
{
    int64_t size = fileSize(bitmapPath);
    if (size < 54)
        return 1;
    std::vector<uint8_t> bitmap(static_cast<size_t>(size));
    if (readSmallFile(bitmapPath, bitmap.data(), bitmap.size()) != size)
        return 1;
    int32_t width, height;
    std::memcpy(&width, &bitmap[18], 4);
    std::memcpy(&height, &bitmap[22], 4);
    uint64_t stride = bitmapStride(width);
    if (width <= 0 || height <= 0 || 54 + stride * height > bitmap.size())
        return 1;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * 3 * height);
    for (int32_t y = 0; y < height; y++)
        std::memcpy(&rows[static_cast<size_t>(y) * width * 3], &bitmap[54 + (height - 1 - y) * stride],
                    static_cast<size_t>(width) * 3);
    int32_t code = format == pictureJpeg
                       ? encodeJpegColor(rows.data(), width, height, width * 3, jpegQuality, encoded)
                       : encodePngColor(rows.data(), width, height, width * 3, encoded);
    return code == 0 ? 0 : 1;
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
    PictureFormat format = pictureFormatOf(path);
    if (format == pictureBmp || format == pictureUnknown)
        return renderView(path, settings, nullptr);
    std::string bitmapPath = std::string(path) + ".bmp";
    int32_t code = renderView(bitmapPath.c_str(), settings, nullptr);
    std::vector<uint8_t> encoded;
    if (code == 0)
        code = encodeBitmap(bitmapPath.c_str(), format, encoded);
    deleteFile(bitmapPath.c_str());
    if (code == 0 && replaceFileWhole(path, encoded.data(), encoded.size()) != static_cast<int64_t>(encoded.size()))
        code = pictureNotEncoded;
    return code;
}
