// The small image encoders of image_encode.h on libjpeg(-turbo), libpng and
// giflib. The libraries write into a malloc'd buffer of our own; it becomes
// the output vector only after the library is done, so that no C++ object is
// skipped when libjpeg's or libpng's error handling jumps. Platform-independent.
#include "mapdata/image_encode.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace {

// Turns pixel rows held by the caller into a complete JPEG, PNG or GIF stream in a vector. The
// encode functions clear the output, check sizes and ranges, and pass a job or sink to a helper
// that drives the library. JPEG and PNG errors come back through a setjmp in that helper, GIF
// errors through return values; either way the encode function still holds the library object and
// does the cleanup. Only a finished stream reaches handOver, so a failure leaves the vector empty.
enum : int32_t { encodeOk = 0, encodeBadArgument = 1, encodeFailed = 2, encodeNoMemory = 3 };

// A growing output buffer the libraries append to.
struct ByteSink {
    // Grown with realloc, and the struct has no destructor, so whoever declares the sink frees
    // this by hand.
    uint8_t* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    // Sticky: once memory has run out, later appends are refused too, so a stream with a gap in it
    // cannot look complete.
    bool failed = false;
};

bool appendBytes(ByteSink* sink, const uint8_t* bytes, size_t count)
{
    if (sink->failed)
        return false;
    // size never exceeds capacity, so the subtraction cannot wrap. The buffer starts at 4096 and
    // doubles until the bytes fit: 10000 bytes into an empty sink try 4096, 8192, then 16384.
    if (count > sink->capacity - sink->size) {
        size_t wanted = sink->capacity < 4096 ? 4096 : sink->capacity * 2;
        while (wanted - sink->size < count)
            wanted *= 2;
        // Kept in a separate pointer because a failed realloc leaves the old block alive, and data
        // must go on pointing to it to be freed later.
        auto* grown = static_cast<uint8_t*>(std::realloc(sink->data, wanted));
        if (grown == nullptr) {
            sink->failed = true;
            return false;
        }
        sink->data = grown;
        sink->capacity = wanted;
    }
    std::memcpy(sink->data + sink->size, bytes, count);
    sink->size += count;
    return true;
}

// Assigning may throw; catching it here gives code 3 and lets the caller go on to free its raw
// buffer.
int32_t handOver(const uint8_t* data, size_t size, std::vector<uint8_t>& out)
{
    try {
        out.assign(data, data + size);
    } catch (const std::bad_alloc&) {
        out.clear();
        return encodeNoMemory;
    }
    return encodeOk;
}

bool validRows(const uint8_t* rows, int32_t width, int32_t height, int32_t stride, int32_t pixelBytes)
{
    // Multiplied in 64 bits so that a huge width cannot overflow its way past the test. Ten colour
    // pixels need a stride of at least 30; a negative stride fails.
    return rows != nullptr && width > 0 && height > 0 && int64_t(stride) >= int64_t(width) * pixelBytes;
}

// --- JPEG ---

struct JpegErrorTrap {
    // Must stay the first member: jpegJump receives a pointer to it and casts that to the whole
    // trap.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Lives in encodeJpeg's frame rather than in runJpegEncode's, so its fields keep their values
// after a jump.
struct JpegEncodeJob {
    jpeg_compress_struct encoder;
    JpegErrorTrap errors;
    // Tells encodeJpeg whether there is a compressor to destroy, since jpeg_create_compress itself
    // can jump out.
    bool created;
    unsigned char* output;  // malloc'd by libjpeg
    unsigned long outputSize;
};

// libjpeg does not expect error_exit to return, so this jumps to the setjmp in runJpegEncode,
// which must still be active.
[[noreturn]] void jpegJump(j_common_ptr encoder)
{
    std::longjmp(reinterpret_cast<JpegErrorTrap*>(encoder->err)->jump, 1);
}

// Replaces libjpeg's default, which prints messages to stderr.
void jpegSilent(j_common_ptr) {}

int32_t runJpegEncode(JpegEncodeJob* job, const uint8_t* rows, int32_t width, int32_t height, int32_t stride,
                      int32_t quality, bool grey)
{
    // Set before the first libjpeg call, because an error in one of them lands here.
    if (setjmp(job->errors.jump))
        return encodeFailed;
    jpeg_create_compress(&job->encoder);
    job->created = true;
    jpeg_mem_dest(&job->encoder, &job->output, &job->outputSize);
    job->encoder.image_width = JDIMENSION(width);
    job->encoder.image_height = JDIMENSION(height);
    job->encoder.input_components = grey ? 1 : 3;
    // Must be set before jpeg_set_defaults, which derives the file's colour space from it.
    // JCS_EXT_BGR takes the blue, green, red rows without a swapping pass.
    job->encoder.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&job->encoder);
    // Follows the defaults, which would otherwise put back their own quality.
    jpeg_set_quality(&job->encoder, quality, TRUE);
    jpeg_start_compress(&job->encoder, TRUE);
    // jpeg_write_scanlines advances next_scanline, so the loop has no counter of its own.
    while (job->encoder.next_scanline < job->encoder.image_height) {
        // libjpeg takes rows as non-const but only reads them.
        auto row = const_cast<JSAMPROW>(rows + size_t(job->encoder.next_scanline) * size_t(stride));
        jpeg_write_scanlines(&job->encoder, &row, 1);
    }
    jpeg_finish_compress(&job->encoder);
    return encodeOk;
}

