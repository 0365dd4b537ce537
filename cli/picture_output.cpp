// Pictures as BMP or PNG.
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

bool endsWithPng(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return tail == ".png";
}

// The bitmap's rows top-down, as the PNG encoder takes them.
int32_t bitmapToPng(const char* bitmapPath, std::vector<uint8_t>& png)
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
    return encodePngColor(rows.data(), width, height, width * 3, png) == 0 ? 0 : 1;
}

}  // namespace

int32_t renderPicture(const char* path, const ViewSettings& settings)
{
    if (!endsWithPng(path))
        return renderView(path, settings, nullptr);
    std::string bitmapPath = std::string(path) + ".bmp";
    int32_t code = renderView(bitmapPath.c_str(), settings, nullptr);
    std::vector<uint8_t> png;
    if (code == 0)
        code = bitmapToPng(bitmapPath.c_str(), png);
    deleteFile(bitmapPath.c_str());
    if (code == 0 && replaceFileWhole(path, png.data(), png.size()) != static_cast<int64_t>(png.size()))
        code = 1;
    return code;
}
