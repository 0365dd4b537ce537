// The PNG writer of rendered pictures. Implements mapdata/picture_png.h.
// Platform-independent, through zlib. The rows are filtered and deflated
// in bands on every core, each band's raw deflate stream ending on a byte
// boundary (a sync flush) so that the bands join into one zlib stream whose
// check value is combined from theirs; the result is an ordinary PNG with
// one IDAT chunk.
#include "mapdata/picture_png.h"

#include <cstring>
#include <new>
#include <zlib.h>

#include "base/row_workers.h"

namespace {

constexpr int32_t rowsPerBand = 32;

void put32(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                        static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    out.insert(out.end(), bytes, bytes + 4);
}

// One chunk: length, type, data, and the CRC of type and data.
void putChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size)
{
    put32(out, static_cast<uint32_t>(size));
    size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0)
        out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4));
    if (size > 0)
        crc = crc32_z(crc, data, size);
    put32(out, static_cast<uint32_t>(crc));
}

// A stored row (blue, green, red) as a PNG row with the "sub" filter: the
// filter byte 1, then each byte of red, green, blue less the one three before.
void filterRow(const uint8_t* bgr, int32_t width, uint8_t* out)
{
    out[0] = 1;
    uint8_t* rgb = out + 1;
    uint8_t previous[3] = {0, 0, 0};
    for (int32_t x = 0; x < width; x++) {
        const uint8_t* p = bgr + 3 * static_cast<size_t>(x);
        uint8_t pixel[3] = {p[2], p[1], p[0]};
        for (int c = 0; c < 3; c++) {
            rgb[3 * static_cast<size_t>(x) + c] = static_cast<uint8_t>(pixel[c] - previous[c]);
            previous[c] = pixel[c];
        }
    }
}

struct Band {
    std::vector<uint8_t> deflated;
    uLong adler = 1;
    uLong rawBytes = 0;
    bool ok = false;
};

// Filters and deflates rows first..end - 1 (top-down) into the band.
bool deflateBand(const PictureView& picture, int32_t first, int32_t end, bool last, Band& band)
{
    const size_t rowBytes = 1 + 3 * static_cast<size_t>(picture.width);
    std::vector<uint8_t> raw;
    try {
        raw.resize(rowBytes * static_cast<size_t>(end - first));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int32_t y = first; y < end; y++)
        filterRow(picture.rows + static_cast<size_t>(picture.height - 1 - y) * picture.stride, picture.width,
                  &raw[rowBytes * static_cast<size_t>(y - first)]);
    band.rawBytes = raw.size();
    band.adler = adler32_z(1L, raw.data(), raw.size());

    z_stream z = {};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    bool ok = true;
    try {
        band.deflated.resize(deflateBound(&z, static_cast<uLong>(raw.size())) + 16);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (ok) {
        z.next_in = raw.data();
        z.avail_in = static_cast<uInt>(raw.size());
        z.next_out = band.deflated.data();
        z.avail_out = static_cast<uInt>(band.deflated.size());
        int status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = last ? status == Z_STREAM_END : status == Z_OK && z.avail_in == 0;
        band.deflated.resize(band.deflated.size() - z.avail_out);
    }
    deflateEnd(&z);
    band.ok = ok;
    return ok;
}

}  // namespace

int32_t encodePicturePng(const PictureView& picture, std::vector<uint8_t>& out)
{
    out.clear();
    if (picture.rows == nullptr || picture.width <= 0 || picture.height <= 0)
        return pngPictureEmpty;
    const int32_t bandCount = (picture.height + rowsPerBand - 1) / rowsPerBand;
    try {
        std::vector<Band> bands(static_cast<size_t>(bandCount));
        auto deflateBands = [&](int32_t first, int32_t end) {
            int32_t band = first / rowsPerBand;
            return deflateBand(picture, first, end, band == bandCount - 1, bands[band]);
        };
        if (!runRowBands(RowWorkers{0}, picture.height, rowsPerBand, deflateBands, nullptr))
            return pngPictureFailed;

        std::vector<uint8_t> idat;
        size_t deflatedBytes = 0;
        for (const Band& band : bands)
            deflatedBytes += band.deflated.size();
        idat.reserve(deflatedBytes + 6);
        idat.push_back(0x78);  // deflate, 32K window
        idat.push_back(0x01);  // fastest; the header's check bits make 0x7801 a multiple of 31
        uLong adler = 1;
        for (const Band& band : bands) {
            idat.insert(idat.end(), band.deflated.begin(), band.deflated.end());
            adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.rawBytes));
        }
        put32(idat, static_cast<uint32_t>(adler));

        static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        out.reserve(idat.size() + 64);
        out.insert(out.end(), signature, signature + 8);
        uint8_t header[13] = {};
        for (int i = 0; i < 4; i++) {
            header[i] = static_cast<uint8_t>(static_cast<uint32_t>(picture.width) >> (24 - 8 * i));
            header[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(picture.height) >> (24 - 8 * i));
        }
        header[8] = 8;  // bits per channel
        header[9] = 2;  // colour, no alpha; compression, filter and interlace methods 0
        putChunk(out, "IHDR", header, sizeof header);
        putChunk(out, "IDAT", idat.data(), idat.size());
        putChunk(out, "IEND", nullptr, 0);
    } catch (const std::bad_alloc&) {
        out.clear();
        return pngPictureFailed;
    }
    return 0;
}
