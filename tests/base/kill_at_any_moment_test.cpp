// The program killed at any moment while it saves the settings, writes a
// picture and makes a cloud map: a child process repeats the three jobs,
// switching between two versions of each, and is killed after a delay drawn
// from a fixed seed, many times over; each file must then be the one version
// or the other, whole. POSIX only (fork and SIGKILL).
#ifndef _WIN32
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "base/status_report.h"
#include "clouds/cloud_maps.h"
#include "mapdata/map_container.h"
#include "render/image_render.h"
#include "render/render_job.h"
#include "settings/settings_files.h"
#include "tests/data_folder_fixture.h"
#include "tests/folders_fixture.h"
#include "tools/common/cloud_publishing.h"

namespace {

constexpr int64_t noon = 1781784000;  // 2026-06-18 12:00 UTC
constexpr int32_t cloudWidth = 432;
constexpr int kills = 40;
constexpr int longestDelayMicroseconds = 60000;

using Bytes = std::vector<uint8_t>;

class KillAtAnyMomentTest : public FoldersTest {
protected:
    void SetUp() override
    {
        FoldersTest::SetUp();
        setStatusDisplay(nullptr);
        Bytes map(static_cast<size_t>(432) * 216 * 3 + 12, 90);
        MapTrailer trailer = {mapKindSurface, 432, 216};
        std::memcpy(&map[map.size() - 12], &trailer, 12);
        writeBytes(programFile("Small.map"), map.data(), map.size());
        // Two satellite photos: the installed one and a downloaded one.
        for (int version = 0; version < 2; ++version) {
            EquirectImage density;
            density.width = 128;
            density.height = 64;
            density.bytesPerPixel = 1;
            density.pixels.assign(128 * 64, static_cast<uint8_t>(version ? 200 : 40));
            Bytes photo;
            ASSERT_EQ(buildSatelliteCloudData(density, 128, 50, photo), 0);
            writeBytes(version ? dataFile("Clouds2.net") : programFile("Clouds2.int"), photo.data(), photo.size());
        }
    }

    void TearDown() override
    {
        preferences = preferenceDefaults();
        FoldersTest::TearDown();
    }

    static ViewSettings pictureRecord(int version)
    {
        ViewSettings r = version ? screenSaverDefaults() : wallpaperDefaults();
        std::strcpy(r.mapName, "Small");
        r.cloudsEnabled = 0;
        r.antiAliasingEnabled = 0;
        return r;
    }

    // One round of the three jobs with the files of one version.
    void writeVersion(int version)
    {
        viewCopies[wallpaperCopy] = pictureRecord(version);
        viewCopies[wallpaperCopy].starsDensity = static_cast<uint8_t>(version ? 90 : 10);
        saveSettings();
        ViewSettings r = pictureRecord(version);
        if (prepareImageRender(r, 320, 200, preferenceDefaults(), noon) == 0)
            renderView(picture().c_str(), r, nullptr);
        preferences.cloudDataMode = version;  // 0: the installed photo, 1: the downloaded one
        generateCloudMap2(cloudWidth);
    }

    std::string settings() const { return dataFile("Options0.dcf"); }
    std::string picture() const { return dataFile("picture.bmp"); }
    std::string cloudMap() const { return dataFile("Clouds2-" + std::to_string(cloudWidth) + ".map"); }

    struct Versions {
        Bytes settings[2], picture[2], cloudMap[2];
    };

    Versions writeBothVersions()
    {
        Versions v;
        for (int version = 1; version >= 0; --version) {  // version 0 stays on disk
            writeVersion(version);
            v.settings[version] = readBytes(settings());
            v.picture[version] = readBytes(picture());
            v.cloudMap[version] = readBytes(cloudMap());
        }
        return v;
    }
};

bool isOneOf(const Bytes& file, const Bytes (&versions)[2])
{
    return file == versions[0] || file == versions[1];
}

TEST_F(KillAtAnyMomentTest, EveryFileIsTheOldOrTheNewOneWhole)
{
    Versions v = writeBothVersions();
    for (const Bytes* written :
         {&v.settings[0], &v.settings[1], &v.picture[0], &v.picture[1], &v.cloudMap[0], &v.cloudMap[1]})
        ASSERT_FALSE(written->empty());
    ASSERT_NE(v.picture[0], v.picture[1]);
    ASSERT_NE(v.cloudMap[0], v.cloudMap[1]);

    std::mt19937 delays(14);
    std::uniform_int_distribution<int> delay(0, longestDelayMicroseconds);
    for (int kill = 0; kill < kills; ++kill) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int round = 1;; ++round)
                writeVersion(round % 2);
        }
        usleep(static_cast<useconds_t>(delay(delays)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(isOneOf(readBytes(settings()), v.settings)) << "kill " << kill;
        EXPECT_TRUE(isOneOf(readBytes(picture()), v.picture)) << "kill " << kill;
        EXPECT_TRUE(isOneOf(readBytes(cloudMap()), v.cloudMap)) << "kill " << kill;
    }
}

}  // namespace
#endif
