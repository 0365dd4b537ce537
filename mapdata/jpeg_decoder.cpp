// JPEG decoding from a buffer with libjpeg(-turbo), part of the image codec
// interface (image_decoders.h). libjpeg reports errors by calling back; here
// its error manager jumps back to the decoder, which then cleans up, and
// warnings (corrupt or missing data) count as errors, so a damaged or cut-off
// file is refused instead of being padded with grey. Platform-independent.
#include "mapdata/image_decoders.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace {

struct JpegErrorTrap {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

struct JpegJob {
    jpeg_decompress_struct decoder;
    JpegErrorTrap trap;
    bool created;
    const uint8_t* data;
    size_t size;
    KitImageInfo* infoOut;  // set for a size query
    KitImage* image;        // set for a decode
};

[[noreturn]] void jumpOnError(j_common_ptr decoder)
{
    std::longjmp(reinterpret_cast<JpegErrorTrap*>(decoder->err)->jump, 1);
}

// Level -1 is a warning about damaged data; higher levels are traces.
void jumpOnWarning(j_common_ptr decoder, int level)
{
    if (level < 0) {
        jumpOnError(decoder);
    }
}

void staySilent(j_common_ptr) {}

int32_t codeOfError(int messageCode)
{
    switch (messageCode) {
    case JERR_NO_SOI:
        return kitNotThisFormat;
    case JERR_OUT_OF_MEMORY:
        return kitNoMemory;
    case JERR_CONVERSION_NOTIMPL:
    case JERR_BAD_PRECISION:
    case JERR_NOT_COMPILED:
        return kitUnsupported;
    case JERR_IMAGE_TOO_BIG:
        return kitTooLarge;
    }
    return kitDamaged;
}

int32_t decodeRows(JpegJob* job)
{
    jpeg_decompress_struct& decoder = job->decoder;
    KitImage& image = *job->image;
    if (!imageHasSize(image, int32_t(decoder.image_width), int32_t(decoder.image_height)))
        return kitWrongImage;
    if (image.bitsPerPixel == 24) {
        decoder.out_color_space = JCS_EXT_BGR;
    } else if (image.bitsPerPixel == 8 && decoder.jpeg_color_space == JCS_GRAYSCALE) {
        decoder.out_color_space = JCS_GRAYSCALE;
        setGreyPalette(image);
    } else {
        return kitWrongImage;
    }
    jpeg_start_decompress(&decoder);
    if (int64_t(decoder.output_width) * decoder.output_components > image.bytesPerRow ||
        int32_t(decoder.output_height) != image.height) {
        return kitWrongImage;
    }
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = imageRowFromTop(image, int32_t(decoder.output_scanline));
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    return kitOk;
}

// Every libjpeg call happens here, below the jump target; the job lives in
// the caller's frame, so its fields keep their values after a jump.
int32_t runJpeg(JpegJob* job)
{
    if (setjmp(job->trap.jump))
        return codeOfError(job->trap.base.msg_code);
    jpeg_create_decompress(&job->decoder);
    job->created = true;
    jpeg_mem_src(&job->decoder, job->data, static_cast<unsigned long>(job->size));
    jpeg_read_header(&job->decoder, TRUE);
    int32_t code = checkImageSize(job->decoder.image_width, job->decoder.image_height, 24);
    if (code != kitOk)
        return code;
    if (job->infoOut != nullptr) {
        *job->infoOut = {int32_t(job->decoder.image_width), int32_t(job->decoder.image_height), 24};
        return kitOk;
    }
    return decodeRows(job);
}

int32_t jpegJob(const uint8_t* data, size_t size, KitImageInfo* infoOut, KitImage* image)
{
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8)
        return kitNotThisFormat;
    if (size > 0xFFFFFFFFu)
        return kitTooLarge;
    JpegJob job{};
    job.data = data;
    job.size = size;
    job.infoOut = infoOut;
    job.image = image;
    job.decoder.err = jpeg_std_error(&job.trap.base);
    job.trap.base.error_exit = jumpOnError;
    job.trap.base.emit_message = jumpOnWarning;
    job.trap.base.output_message = staySilent;
    int32_t code = runJpeg(&job);
    if (job.created)
        jpeg_destroy_decompress(&job.decoder);
    return code;
}

}  // namespace

int32_t jpegInfo(const uint8_t* data, size_t size, KitImageInfo* infoOut)
{
    return jpegJob(data, size, infoOut, nullptr);
}

int32_t jpegDecode(const uint8_t* data, size_t size, KitImage& image)
{
    return jpegJob(data, size, nullptr, &image);
}
