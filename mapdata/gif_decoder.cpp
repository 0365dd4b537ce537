// GIF decoding from a buffer with giflib, part of the image codec interface
// (image_decoders.h): the first picture of the file, drawn at its place on
// the logical screen, whose other pixels take the background colour.
// Platform-independent.
#include "mapdata/image_decoders.h"

#include <cstdlib>
#include <cstring>

#include <gif_lib.h>

namespace {

// Feeds an in-memory GIF to giflib through a read callback and stores its first picture in a
// KitImage. gifInfo and gifDecode share one path, gifJob, which opens the decoder, runs readInto
// and closes the decoder again; whichever of infoOut and image is non-null decides how far
// readInto goes. The order of calls follows the stream: the screen size is known after opening,
// then come the extensions and the picture descriptor, then the pixel lines. The callback's
// position in GifSource is the only reading state kept here, so nothing can be read twice.
struct GifSource {
    const uint8_t* data;
    size_t size;
    size_t position;
};

// giflib reads through this; a short count at the end makes it fail.
int readFromBuffer(GifFileType* gif, GifByteType* out, int count)
{
    auto* source = static_cast<GifSource*>(gif->UserData);
    // Position never passes size, because each read advances it by at most what is left, so this
    // cannot wrap.
    size_t left = source->size - source->position;
    size_t taken = count < 0 ? 0 : (size_t(count) < left ? size_t(count) : left);
    std::memcpy(out, source->data + source->position, taken);
    source->position += taken;
    return int(taken);
}

// Skips extensions up to the first picture and reads its descriptor.
int32_t readFirstPicture(GifFileType* gif)
{
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return kitDamaged;
        if (record == IMAGE_DESC_RECORD_TYPE) {
            return DGifGetImageDesc(gif) == GIF_ERROR ? int32_t(kitDamaged) : int32_t(kitOk);
        }
        if (record != EXTENSION_RECORD_TYPE)
            return kitDamaged;  // the end, with no picture
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
            return kitDamaged;
        while (block != nullptr) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                return kitDamaged;
        }
    }
}

const ColorMapObject* pictureColours(const GifFileType* gif)
{
    // The picture's own table wins over the screen's. Both may be absent, so the caller checks for
    // null.
    return gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
}

bool pictureFitsScreen(const GifFileType* gif)
{
    const GifImageDesc& picture = gif->Image;
    // Decoded lines are stored without a range check, so this test is what keeps them inside the
    // image. Left + Width is added in 64 bits to avoid overflow.
    return picture.Width > 0 && picture.Height > 0 && picture.Left >= 0 && picture.Top >= 0 &&
           int64_t(picture.Left) + picture.Width <= gif->SWidth &&
           int64_t(picture.Top) + picture.Height <= gif->SHeight;
}

// A 12-bit LZW code stands for at most 4096 pixels, so a file of n bytes
// holds under 4096 x n pixels of its picture; and a screen is the frame of
// its picture, not a canvas of its own. Without these bounds a few bytes that
// claim a large screen or picture cost the memory (and the time to fill it)
// of every pixel they claim before the decoding finds them missing.
constexpr int64_t maxPixelsPerByte = 4096;
constexpr int64_t maxScreenPerPicture = 16;

bool sizesFitTheFile(const GifFileType* gif)
{
    const auto* source = static_cast<const GifSource*>(gif->UserData);
    int64_t picture = int64_t(gif->Image.Width) * gif->Image.Height;
    int64_t screen = int64_t(gif->SWidth) * gif->SHeight;
    return picture <= int64_t(source->size) * maxPixelsPerByte && screen <= maxScreenPerPicture * picture;
}

