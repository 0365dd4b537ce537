// Tests of the smoothing pass on small bitmaps written by the test: the
// weights and truncation, the borders, the row stride, cancelling, progress,
// the failure codes and the working copy in the data folder.
#include "render/smooth_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/folders.h"
#include "platform/file_ops.h"
#include "render/map_sampling.h"
#include "tests/test_folder.h"

namespace {

// A non-zero filler: a pass that zeroed the padding or let pixels run into it would leave a byte
// different from this one.
constexpr uint8_t padding = 0xAB;

// Little-endian, as the bitmap format requires. The cast to unsigned comes first so that a
// negative value shifts as its bit pattern: -3 is stored as FD FF FF FF. The four bytes from at
// must already exist.
void putInt32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// A 24-bit bottom-up bitmap whose pixel (x, stored row y) has the channels
// pixel(x, y, 0..2); padding bytes are 0xAB so that a write past a row's
// pixels shows.
template <typename PixelFn>
std::vector<uint8_t> makeBitmap(int32_t width, int32_t height, PixelFn pixel)
{
    const int64_t stride = bitmapRowBytes(width);
    std::vector<uint8_t> bytes(54, 0);
    // resize fills just the bytes it adds, so the 54 header bytes stay zero while the pixel area
    // starts out as padding. The loop below then overwrites the pixels and leaves the filler at
    // the end of each row.
    bytes.resize(static_cast<size_t>(54 + height * stride), padding);
    bytes[0] = 'B';
    bytes[1] = 'M';
    putInt32(bytes, 2, static_cast<int32_t>(bytes.size()));
    // The pixels start at byte 54, after the 14-byte file header and the 40-byte info header.
    // Fields not set here stay zero, among them the compression field, which marks the pixels as
    // uncompressed.
    putInt32(bytes, 10, 54);
    putInt32(bytes, 14, 40);
    putInt32(bytes, 18, width);
    putInt32(bytes, 22, height);
    bytes[26] = 1;
    bytes[28] = 24;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                bytes[54 + y * stride + 3 * x + c] = static_cast<uint8_t>(pixel(x, y, c));
    return bytes;
}

std::vector<uint8_t> oneColour(int32_t width, int32_t height, int value)
{
    return makeBitmap(width, height, [value](int, int, int) { return value; });
}

// Opening truncates an existing file, so a test can reuse one path for several cases. The stream
// closes on return, before the pass opens the bitmap; an empty vector leaves an empty file.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty vector, so tests assert the pass's result before
// they index into the bytes.
std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SmoothImage : public ::testing::Test {
protected:
    // Declared first because the three paths below are initialised from it, in order of
    // declaration.
    TestFolder folder;
    std::string bitmapPath = folder.path("picture.bmp");
    // Where the working copy appears while workFolder is the root; tests look here to see that a
    // pass has removed it.
    std::string copyPath = folder.path("LMAAIMAG.TMP");
    std::string workFolder = folder.root();

    int32_t smooth(int32_t smoothness, bool isPreview = false, const std::atomic<uint8_t>* cancel = nullptr,
                   SmoothProgress progress = nullptr)
    {
        return smoothImage(bitmapPath.c_str(), workFolder.c_str(), smoothness, isPreview, cancel, progress);
    }
};

TEST_F(SmoothImage, SmoothnessZeroLeavesTheFileUntouched)
{
    auto bitmap = makeBitmap(3, 3, [](int x, int y, int c) { return 40 * x + 70 * y + c; });
    writeFile(bitmapPath, bitmap);
    EXPECT_EQ(smooth(0), 0);
    EXPECT_EQ(readFile(bitmapPath), bitmap);
    EXPECT_FALSE(fileExists(copyPath.c_str()));
}

TEST_F(SmoothImage, FullSmoothnessTakesTheMeanOfFiveWithBordersRepeatingThemselves)
{
    // Blue 10 * (x + 3 y) over a 3 x 3 picture: 0 10 20 / 30 40 50 / 60 70 80
    // (stored rows from the bottom); green the mirror, red constant.
    auto pixel = [](int x, int y, int c) { return c == 0 ? 10 * (x + 3 * y) : (c == 1 ? 200 - 10 * (x + 3 * y) : 99); };
    writeFile(bitmapPath, makeBitmap(3, 3, pixel));
    ASSERT_EQ(smooth(100), 0);
    auto result = readFile(bitmapPath);
    // Rows of three pixels take 9 bytes, padded to 12, and blue is the first of a pixel's three
    // bytes. A neighbour outside the picture is replaced by the centre pixel, which is why blue(0,
    // 0) counts its 0 three times.
    auto blue = [&](int x, int y) { return result[54 + y * 12 + 3 * x]; };
    EXPECT_EQ(blue(1, 1), 40);                            // (10 + 30 + 40 + 50 + 70) / 5
    EXPECT_EQ(blue(0, 0), 8);                             // (0 + 0 + 0 + 10 + 30) / 5
    EXPECT_EQ(blue(2, 2), 72);                            // (50 + 70 + 80 + 80 + 80) / 5
    EXPECT_EQ(blue(2, 0), (20 + 10 + 20 + 20 + 50) / 5);  // 24
    EXPECT_EQ(result[54 + 1], 192);                       // green (200 + 200 + 200 + 190 + 170) / 5
    EXPECT_EQ(result[54 + 1 * 12 + 3 * 1 + 2], 99);
}

TEST_F(SmoothImage, WritesEachRowAtItsPaddedStride)
{
    // Width 3 and 5: strides 12 and 16, with 3 and 1 padding bytes a row.
    for (int32_t width : {3, 5}) {
        // A chequered pattern, so that each channel has to change: a bright corner becomes about
        // (3 x 200 + 2 x 20) / 5 = 128 and a dark one about (3 x 20 + 2 x 200) / 5 = 92. That lets
        // the test count changed bytes exactly.
        auto bitmap = makeBitmap(width, 4, [](int x, int y, int c) { return (x + y) % 2 ? 200 : 20 + c; });
        writeFile(bitmapPath, bitmap);
        ASSERT_EQ(smooth(100), 0);
        auto result = readFile(bitmapPath);
        ASSERT_EQ(result.size(), bitmap.size());
        const int64_t stride = bitmapRowBytes(width);
        int changed = 0;
        for (int64_t at = 54; at < static_cast<int64_t>(result.size()); ++at) {
            // The byte's place within its row; from 3 * width onward it is padding. For width 3
            // these are places 9 to 11 of 12.
            int64_t inRow = (at - 54) % stride;
            if (inRow >= 3 * width)
                EXPECT_EQ(result[at], padding) << "width " << width << " offset " << at;
            else
                changed += result[at] != bitmap[at];
        }
        EXPECT_EQ(changed, 3 * width * 4) << "width " << width;
        EXPECT_TRUE(std::equal(result.begin(), result.begin() + 54, bitmap.begin()));
    }
}

TEST_F(SmoothImage, TruncationOfTheMeanCanLowerAFlatColourByOne)
{
    struct Case {
        int smoothness, value, expected;
    };
    // At smoothness 100 the five weights are equal and 5 x 19 / 5 is exactly 19. At smoothness 1
    // the weighted mean of five 19s can land a hair below 19, and truncation then makes it 18.
    for (Case c : {Case{1, 19, 18}, Case{100, 19, 19}, Case{100, 255, 255}, Case{30, 0, 0}}) {
        writeFile(bitmapPath, oneColour(4, 3, c.value));
        ASSERT_EQ(smooth(c.smoothness), 0);
        auto result = readFile(bitmapPath);
        EXPECT_EQ(result[54], c.expected) << "smoothness " << c.smoothness << " value " << c.value;
        // The last byte of the file: stored row 2, pixel 3, red. Together with the first byte it
        // shows that the pass covered the picture from end to end.
        EXPECT_EQ(result[54 + 2 * 12 + 3 * 3 + 2], c.expected) << "smoothness " << c.smoothness;
    }
}

TEST_F(SmoothImage, CentreWeightFallsWithSmoothness)
{
    // A single bright pixel in the middle of a 3 x 3 dark picture.
    auto pixel = [](int x, int y, int) { return x == 1 && y == 1 ? 140 : 0; };
    struct Case {
        int smoothness, centre, neighbour;
    };
    // Centre 140 w0 / (w0 + 4); neighbours 140 / (w0 + 4).
    for (Case c : {Case{1, 99, 10}, Case{30, 90, 12}, Case{100, 28, 28}}) {
        writeFile(bitmapPath, makeBitmap(3, 3, pixel));
        ASSERT_EQ(smooth(c.smoothness), 0);
        auto result = readFile(bitmapPath);
        EXPECT_EQ(result[54 + 12 + 3], c.centre) << "smoothness " << c.smoothness;
        EXPECT_EQ(result[54 + 12], c.neighbour) << "smoothness " << c.smoothness;
        // The corner touches the bright pixel only diagonally, and diagonal pixels have no weight.
        EXPECT_EQ(result[54], 0) << "smoothness " << c.smoothness;
    }
}

TEST_F(SmoothImage, CancelStopsAfterTheFirstPixelWithSuccess)
{
    auto bitmap = makeBitmap(3, 2, [](int x, int, int) { return x == 1 ? 250 : 0; });
    writeFile(bitmapPath, bitmap);
    // Set before the pass starts, yet one pixel is still smoothed: the flag takes effect after a
    // pixel, not before the first. A cancelled pass returns 0 like a finished one, so the caller
    // must look at its own flag to tell them apart.
    std::atomic<uint8_t> cancel{1};
    EXPECT_EQ(smooth(100, false, &cancel), 0);
    auto result = readFile(bitmapPath);
    EXPECT_EQ(result[54], 50);                  // (0 + 0 + 0 + 250 + 0) / 5: smoothed
    // Smoothing would have made this pixel (250 + 0 + 0 + 250 + 250) / 5 = 150, so an unchanged
    // 250 proves that the pass stopped.
    EXPECT_EQ(result[54 + 3], bitmap[54 + 3]);  // the next pixel was not
    EXPECT_FALSE(fileExists(copyPath.c_str()));
}

// The callback receives nothing but the percentage, so the values gather here. Clear it before
// each pass, or the reports of the previous one remain.
std::vector<int32_t> reported;
void record(int32_t percent)
{
    reported.push_back(percent);
}

TEST_F(SmoothImage, ReportsTheSecondHalfOfTheProgressUnlessAPreview)
{
    writeFile(bitmapPath, oneColour(2, 3, 7));
    reported.clear();
    ASSERT_EQ(smooth(50, false, nullptr, record), 0);
    // One report for each of the three rows, 50 + 50 x row / 3 truncated; 100 is not reported by
    // the pass.
    EXPECT_EQ(reported, (std::vector<int32_t>{50, 66, 83}));
    reported.clear();
    ASSERT_EQ(smooth(50, true, nullptr, record), 0);
    EXPECT_TRUE(reported.empty());
}

TEST_F(SmoothImage, FailureCodesAndTheWorkingCopyRemoved)
{
    // 6: no bitmap to copy.
    EXPECT_EQ(smooth(10), smoothCopyFailed);
    // 6: a work folder that does not exist.
    writeFile(bitmapPath, oneColour(2, 2, 5));
    workFolder = folder.path("missing");
    EXPECT_EQ(smooth(10), smoothCopyFailed);
    // Restored before the next cases, which have to get past the copying step to reach their own
    // failure codes.
    workFolder = folder.root();
    // 7: an empty bitmap makes an empty copy, which cannot be mapped.
    writeFile(bitmapPath, {});
    EXPECT_EQ(smooth(10), smoothCopyNotOpened);
    EXPECT_FALSE(fileExists(copyPath.c_str()));
    // 9: too short for the two headers.
    writeFile(bitmapPath, std::vector<uint8_t>(40, 0));
    EXPECT_EQ(smooth(10), smoothHeadersUnreadable);
    EXPECT_FALSE(fileExists(copyPath.c_str()));
}

TEST_F(SmoothImage, HeadersPromisingMoreThanTheFileHoldsAreRefused)
{
    struct Case {
        int32_t width, height;
    };
    // The file really holds 4 x 2 pixels, 78 bytes. A width of 1500000000 needs 4500000000 bytes a
    // row, more than 32 bits hold, so the size check must not wrap. Negative sizes are refused
    // too, including the negative height that the format uses for top-down rows.
    for (Case c : {Case{4, 1000}, Case{100000, 2}, Case{1500000000, 1}, Case{INT32_MAX, 1}, Case{-3, 2}, Case{3, -2}}) {
        auto bitmap = oneColour(4, 2, 9);
        putInt32(bitmap, 18, c.width);
        putInt32(bitmap, 22, c.height);
        writeFile(bitmapPath, bitmap);
        EXPECT_EQ(smooth(100), smoothHeadersUnreadable) << c.width << " x " << c.height;
        // The refusal has to come before the first write to the bitmap.
        EXPECT_EQ(readFile(bitmapPath), bitmap);
    }
}

TEST_F(SmoothImage, PassesOnSeveralThreadsTakeTurnsWithTheWorkingCopy)
{
    constexpr int passes = 4;
    std::vector<std::string> paths;
    for (int n = 0; n < passes; ++n) {
        paths.push_back(folder.path("picture" + std::to_string(n) + ".bmp"));
        // Each picture has its own flat colour, 40 to 160, which full smoothness leaves unchanged.
        // A byte of another value therefore betrays a pass that read another pass's working copy,
        // since they share one work folder and one file name.
        writeFile(paths.back(), oneColour(64, 64, 40 * (n + 1)));
    }
    // Sized before the threads start, so each writes its own element and nothing reallocates. The
    // -1 keeps a pass that stored no result from looking like success.
    std::vector<int32_t> results(passes, -1);
    std::vector<std::thread> threads;
    for (int n = 0; n < passes; ++n)
        threads.emplace_back(
            [&, n] { results[n] = smoothImage(paths[n].c_str(), folder.root().c_str(), 100, true, nullptr, nullptr); });
    // The threads refer to paths and results, so they must finish before either is read or
    // destroyed.
    for (auto& t : threads)
        t.join();
    for (int n = 0; n < passes; ++n) {
        EXPECT_EQ(results[n], 0);
        auto result = readFile(paths[n]);
        int wrong = 0;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 3 * 64; ++x)
                wrong += result[54 + y * 192 + x] != 40 * (n + 1);
        EXPECT_EQ(wrong, 0) << "picture " << n;
    }
    EXPECT_FALSE(fileExists(copyPath.c_str()));
}

}  // namespace
