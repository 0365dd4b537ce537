// PNG decoding from a buffer with libpng, part of the image codec interface
// (image_decoders.h). Grey and palette images decode to one byte a pixel as
// stored (16-bit samples keep their high byte); any PNG decodes to 24-bit
// colour. libpng's errors jump back to the decoder, which then cleans up; a
// read past the buffer's end is such an error. Platform-independent.
#include "mapdata/image_decoders.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include <png.h>

namespace {

constexpr size_t maxChunkBytes = 1 << 20;
constexpr png_uint_32 maxAncillaryChunks = 32;

struct PngJob {
    png_structp png;
    png_infop info;
    const uint8_t* data;
    size_t size;
    size_t position;
    png_bytep* rows;        // freed by the caller
    KitImageInfo* infoOut;  // set for a size query
    KitImage* image;        // set for a decode
    int32_t failure;        // the code a jump reports
};

void readFromBuffer(png_structp png, png_bytep out, size_t count)
{
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (count > job->size - job->position)
        png_error(png, "truncated");
    std::memcpy(out, job->data + job->position, count);
    job->position += count;
}

[[noreturn]] void jumpOnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

bool isColour(int colourType)
{
    return (colourType & PNG_COLOR_MASK_COLOR) && colourType != PNG_COLOR_TYPE_PALETTE;
}

// Asks libpng for rows in the image's depth; false when the image cannot
// take this PNG without losing colour.
bool chooseTransforms(PngJob* job, int colourType)
{
    png_structp png = job->png;
    KitImage& image = *job->image;
    if (image.bitsPerPixel == 24) {
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_strip_alpha(png);
        if (!(colourType & PNG_COLOR_MASK_COLOR))
            png_set_gray_to_rgb(png);
        png_set_bgr(png);
        return true;
    }
    if (image.bitsPerPixel != 8 || isColour(colourType))
        return false;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(png, job->info, &entries, &count);
        KitPaletteEntry palette[256] = {};
        for (int i = 0; i < count && i < 256; ++i)
            palette[i] = {entries[i].blue, entries[i].green, entries[i].red, 0};
        setImagePalette(image, palette, count);
        png_set_packing(png);
    } else {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_strip_16(png);
        png_set_strip_alpha(png);
        setGreyPalette(image);
    }
    return true;
}

int32_t decodeRows(PngJob* job, int colourType)
{
    KitImage& image = *job->image;
    if (!chooseTransforms(job, colourType))
        return kitWrongImage;
    png_set_interlace_handling(job->png);
    png_read_update_info(job->png, job->info);
    size_t pixelBytes = image.bitsPerPixel / 8;
    if (png_get_rowbytes(job->png, job->info) != size_t(image.width) * pixelBytes)
        return kitWrongImage;
    job->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * size_t(image.height)));
    if (job->rows == nullptr)
        return kitNoMemory;
    for (int32_t y = 0; y < image.height; ++y)
        job->rows[y] = imageRowFromTop(image, y);
    png_read_image(job->png, job->rows);
    png_read_end(job->png, nullptr);
    return kitOk;
}

// Every libpng call that may fail happens here, below the jump target; the
// job lives in the caller's frame, so its fields keep their values after a jump.
int32_t runPng(PngJob* job)
{
    if (setjmp(png_jmpbuf(job->png)))
        return job->failure;
    png_set_read_fn(job->png, job, readFromBuffer);
    png_set_user_limits(job->png, uint32_t(kitMaxSide), uint32_t(kitMaxSide));
    // The program needs none of the ancillary chunks: libpng skips them as
    // it reads (it would allocate what a chunk's length claims before finding
    // the bytes missing), keeps only a few, and allocates for no chunk more
    // than the whole buffer could hold.
    png_set_keep_unknown_chunks(job->png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_malloc_max(job->png, job->size < maxChunkBytes ? job->size : maxChunkBytes);
    png_set_chunk_cache_max(job->png, maxAncillaryChunks);
    png_read_info(job->png, job->info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    png_get_IHDR(job->png, job->info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    int32_t bits = isColour(colourType) ? 24 : 8;
    int32_t code = checkImageSize(width, height, bits);
    if (code != kitOk)
        return code;
    if (job->infoOut != nullptr) {
        *job->infoOut = {int32_t(width), int32_t(height), bits};
        return kitOk;
    }
    if (!imageHasSize(*job->image, int32_t(width), int32_t(height)))
        return kitWrongImage;
    return decodeRows(job, colourType);
}

int32_t pngJob(const uint8_t* data, size_t size, KitImageInfo* infoOut, KitImage* image)
{
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return kitNotThisFormat;
    PngJob job{};
    job.data = data;
    job.size = size;
    job.infoOut = infoOut;
    job.image = image;
    job.failure = kitDamaged;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, jumpOnError, ignoreWarning);
    if (job.png == nullptr)
        return kitNoMemory;
    job.info = png_create_info_struct(job.png);
    int32_t code = job.info == nullptr ? int32_t(kitNoMemory) : runPng(&job);
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    std::free(job.rows);
    return code;
}

}  // namespace

int32_t pngInfo(const uint8_t* data, size_t size, KitImageInfo* infoOut)
{
    return pngJob(data, size, infoOut, nullptr);
}

int32_t pngDecode(const uint8_t* data, size_t size, KitImage& image)
{
    return pngJob(data, size, nullptr, &image);
}
