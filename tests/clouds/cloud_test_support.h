// Shared pieces of the cloud tests: a fixture with fresh program and data
// folders, the live preferences at their built-in values and every status
// report recorded; small raw maps, palette pictures and cloud densities made
// in the test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "base/status_report.h"
#include "mapdata/image_encode.h"
#include "mapdata/map_container.h"
#include "platform/file_ops.h"
#include "settings/preferences.h"
#include "tests/data_folder_fixture.h"
#include "tests/folders_fixture.h"
#include "tools/common/equirect_image.h"

// A 64 x 32 cloud density of 8-pixel squares, full and empty by turns.
inline EquirectImage checkeredDensity()
{
    EquirectImage density;
    density.width = 64;
    density.height = 32;
    density.bytesPerPixel = 1;
    for (int32_t y = 0; y < 32; y++)
        for (int32_t x = 0; x < 64; x++)
            density.pixels.push_back(static_cast<uint8_t>((x / 8 + y / 8) % 2 ? 255 : 0));
    return density;
}

struct RecordedStatus {
    std::string text;
    int32_t progress;
};

inline std::mutex recordedStatusLock;
inline std::vector<RecordedStatus> recordedStatus;

inline void recordStatus(const char* text, int32_t progress)
{
    std::lock_guard<std::mutex> hold(recordedStatusLock);
    recordedStatus.push_back(RecordedStatus{text, progress});
}

class CloudFolders : public FoldersTest {
protected:
    void SetUp() override
    {
        FoldersTest::SetUp();
        preferences = preferenceDefaults();
        dynamicState = dynamicStateDefaults();
        recordedStatus.clear();
        setStatusDisplay(recordStatus);
    }
    void TearDown() override
    {
        setStatusDisplay(nullptr);
        preferences = preferenceDefaults();
        dynamicState = dynamicStateDefaults();
        FoldersTest::TearDown();
    }

    bool statusShown(const std::string& text) const
    {
        for (const RecordedStatus& s : recordedStatus)
            if (s.text == text)
                return true;
        return false;
    }
    std::string lastStatus() const { return recordedStatus.empty() ? "" : recordedStatus.back().text; }
};

// A raw map file: pixels (width x height x bytes a pixel) and the trailer.
inline std::vector<uint8_t> rawMap(int32_t kind, int32_t width, int32_t height, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> bytes = pixels;
    bytes.resize(static_cast<size_t>(width) * height * mapBytesPerPixel(kind));
    MapTrailer trailer = {kind, width, height};
    const uint8_t* t = reinterpret_cast<const uint8_t*>(&trailer);
    bytes.insert(bytes.end(), t, t + sizeof trailer);
    return bytes;
}

inline MapTrailer trailerOf(const std::vector<uint8_t>& file)
{
    MapTrailer trailer = {-1, -1, -1};
    if (file.size() >= sizeof trailer)
        std::memcpy(&trailer, file.data() + file.size() - sizeof trailer, sizeof trailer);
    return trailer;
}

// A palette picture: top-down rows of palette indices.
struct PalettePicture {
    int32_t width, height;
    std::vector<uint8_t> pixels;
    std::vector<RgbColor> palette;

    PalettePicture(int32_t w, int32_t h, uint8_t fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill)
    {}
    void fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t index)
    {
        for (int32_t y = top; y <= bottom; y++)
            for (int32_t x = left; x <= right; x++)
                pixels[static_cast<size_t>(y) * width + x] = index;
    }
    std::vector<uint8_t> gif() const
    {
        std::vector<uint8_t> out;
        encodeGif(pixels.data(), width, height, width, palette.data(), static_cast<int32_t>(palette.size()), out);
        return out;
    }
};