int32_t fillBackground(const GifFileType* gif, KitImage& image, const KitPaletteEntry* palette, int32_t colours)
{
    auto* line = static_cast<uint8_t*>(std::malloc(size_t(image.width)));
    if (line == nullptr)
        return kitNoMemory;
    int32_t background = gif->SBackGroundColor < colours ? gif->SBackGroundColor : 0;
    std::memset(line, background, size_t(image.width));
    int32_t code = kitOk;
    for (int32_t y = 0; y < image.height && code == kitOk; ++y) {
        if (!storeIndexedRow(image, y, 0, line, image.width, palette))
            code = kitWrongImage;
    }
    std::free(line);
    return code;
}

int32_t decodePicture(GifFileType* gif, KitImage& image, const KitPaletteEntry* palette)
{
    const GifImageDesc& picture = gif->Image;
    auto* line = static_cast<GifPixelType*>(std::malloc(size_t(picture.Width)));
    if (line == nullptr)
        return kitNoMemory;
    // Interlaced pictures arrive in four passes of every 8th, 8th, 4th and 2nd row.
    static const int32_t passStart[4] = {0, 4, 2, 1};
    static const int32_t passStep[4] = {8, 8, 4, 2};
    int32_t passes = picture.Interlace ? 4 : 1;
    int32_t code = kitOk;
    for (int32_t pass = 0; pass < passes && code == kitOk; ++pass) {
        int32_t start = picture.Interlace ? passStart[pass] : 0;
        int32_t step = picture.Interlace ? passStep[pass] : 1;
        for (int32_t y = start; y < picture.Height && code == kitOk; y += step) {
            if (DGifGetLine(gif, line, picture.Width) == GIF_ERROR) {
                code = kitDamaged;
            } else if (!storeIndexedRow(image, picture.Top + y, picture.Left, line, picture.Width, palette)) {
                code = kitWrongImage;
            }
        }
    }
    std::free(line);
    return code;
}

int32_t readInto(GifFileType* gif, KitImageInfo* infoOut, KitImage* image)
{
    int32_t code = checkImageSize(gif->SWidth, gif->SHeight, 8);
    if (code == kitOk)
        code = readFirstPicture(gif);
    if (code != kitOk)
        return code;
    const ColorMapObject* colours = pictureColours(gif);
    if (colours == nullptr || colours->ColorCount < 1 || colours->ColorCount > 256)
        return kitDamaged;
    if (!pictureFitsScreen(gif))
        return kitDamaged;
    if (!sizesFitTheFile(gif))
        return kitDamaged;
    if (infoOut != nullptr) {
        *infoOut = {gif->SWidth, gif->SHeight, colours->ColorCount <= 2 ? 1 : 8};
        return kitOk;
    }
    if (!imageHasSize(*image, gif->SWidth, gif->SHeight))
        return kitWrongImage;
    KitPaletteEntry palette[256] = {};
    for (int32_t i = 0; i < colours->ColorCount; ++i) {
        const GifColorType& c = colours->Colors[i];
        palette[i] = {c.Blue, c.Green, c.Red, 0};
    }
    setImagePalette(*image, palette, colours->ColorCount);
    code = fillBackground(gif, *image, palette, colours->ColorCount);
    return code == kitOk ? decodePicture(gif, *image, palette) : code;
}

int32_t gifJob(const uint8_t* data, size_t size, KitImageInfo* infoOut, KitImage* image)
{
    if (size < 6 || std::memcmp(data, "GIF", 3) != 0)
        return kitNotThisFormat;
    GifSource source{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readFromBuffer, &error);
    if (gif == nullptr)
        return error == D_GIF_ERR_NOT_ENOUGH_MEM ? int32_t(kitNoMemory) : int32_t(kitDamaged);
    int32_t code = readInto(gif, infoOut, image);
    DGifCloseFile(gif, &error);
    return code;
}

}  // namespace

int32_t gifInfo(const uint8_t* data, size_t size, KitImageInfo* infoOut)
{
    return gifJob(data, size, infoOut, nullptr);
}

int32_t gifDecode(const uint8_t* data, size_t size, KitImage& image)
{
    return gifJob(data, size, nullptr, &image);
}