int32_t encodeJpeg(const uint8_t* rows, int32_t width, int32_t height, int32_t stride, int32_t quality, bool grey,
                   std::vector<uint8_t>& out)
{
    out.clear();
    if (!validRows(rows, width, height, stride, grey ? 1 : 3) || quality < 1 || quality > 100 || width > 65500 ||
        height > 65500) {
        return encodeBadArgument;
    }
    JpegEncodeJob job{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    job.encoder.err = jpeg_std_error(&job.errors.base);
    job.errors.base.error_exit = jpegJump;
    job.errors.base.output_message = jpegSilent;
    int32_t code = runJpegEncode(&job, rows, width, height, stride, quality, grey);
    if (job.created)
        jpeg_destroy_compress(&job.encoder);
    if (code == encodeOk)
        code = handOver(job.output, job.outputSize, out);
    std::free(job.output);
    return code;
}

// --- PNG ---

struct PngEncodeJob {
    png_structp png;
    png_infop info;
    ByteSink sink;
};

// png_error does not return: it ends in pngJump, and the sink's failed flag then makes
// runPngEncode answer 3 instead of 2.
void pngAppend(png_structp png, png_bytep bytes, size_t count)
{
    auto* job = static_cast<PngEncodeJob*>(png_get_io_ptr(png));
    if (!appendBytes(&job->sink, bytes, count))
        png_error(png, "out of memory");
}

// Empty but needed: given a null flush callback, libpng falls back to its stdio one, which would
// treat the job as a FILE.
void pngFlush(png_structp) {}

[[noreturn]] void pngJump(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngSilent(png_structp, png_const_charp) {}

int32_t runPngEncode(PngEncodeJob* job, const uint8_t* rows, int32_t width, int32_t height, int32_t stride, bool colour)
{
    if (setjmp(png_jmpbuf(job->png)))
        return job->sink.failed ? encodeNoMemory : encodeFailed;
    png_set_write_fn(job->png, job, pngAppend, pngFlush);
    png_set_IHDR(job->png, job->info, png_uint_32(width), png_uint_32(height), 8,
                 colour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(job->png, job->info);
    // PNG stores red first, so libpng swaps the bytes of each row as it writes.
    if (colour)
        png_set_bgr(job->png);
    for (int32_t y = 0; y < height; ++y)
        png_write_row(job->png, rows + size_t(y) * size_t(stride));
    png_write_end(job->png, nullptr);
    return encodeOk;
}

// --- GIF ---

int gifAppend(GifFileType* gif, const GifByteType* bytes, int count)
{
    auto* sink = static_cast<ByteSink*>(gif->UserData);
    return appendBytes(sink, bytes, size_t(count)) ? count : 0;
}

int32_t writeGifPicture(GifFileType* gif, const uint8_t* rows, int32_t width, int32_t height, int32_t stride,
                        const ColorMapObject* colours)
{
    int depth = colours->BitsPerPixel;
    if (EGifPutScreenDesc(gif, width, height, depth, 0, colours) == GIF_ERROR)
        return encodeFailed;
    // The null colour map means the picture uses the screen's global table.
    if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR)
        return encodeFailed;
    // giflib masks the line it is given in place, so it gets a copy.
    auto* line = static_cast<GifPixelType*>(std::malloc(size_t(width)));
    if (line == nullptr)
        return encodeNoMemory;
    int32_t code = encodeOk;
    for (int32_t y = 0; y < height && code == encodeOk; ++y) {
        std::memcpy(line, rows + size_t(y) * size_t(stride), size_t(width));
        if (EGifPutLine(gif, line, width) == GIF_ERROR)
            code = encodeFailed;
    }
    std::free(line);
    return code;
}

// giflib would mask a larger index silently: with three colours, padded to four, index 5 becomes 5
// & 3 = 1 and the wrong colour is drawn.
bool indicesBelow(const uint8_t* rows, int32_t width, int32_t height, int32_t stride, int32_t limit)
{
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = rows + size_t(y) * size_t(stride);
        for (int32_t x = 0; x < width; ++x) {
            if (row[x] >= limit)
                return false;
        }
    }
    return true;
}

}  // namespace

