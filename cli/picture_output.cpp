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

// Renders a view to a bitmap and writes it under one or more names, each in the format its
// extension asks for. A single BMP is rendered straight to its path. Otherwise the view is
// rendered once to a temporary bitmap, read into memory, and encoded or copied for each path in
// turn. Extensions are matched here by lowering the path's letters, so the tails passed in must be
// lower case.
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

// The bitmap file's rows top-down, encoded as the format asks.
int32_t encodeBitmap(const std::vector<uint8_t>& bitmap, PictureFormat format, std::vector<uint8_t>& encoded)
{
    // The two file headers of a bitmap take 14 + 40 = 54 bytes; a shorter buffer has no complete
    // header to read the size from.
    if (bitmap.size() < 54)
        return 1;
    int32_t width, height;
    // Copied byte by byte because offsets 18 and 22 are not multiples of four.
    std::memcpy(&width, &bitmap[18], 4);
    std::memcpy(&height, &bitmap[22], 4);
    uint64_t stride = bitmapStride(width);
    if (width <= 0 || height <= 0 || 54 + stride * height > bitmap.size())
        return 1;
    // The encoders get rows without the padding of the bitmap file: a width of 5 gives 15 bytes a
    // row here, against 16 in the file.
    std::vector<uint8_t> rows(static_cast<size_t>(width) * 3 * height);
    // A bitmap with positive height stores its bottom row first; with height 3, row 0 here comes
    // from file row 2.
    for (int32_t y = 0; y < height; y++)
        std::memcpy(&rows[static_cast<size_t>(y) * width * 3], &bitmap[54 + (height - 1 - y) * stride],
                    static_cast<size_t>(width) * 3);
    int32_t code = format == pictureJpeg
                       ? encodeJpegColor(rows.data(), width, height, width * 3, jpegQuality, encoded)
                       : encodePngColor(rows.data(), width, height, width * 3, encoded);
    return code == 0 ? 0 : 1;
}

bool readWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    int64_t size = fileSize(path);
    if (size < 0)
        return false;
    bytes.resize(static_cast<size_t>(size));
    // A short read counts as failure, so a partly read bitmap is not used.
    return readSmallFile(path, bytes.data(), bytes.size()) == size;
}

// One picture file from the rendered bitmap's bytes, whole under its name.
int32_t writePicture(const std::string& path, const std::vector<uint8_t>& bitmap)
{
    std::vector<uint8_t> encoded;
    PictureFormat format = pictureFormatOf(path.c_str());
    // Points at the bytes to write without copying the bitmap; a BMP target gets the renderer's
    // bytes unchanged.
    const std::vector<uint8_t>* bytes = &bitmap;
    // A name with an unknown extension is encoded too, and as PNG, since encodeBitmap singles out
    // JPEG alone.
    if (format != pictureBmp) {
        if (encodeBitmap(bitmap, format, encoded) != 0)
            return pictureNotEncoded;
        bytes = &encoded;
    }
    return replaceFileWhole(path.c_str(), bytes->data(), bytes->size()) == static_cast<int64_t>(bytes->size())
               ? 0
               : pictureNotEncoded;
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
    if (paths.size() == 1 && pictureFormatOf(paths[0].c_str()) == pictureBmp)
        return renderView(paths[0].c_str(), settings, nullptr);
    // For "a.png" the temporary file is "a.png.render.bmp", beside the first target.
    std::string bitmapPath = paths[0] + ".render.bmp";
    int32_t code = renderView(bitmapPath.c_str(), settings, nullptr);
    std::vector<uint8_t> bitmap;
    if (code == 0 && !readWholeFile(bitmapPath.c_str(), bitmap))
        code = pictureNotEncoded;
    // Deleted after failures as well; from here on the pixels come from memory.
    deleteFile(bitmapPath.c_str());
    // Stops at the first path that fails; pictures already written before it stay.
    for (size_t k = 0; code == 0 && k < paths.size(); k++)
        code = writePicture(paths[k], bitmap);
    return code;
}
