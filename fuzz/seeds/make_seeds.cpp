// Writes the seed corpora of the fuzz harnesses into a folder, one subfolder
// per harness, from the program's own records and encoders: presets, camera
// paths and settings files of the built-in records, HTTP answers, small map
// containers, pictures in every format, cloud data and city files.
// Usage: fuzz_seeds FOLDER
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "mapdata/image_encode.h"
#include "settings/preferences.h"
#include "settings/presets.h"
#include "settings/view_settings.h"
#include "tools/common/cloud_publishing.h"
#include "tools/common/map_container_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Set once by main from the command line before the first writeSeed call, since writeSeed builds
// each path on it.
std::filesystem::path seedRoot;

// Creates the harness's subfolder on demand and replaces a seed of the same name. A file that
// cannot be written aborts the whole run, through fuzz::writeWhole.
void writeSeed(const char* harness, const char* name, const Bytes& bytes)
{
    std::filesystem::path folder = seedRoot / harness;
    std::filesystem::create_directories(folder);
    fuzz::writeWhole((folder / name).string(), bytes.data(), bytes.size());
}

// Takes the length from the std::string, so zero bytes inside it survive. A plain literal passed
// here is converted first and ends at its first zero byte.
void writeSeed(const char* harness, const char* name, const std::string& text)
{
    writeSeed(harness, name, Bytes(text.begin(), text.end()));
}

