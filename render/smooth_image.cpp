// The smoothing pass, through mapped files and the platform's whole-file
// copy. Platform-independent.
#include "render/smooth_image.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "base/folders.h"
#include "mapdata/mapped_file.h"
#include "platform/file_ops.h"
#include "render/map_sampling.h"

namespace {

// Held by smoothImage from before the copy is made until after it is deleted. smoothPicture has no
// file to share and does not take it.
std::mutex smoothingPass;  // one working copy for the whole program

constexpr uint64_t fileHeaderSize = 14;
constexpr uint64_t infoHeaderSize = 40;
// Always 54: the offset stored in the file header is not consulted, so the pass relies on pixels
// starting right after a 40-byte info header.
constexpr uint64_t pixelOffset = fileHeaderSize + infoHeaderSize;

int32_t readInt32(const uint8_t* bytes)
{
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

// One row of the pass: each pixel from the copy's five pixels around it.
bool smoothRow(const uint8_t* source, uint8_t* target, int32_t y, int32_t width, int32_t height, double centreWeight,
               const std::atomic<uint8_t>* cancel)
{
    // The four neighbours weigh 1 each, so dividing by the sum of the weights keeps the result
    // within 0..255.
    const double divisor = centreWeight + 4.0;
    uint8_t* row = target + pixelOffset + y * bitmapRowBytes(width);
    for (int32_t x = 0; x < width; ++x) {
        const uint8_t* below = readClampedPixel(source, x, y - 1, width, height);
        const uint8_t* left = readClampedPixel(source, x - 1, y, width, height);
        const uint8_t* centre = readClampedPixel(source, x, y, width, height);
        const uint8_t* right = readClampedPixel(source, x + 1, y, width, height);
        const uint8_t* above = readClampedPixel(source, x, y + 1, width, height);
        for (int c = 0; c < 3; ++c) {
            // Floating-point addition depends on its order, so a change here must be repeated in
            // smoothRowOf or the two passes may differ in some bytes.
            double sum = below[c] + left[c] + centreWeight * centre[c] + right[c] + above[c];
            row[3 * x + c] = static_cast<uint8_t>(static_cast<int>(sum / divisor));
        }
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed) != 0)
            return false;
    }
    return true;
}

// Steps from opening the working copy to the end of the pass; both files are
// closed when it returns.
int32_t smoothFromCopy(const char* bitmapPath, const char* copyPath, int32_t smoothness, bool isPreview,
                       const std::atomic<uint8_t>* cancel, SmoothProgress reportProgress)
{
    MappedFile copy;
    if (openMapped(copy, copyPath, mapForReading, 0) != 0)
        return smoothCopyNotOpened;
    MappedFile bitmap;
    // The size check below compares with copy.size alone and relies on the bitmap being as long as
    // its copy.
    if (openMapped(bitmap, bitmapPath, mapForWriting, copy.size) != 0)
        return smoothBitmapNotOpened;
    uint8_t fileHeader[fileHeaderSize];
    uint8_t infoHeader[infoHeaderSize];
    if (readMapped(copy, fileHeader, sizeof fileHeader) != 0 || readMapped(copy, infoHeader, sizeof infoHeader) != 0)
        return smoothHeadersUnreadable;
    const int32_t width = readInt32(infoHeader + 4);
    // A negative height, which marks a top-down bitmap, is refused below.
    const int32_t height = readInt32(infoHeader + 8);
    // Headers that promise more rows than the file holds would send the pass
    // outside both mappings.
    if (width < 0 || height < 0 ||
        pixelOffset + static_cast<uint64_t>(height) * static_cast<uint64_t>(bitmapRowBytes(width)) > copy.size)
        return smoothHeadersUnreadable;

    // Smoothness 50 gives 10 - 4.5 = 5.5 and a divisor of 9.5: a centre of 100 with neighbours 50,
    // 0, 0, 0 becomes 600 / 9.5, cut to 63.
    const double centreWeight = 10.0 - smoothness * 9 / 100.0;
    for (int32_t y = 0; y < height; ++y) {
        if (!isPreview && reportProgress != nullptr)
            reportProgress(static_cast<int32_t>(50 + (50 * static_cast<int64_t>(y)) / height));
        // A cancelled pass returns 0 just like a finished one, so the caller has to look at the
        // flag to tell them apart.
        if (!smoothRow(copy.data, bitmap.data, y, width, height, centreWeight, cancel))
            return 0;
    }
    return 0;
}

// One smoothed row from the unsmoothed rows below, at and above it; the
// same sum, in the same order, as smoothRow.
void smoothRowOf(const uint8_t* below, const uint8_t* centreRow, const uint8_t* above, uint8_t* out, int32_t width,
                 double centreWeight)
{
    const double divisor = centreWeight + 4.0;
    for (int32_t x = 0; x < width; ++x) {
        // At the left and right edges the pixel stands in for its missing neighbour; in a picture
        // one column wide it does so on both sides.
        const uint8_t* left = centreRow + 3 * static_cast<int64_t>(x > 0 ? x - 1 : 0);
        const uint8_t* right = centreRow + 3 * static_cast<int64_t>(x + 1 < width ? x + 1 : width - 1);
        const uint8_t* centre = centreRow + 3 * static_cast<int64_t>(x);
        const uint8_t* b = below + 3 * static_cast<int64_t>(x);
        const uint8_t* a = above + 3 * static_cast<int64_t>(x);
        for (int c = 0; c < 3; ++c) {
            double sum = b[c] + left[c] + centreWeight * centre[c] + right[c] + a[c];
            out[3 * x + c] = static_cast<uint8_t>(static_cast<int>(sum / divisor));
        }
    }
}

}  // namespace