int32_t encodeJpegColor(const uint8_t* rows, int32_t width, int32_t height, int32_t stride, int32_t quality,
                        std::vector<uint8_t>& out)
{
    return encodeJpeg(rows, width, height, stride, quality, false, out);
}

int32_t encodeJpegGrey(const uint8_t* rows, int32_t width, int32_t height, int32_t stride, int32_t quality,
                       std::vector<uint8_t>& out)
{
    return encodeJpeg(rows, width, height, stride, quality, true, out);
}

namespace {

int32_t encodePng(const uint8_t* rows, int32_t width, int32_t height, int32_t stride, bool colour,
                  std::vector<uint8_t>& out)
{
    out.clear();
    if (!validRows(rows, width, height, stride, colour ? 3 : 1))
        return encodeBadArgument;
    PngEncodeJob job{};
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngJump, pngSilent);
    if (job.png == nullptr)
        return encodeNoMemory;
    job.info = png_create_info_struct(job.png);
    int32_t code =
        job.info == nullptr ? int32_t(encodeNoMemory) : runPngEncode(&job, rows, width, height, stride, colour);
    png_destroy_write_struct(&job.png, &job.info);
    if (code == encodeOk)
        code = handOver(job.sink.data, job.sink.size, out);
    std::free(job.sink.data);
    return code;
}

}  // namespace

int32_t encodePngGrey(const uint8_t* rows, int32_t width, int32_t height, int32_t stride, std::vector<uint8_t>& out)
{
    return encodePng(rows, width, height, stride, false, out);
}

int32_t encodePngColor(const uint8_t* rows, int32_t width, int32_t height, int32_t stride, std::vector<uint8_t>& out)
{
    return encodePng(rows, width, height, stride, true, out);
}

int32_t encodeGif(const uint8_t* rows, int32_t width, int32_t height, int32_t stride, const RgbColor* palette,
                  int32_t paletteSize, std::vector<uint8_t>& out)
{
    out.clear();
    // indicesBelow reads the whole picture, so it comes last, after the pointer, the size and the
    // stride have passed.
    if (!validRows(rows, width, height, stride, 1) || palette == nullptr || paletteSize < 1 || paletteSize > 256 ||
        width > 65535 || height > 65535 || !indicesBelow(rows, width, height, stride, paletteSize)) {
        return encodeBadArgument;
    }
    GifColorType table[256] = {};
    for (int32_t i = 0; i < paletteSize; ++i)
        table[i] = {palette[i].red, palette[i].green, palette[i].blue};
    // giflib accepts colour tables only in powers of two. Five colours give 8 entries, one gives
    // 2; the added ones stay black from the zeroed table.
    int32_t tableSize = 2;
    while (tableSize < paletteSize)
        tableSize *= 2;
    ColorMapObject* colours = GifMakeMapObject(tableSize, table);
    if (colours == nullptr)
        return encodeNoMemory;

    ByteSink sink;
    int error = 0;
    GifFileType* gif = EGifOpen(&sink, gifAppend, &error);
    int32_t code = gif == nullptr ? int32_t(encodeFailed) : writeGifPicture(gif, rows, width, height, stride, colours);
    // Closing writes the end of the stream, so its failure counts too, but it does not replace an
    // earlier error code.
    if (gif != nullptr && EGifCloseFile(gif, &error) == GIF_ERROR && code == encodeOk)
        code = encodeFailed;
    GifFreeMapObject(colours);
    if (code == encodeOk && sink.failed)
        code = encodeNoMemory;
    if (code == encodeOk)
        code = handOver(sink.data, sink.size, out);
    std::free(sink.data);
    return code;
}