// The record's memory image, padding included, which is the form the view-record harness writes to
// files or copies back into a record. It suits only records without pointers or other owned data.
template <typename Record>
std::string bytesOf(const Record& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// The inverse of fuzz::splitPieces: the separator goes between pieces, never before the first or
// after the last.
std::string withSeparators(const std::vector<std::string>& pieces)
{
    std::string all;
    for (size_t i = 0; i < pieces.size(); ++i)
        all += (i ? fuzz::pieceSeparator : "") + pieces[i];
    return all;
}

void viewRecordSeeds()
{
    // The harness drops two leading bytes: the first, modulo 4, picks the loader, the second the
    // projection, which presets ignore. The explicit length 2 is needed because "\0\0" alone would
    // convert to an empty string.
    writeSeed("fuzz_view_records", "preset-map", std::string("\0\0", 2) + bytesOf(wallpaperDefaults()));
    writeSeed("fuzz_view_records", "preset-globe", std::string("\0\0", 2) + bytesOf(screenSaverDefaults()));
    // Must come before loadCameraPath below, which reads one of the paths written here.
    writeBuiltInCameraPaths();
    ViewSettings record = wallpaperDefaults();
    if (loadCameraPath("Around the World in 80 Minutes", record) == 0) {
        // A camera path seed holds just the points, not a whole record; the two seeds differ only
        // in the projection byte.
        std::string points(reinterpret_cast<const char*>(record.cameraPoints), sizeof record.cameraPoints);
        writeSeed("fuzz_view_records", "camera-map", std::string("\1\0", 2) + points);
        writeSeed("fuzz_view_records", "camera-globe", std::string("\1\1", 2) + points);
    }
    writeSeed("fuzz_view_records", "unchecked-globe", std::string("\3\1", 2) + bytesOf(screenSaverDefaults()));
    // The order must match the harness's file names: Options0, Options1, Preferences, DynPrefs.
    writeSeed("fuzz_view_records", "settings",
              std::string("\2\0", 2) +
                  withSeparators({bytesOf(wallpaperDefaults()), bytesOf(screenSaverDefaults()),
                                  bytesOf(preferenceDefaults()), bytesOf(dynamicStateDefaults())}));
}

void httpSeeds()
{
    // The first byte is a set of flags: 0x10 leaves the low two bits clear (direct connection) and
    // has the body written to a file. The escape ends after 10 because H is not a hexadecimal
    // digit.
    writeSeed("fuzz_http_answers", "direct",
              "\x10HTTP/1.0 200 OK\r\nContent-Length: 5\r\n"
              "Last-Modified: Thu, 18 Jun 2026 12:00:00 GMT\r\n\r\nhello");
    // 0x40 passes a last-modified buffer, empty at first, and no target file. Without
    // Content-Length the body ends when the connection closes.
    writeSeed("fuzz_http_answers", "no-length", "\x40HTTP/1.0 200 OK\r\nServer: x\r\n\r\nuntil the end");
    writeSeed("fuzz_http_answers", "redirect",
              "\x00" + withSeparators({"HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1/new/place\r\n\r\n",
                                       "HTTP/1.0 304 Not Modified\r\n\r\n"}));
    // 0x25 is 32 + 4 + 1: a plain proxy with a proxy user, and a user name for the server as well.
    writeSeed("fuzz_http_answers", "proxy", "\x25HTTP/1.0 401 Unauthorized\r\n\r\n");
    // 0x16 is 16 + 4 + 2: a tunnel with a proxy user and a target file. The harness plays the
    // first two pieces on one connection, so the CONNECT answer must come first.
    writeSeed("fuzz_http_answers", "tunnel",
              "\x16" + withSeparators({"HTTP/1.0 200 Connection established\r\n\r\n",
                                       "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok"}));
}

// A whole-Earth picture of colour or density bytes in gentle stripes.
Bytes stripes(int32_t width, int32_t height, int32_t bytesPerPixel)
{
    Bytes pixels(static_cast<size_t>(width) * height * bytesPerPixel);
    // x counts bytes, not pixels, so a stripe of a 3-byte picture is about 21 pixels wide. Values
    // wrap at 256: x = 384, y = 32 gives 7 * 40 = 280, stored as 24.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width * bytesPerPixel; ++x)
            pixels[static_cast<size_t>(y) * width * bytesPerPixel + x] = static_cast<uint8_t>((x / 64 + y / 32) * 40);
    return pixels;
}

// This harness takes its input whole as the container file, so these seeds carry no leading choice
// byte.
void mapContainerSeeds()
{
    Bytes container;
    if (buildMapContainer(mapKindSurface, stripes(1080, 540, 3).data(), 1080, 540, 5, container) == 0)
        writeSeed("fuzz_map_container", "surface", container);
    if (buildMapContainer(mapKindCityLights, stripes(1080, 540, 1).data(), 1080, 540, 5, container) == 0)
        writeSeed("fuzz_map_container", "city-lights", container);
    // What a reader finds after another program shortened the file under it.
    if (buildMapContainer(mapKindSurface, stripes(1080, 540, 3).data(), 1080, 540, 5, container) == 0) {
        container.resize(container.size() / 2);
        writeSeed("fuzz_map_container", "cut-short", container);
    }
    // A header that claims a 69120 x 34560 map, and no tile.
    Bytes lying = {0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0, 0x00, 0x0E, 0x01, 0x00, 0x00, 0x87, 0x00, 0x00};
    writeSeed("fuzz_map_container", "lying-size", lying);
}

// Puts the harness's choice byte in front. For images 0 and 1 are JPEG and PNG from memory, 2 to 5
// JPEG, PNG, GIF and BMP files; for clouds 0 is the GIF and 1 the JPEG.
Bytes tagged(uint8_t tag, const Bytes& bytes)
{
    Bytes all(1, tag);
    all.insert(all.end(), bytes.begin(), bytes.end());
    return all;
}

// A bottom-up 24-bit BMP of width x height.
Bytes bmpOf(int32_t width, int32_t height)
{
    // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 and gets 16, so a 5 x 3
    // picture takes 54 + 48 = 102 bytes.
    uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    uint32_t fileSize = 54 + stride * height;
    Bytes bmp(fileSize, 0);
    // Copies bytes because offsets such as 2 and 10 are not aligned for a 32-bit store; BMP
    // expects the little-endian order of the host.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bmp[at], &v, 4); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, fileSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    bmp[26] = 1;
    bmp[28] = 24;
    for (uint32_t i = 54; i < fileSize; ++i)
        bmp[i] = static_cast<uint8_t>(i * 7);
    return bmp;
}

// Pictures whose few bytes claim a lot: a PNG's text chunk of 2 GB after
// its header, a GIF of one pixel on a 32768 x 32768 screen.
void lyingImageSeeds()
{
    Bytes grey(540 * 540, 7), out;
    if (encodePngGrey(grey.data(), 540, 540, 540, out) == 0 && out.size() > 33) {
        out.resize(33);  // the signature and the header chunk
        // PNG lengths are big-endian, so this one is 0x7ffffff0, just under the format's limit of
        // 2^31 - 1. No chunk data follows.
        Bytes text = {0x7f, 0xff, 0xff, 0xf0, 't', 'E', 'X', 't'};
        out.insert(out.end(), text.begin(), text.end());
        writeSeed("fuzz_image_decoders", "memory-png-lying-chunk", tagged(1, out));
        writeSeed("fuzz_image_decoders", "file-png-lying-chunk", tagged(3, out));
    }
    RgbColor palette[2] = {{0, 0, 0}, {255, 255, 255}};
    uint8_t pixel = 1;
    if (encodeGif(&pixel, 1, 1, 1, palette, 2, out) == 0 && out.size() > 10) {
        // Bytes 6 to 9 hold the GIF screen's width and height, low byte first, so 00 80 reads as
        // 0x8000 = 32768. The picture itself stays 1 x 1.
        out[6] = 0x00;
        out[7] = 0x80;
        out[8] = 0x00;
        out[9] = 0x80;
        writeSeed("fuzz_image_decoders", "file-gif-lying-screen", tagged(4, out));
    }
}

void imageSeeds()
{
    Bytes colour = stripes(16, 8, 3), grey = stripes(16, 8, 1), out;
    if (encodeJpegColor(colour.data(), 16, 8, 48, 50, out) == 0) {
        writeSeed("fuzz_image_decoders", "memory-jpeg", tagged(0, out));
        writeSeed("fuzz_image_decoders", "file-jpeg", tagged(2, out));
    }
    if (encodePngGrey(grey.data(), 16, 8, 16, out) == 0) {
        writeSeed("fuzz_image_decoders", "memory-png-grey", tagged(1, out));
        writeSeed("fuzz_image_decoders", "file-png-grey", tagged(3, out));
    }
    if (encodePngColor(colour.data(), 16, 8, 48, out) == 0)
        writeSeed("fuzz_image_decoders", "file-png-colour", tagged(3, out));
    RgbColor palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    Bytes indices(16 * 8);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint8_t>(i % 4);
    if (encodeGif(indices.data(), 16, 8, 16, palette, 4, out) == 0)
        writeSeed("fuzz_image_decoders", "file-gif", tagged(4, out));
    // Width 5 makes each row end in one padding byte.
    writeSeed("fuzz_image_decoders", "file-bmp", tagged(5, bmpOf(5, 3)));
    lyingImageSeeds();
}

void cloudSeeds()
{
    EquirectImage density;
    density.width = 256;
    density.height = 128;
    density.bytesPerPixel = 1;
    density.pixels = stripes(256, 128, 1);
    Bytes out;
    if (buildSyntheticCloudData(density, out) == 0)
        writeSeed("fuzz_cloud_data", "synthetic-gif", tagged(0, out));
    if (buildSatelliteCloudData(density, 128, 30, out) == 0)
        writeSeed("fuzz_cloud_data", "satellite-jpeg", tagged(1, out));
}

void citySeeds()
{
    // The pieces become Cities.txt, Cities.dat and Countries.txt. The second stays plain text here
    // because the harness scrambles it before writing. Country 99 has no line in the third piece.
    // The input's total length, odd or even, picks the projection rendered.
    writeSeed("fuzz_city_files", "cities",
              withSeparators({"1;Paris;7;2.35;48.85\n2;Lyon;7;4.83;45.76\n3;Quito;9;-78.5;-0.2\n",
                              "4;Nowhere;99;-79.5;39.5\n", "7;France;1;1;L00003;L00010\n9;Ecuador;-5;0\n"}));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    seedRoot = argv[1];
    // Sets the program and data folders before the camera paths are written and loaded.
    fuzz::folders();
    viewRecordSeeds();
    httpSeeds();
    mapContainerSeeds();
    imageSeeds();
    cloudSeeds();
    citySeeds();
    return 0;
}