bool smoothPicture(const PictureView& picture, int32_t smoothness, bool isPreview, const std::atomic<uint8_t>* cancel,
                   SmoothProgress reportProgress, const RowWorkers& workers)
{
    if (smoothness <= 0 || picture.width <= 0 || picture.height <= 0)
        return true;
    if (smoothness > 100)
        smoothness = 100;
    const double centreWeight = 10.0 - smoothness * 9 / 100.0;
    const int32_t height = picture.height, width = picture.width;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    int32_t threads = resolveThreadCount(workers.threads);
    // With 1080 rows and 8 threads, 1080 / 32 gives 33 rows a band and 33 bands, the last holding
    // the remaining 24 rows.
    int32_t bandRows = height / (4 * threads) > 16 ? height / (4 * threads) : 16;
    int32_t bands = (height + bandRows - 1) / bandRows;
    auto stored = [&](int32_t y) { return picture.rows + static_cast<uint64_t>(y) * picture.stride; };

    // The unsmoothed row just below and just above every band, kept before
    // any band overwrites its neighbour's edge (held to the picture).
    std::vector<uint8_t> edges;
    try {
        edges.resize(2 * static_cast<size_t>(bands) * rowBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Band b keeps the row below it in slot 2b and the row above it in slot 2b + 1; with 33-row
    // bands, band 1 (rows 33..65) keeps rows 32 and 66. This must finish before any band starts
    // writing.
    for (int32_t band = 0; band < bands; band++) {
        int32_t first = band * bandRows, end = first + bandRows < height ? first + bandRows : height;
        std::memcpy(&edges[(2 * static_cast<size_t>(band)) * rowBytes], stored(first > 0 ? first - 1 : 0), rowBytes);
        std::memcpy(&edges[(2 * static_cast<size_t>(band) + 1) * rowBytes], stored(end < height ? end : height - 1),
                    rowBytes);
    }
    auto smoothBand = [&](int32_t first, int32_t end) {
        // Finds the band's edge slots, which is right only while every band starts at a multiple
        // of bandRows.
        size_t band = static_cast<size_t>(first / bandRows);
        std::vector<uint8_t> rolling(2 * rowBytes);
        uint8_t* below = rolling.data();
        uint8_t* centre = rolling.data() + rowBytes;
        std::memcpy(below, &edges[2 * band * rowBytes], rowBytes);
        for (int32_t y = first; y < end; y++) {
            // The row is about to be overwritten, yet its old pixels are needed now as the centre
            // and for the next row as the one below.
            std::memcpy(centre, stored(y), rowBytes);
            // Rows go upward, so the next row inside the band is still unsmoothed; past the band's
            // end another thread may already have changed it, hence the kept edge.
            const uint8_t* above = y + 1 < end ? stored(y + 1) : &edges[(2 * band + 1) * rowBytes];
            smoothRowOf(y == 0 ? centre : below, centre, above, stored(y), width, centreWeight);
            // The saved centre becomes the next row's below, and the older buffer is free for
            // reuse.
            std::swap(below, centre);
            if (cancel != nullptr && cancel->load(std::memory_order_relaxed) != 0)
                return false;
        }
        return true;
    };
    auto reportRow = [&](int32_t y) {
        if (!isPreview && reportProgress != nullptr)
            reportProgress(static_cast<int32_t>(50 + (50 * static_cast<int64_t>(y)) / height));
    };
    return runRowBands(workers, height, bandRows, smoothBand, reportRow);
}

int32_t smoothImage(const char* bitmapPath, const char* workFolder, int32_t smoothness, bool isPreview,
                    const std::atomic<uint8_t>* cancel, SmoothProgress reportProgress)
{
    // Returns before taking the lock, so a render without smoothing never waits for another one's
    // pass.
    if (smoothness <= 0)
        return 0;
    if (smoothness > 100)
        smoothness = 100;
    std::lock_guard<std::mutex> onePassAtATime(smoothingPass);
    char copyPath[maxPathLength];
    int length = std::snprintf(copyPath, sizeof copyPath, "%s\\LMAAIMAG.TMP", workFolder);
    // snprintf returns the length the whole path needs, so a result of the buffer's size or more
    // means it was cut short; nothing has been copied yet.
    if (length < 0 || length >= static_cast<int>(sizeof copyPath))
        return smoothCopyFailed;
    int32_t result = copyFileReplacing(bitmapPath, copyPath)
                         ? smoothFromCopy(bitmapPath, copyPath, smoothness, isPreview, cancel, reportProgress)
                         : smoothCopyFailed;
    // Runs after smoothFromCopy has closed both files and while the lock is still held, so it
    // cannot remove another pass's copy. It also clears what a failed copy may have left.
    deleteFile(copyPath);
    return result;
}
