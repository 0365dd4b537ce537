// Tests of the cloud download: the due test, the steps of a run that need no
// server, the map widths, and whole runs against nginx on 127.0.0.1 serving
// the publisher's files (through the loopback fixture of the network tests;
// the client always asks port 80, so nginx is reached as the proxy).
#include "clouds/cloud_download.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "base/folders.h"
#include "mapdata/image_encode.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "tests/clouds/cloud_test_support.h"
#include "tests/loopback_servers.h"
#include "tests/net/test_ca_trust.h"
#include "tools/common/cloud_publishing.h"

namespace {

// Tests pass this fixed moment to the runs instead of reading the clock, so the recorded check and
// download times can be compared exactly.
constexpr int64_t now = 1700000000;
constexpr int64_t hour = 3600;

// The hooks installed in SetUp record what the download asks of the front end in these file-scope
// variables. SetUp empties them, so a test sees only its own calls.
std::vector<int32_t> renderRequests;
bool pageOpen = false;
// While set, a run waits at its last step (asking for the status page), so
// that a test can act while the download thread is still busy.
std::atomic<bool> holdRunAtEnd{false};
int32_t pageRefreshes = 0;
std::vector<std::string> directTexts;
std::vector<std::string> mapListNames;

// Stands in for the program's list of maps. It writes at most capacity names, drops the rest
// without an error, and returns the number written; snprintf cuts a name to 259 characters and
// ends it with a null.
int32_t listNames(char (*names)[260], int32_t capacity)
{
    int32_t count = 0;
    for (const std::string& name : mapListNames)
        if (count < capacity)
            std::snprintf(names[count++], 260, "%s", name.c_str());
    return count;
}

class CloudDownload : public CloudFolders {
protected:
    void SetUp() override
    {
        CloudFolders::SetUp();
        renderRequests.clear();
        directTexts.clear();
        mapListNames.clear();
        pageOpen = false;
        pageRefreshes = 0;
        // This pause is a global that outlives the test, so TearDown puts 1000 back. With zero, a
        // refused manual download does not hold the test up.
        refusedDownloadPauseMilliseconds = 0;
        CloudDownloadHooks frontEnd;
        frontEnd.listMapNames = listNames;
        frontEnd.requestRender = [](int32_t copy) { renderRequests.push_back(copy); };
        // Called from inside a run, possibly on the download thread. It polls until the test
        // clears holdRunAtEnd, and only then gives the answer, so the run counts as busy until
        // that moment.
        frontEnd.statusPageOpen = [] {
            while (holdRunAtEnd)
                sleepMilliseconds(1);
            return pageOpen;
        };
        frontEnd.showStatusDirectly = [](const char* text) { directTexts.push_back(text); };
        frontEnd.refreshStatusPage = [] { pageRefreshes++; };
        setCloudDownloadHooks(frontEnd);
    }
    void TearDown() override
    {
        // Empty hooks replace the recorders, so that nothing run after this test still calls into
        // them.
        setCloudDownloadHooks(CloudDownloadHooks{});
        refusedDownloadPauseMilliseconds = 1000;
        CloudFolders::TearDown();
    }
    // A kind-1 working map of the program folder (only its size matters).
    void writeWorkingMap(const std::string& name, int32_t width)
    {
        // The height is half the width, as in the cloud maps: a width of 64 gives 64 x 32. The
        // pixel list stays empty because the tests use only the width.
        std::vector<uint8_t> map = rawMap(1, width, width / 2, {});
        writeBytes(programFile(name + ".map"), map.data(), map.size());
    }
};

// The two "since" values are ages in seconds, which the test subtracts from now. A sinceCheck of 6
// * hour puts the last check at 1700000000 - 21600 = 1699978400.
struct DueCase {
    int32_t interval;
    bool manual;
    int64_t sinceCheck, sinceDownload;
    bool due;
};

TEST_F(CloudDownload, DueAfterAFullInterval)
{
    // Automatic rows have a download age of 0, so a row that is due shows that only the last check
    // counts there. Manual rows turn this round: with a check 1 second ago and a download 10801
    // seconds ago the data is due, while a check 10 hours ago does not help if the download is 2
    // hours old.
    const DueCase cases[] = {
        {6, false, 6 * hour, 0, false},  // more than the interval, not equal
        {6, false, 6 * hour + 1, 0, true},
        {1, false, 3 * hour, 0, false},  // 1 and 2 hours behave as 3
        {2, false, 3 * hour + 1, 0, true},
        {1, false, 2 * hour, 0, false},
        {hiddenHourlyInterval, false, hour + 1, 0, true},
        {hiddenHourlyInterval, false, hour, 0, false},
        {6, true, 1, 3 * hour + 1, true},  // manual: since the last download, at least 3 hours
        {6, true, 10 * hour, 2 * hour, false},
        {hiddenHourlyInterval, true, 1, hour + 1, true},
        {12, false, 11 * hour, 0, false},
    };
    // Both cloud types must follow the same rules, each with its own pair of times: type 0 uses
    // the clouds1 fields and type 1 the clouds2 fields.
    for (int32_t type : {0, 1})
        for (const DueCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << "type " << type << " interval " << c.interval << " manual " << c.manual
                                              << " since check " << c.sinceCheck);
            preferences.downloadIntervalHours = c.interval;
            // Starting from the defaults leaves the other type's times untouched by this case, so
            // reading the wrong pair of fields would show up as a wrong answer.
            dynamicState = dynamicStateDefaults();
            (type == 0 ? dynamicState.clouds1LastCheck : dynamicState.clouds2LastCheck) = now - c.sinceCheck;
            (type == 0 ? dynamicState.clouds1LastDownload : dynamicState.clouds2LastDownload) = now - c.sinceDownload;
            EXPECT_EQ(isCloudDataDue(type, c.manual, now), c.due);
        }
}

TEST_F(CloudDownload, RefusedManualDownloadShowsDownloadingThenTheStoredText)
{
    // Two hours is less than the three that a manual download has to wait, so both requests below
    // are refused. Only the first finds the status page open.
    dynamicState.clouds1LastDownload = now - 2 * hour;
    reportStatus("Download complete", 0);
    pageOpen = true;
    EXPECT_FALSE(isCloudDataDue(0, true, now));
    ASSERT_EQ(directTexts.size(), 1u);
    EXPECT_EQ(directTexts[0], "Downloading...");
    // The "Downloading..." text went to the page through the direct hook only; the stored status
    // is still the one reported before.
    EXPECT_EQ(lastStatus(), "Download complete");
    pageOpen = false;
    directTexts.clear();
    EXPECT_FALSE(isCloudDataDue(0, true, now));
    EXPECT_TRUE(directTexts.empty());
}

TEST_F(CloudDownload, NoInternetModeAndClosingRunTransferNothing)
{
    std::strcpy(dynamicState.clouds1Url, "no address");  // would be reset by a failed transfer
    preferences.cloudType = 0;
    pageOpen = true;
    // Mode 0 is run with all four kinds, and mode 1 only with the closing run, which must not
    // transfer even when downloads are allowed. That makes 4 + 1 = 5 runs, hence the 5 page
    // refreshes expected below.
    for (int32_t kind : {cloudCloseOnly, cloudScheduled, cloudManual, cloudForced}) {
        preferences.cloudDataMode = 0;
        ASSERT_TRUE(runCloudDownload(kind, now));
        preferences.cloudDataMode = 1;
        if (kind == cloudCloseOnly) {
            ASSERT_TRUE(runCloudDownload(kind, now));
        }
    }
    EXPECT_STREQ(dynamicState.clouds1Url, "no address");
    // Not even a check is recorded, unlike a manual download that is refused for coming too soon.
    EXPECT_EQ(dynamicState.clouds1LastCheck, 0);
    EXPECT_EQ(pageRefreshes, 5);
    EXPECT_FALSE(downloadRunning);
}

TEST_F(CloudDownload, ManualDownloadTooSoonRecordsTheCheckOnly)
{
    preferences.cloudType = 1;
    preferences.cloudDataMode = 2;
    std::strcpy(dynamicState.clouds2Url, "no address");
    dynamicState.clouds2LastDownload = now - 2 * hour;
    ASSERT_TRUE(runCloudDownload(cloudManual, now));
    // The refused attempt counts as a check, so the next automatic download is timed from now.
    EXPECT_EQ(dynamicState.clouds2LastCheck, now);
    EXPECT_EQ(lastStatus(), "No new data available");
    EXPECT_STREQ(dynamicState.clouds2Url, "no address");
    EXPECT_TRUE(renderRequests.empty());
}

TEST_F(CloudDownload, FailedDownloadResetsTheUrlAndMakesNoMaps)
{
    preferences.cloudType = 0;
    preferences.cloudDataMode = 1;
    writeWorkingMap("World", 64);
    mapListNames = {"World"};
    std::strcpy(dynamicState.clouds1Url, "http:/redirected.example/clouds1.dat");  // no "//": fails at once
    // A value other than 0 lets the test tell a download time that was left alone from one that
    // was cleared.
    dynamicState.clouds1LastDownload = 5;
    ASSERT_TRUE(runCloudDownload(cloudScheduled, now));
    EXPECT_STREQ(dynamicState.clouds1Url, builtInClouds1Url());
    EXPECT_EQ(dynamicState.clouds1LastCheck, now);
    EXPECT_EQ(dynamicState.clouds1LastDownload, 5);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // reason behind it open. The whole text is printed if the test fails.
    EXPECT_EQ(lastStatus().rfind("Download failed - ", 0), 0u) << lastStatus();
    EXPECT_FALSE(fileExists(dataFile("Clouds1-64.map").c_str()));
    EXPECT_TRUE(renderRequests.empty());
}

TEST_F(CloudDownload, SecondStartWhileRunningGetsSixty)
{
    // Without internet mode the run needs no server and goes straight on to its last step, where
    // the hook holds it.
    preferences.cloudDataMode = 0;
    preferences.lowThreadPriority = 0;
    // Must be set before the start, or the first run could be over before the second start is
    // tried.
    holdRunAtEnd = true;
    ASSERT_EQ(startCloudDownload(cloudScheduled), 0);
    int32_t second = startCloudDownload(cloudScheduled);
    // The run is released before the second result is checked. The loop then waits up to 100 * 50
    // ms = 5 seconds for the thread to finish, so that it does not run on into the next test.
    holdRunAtEnd = false;
    for (int k = 0; k < 100 && downloadRunning; k++)
        sleepMilliseconds(50);
    EXPECT_FALSE(downloadRunning);
    EXPECT_EQ(second, cloudDownloadAlreadyRunning);
    // The left side is evaluated first, so the flag is read after this direct run has returned: a
    // successful run must leave it cleared.
    EXPECT_FALSE(runCloudDownload(cloudScheduled, now) && downloadRunning);
}

TEST_F(CloudDownload, MapWidthsOnceInTheOrderOfTheList)
{
    writeWorkingMap("Big", 64);
    writeWorkingMap("Small", 40);
    writeWorkingMap("Big again", 64);
    // A 32 x 16 map written one byte short, so its size no longer fits its trailer and the width
    // 32 must not appear in the result.
    std::vector<uint8_t> urban = rawMap(2, 32, 16, {});
    writeBytes(programFile("Broken.map"), urban.data(), urban.size() - 1);
    mapListNames = {"Big", "Missing", "Small", "Broken", "Big again"};
    int32_t widths[maxCloudMapWidths];
    // Five names give two widths: "Big" gives 64 and "Small" 40, "Missing" has no file, "Broken"
    // is damaged, and "Big again" repeats 64.
    ASSERT_EQ(collectCloudMapWidths(widths), 2);
    EXPECT_EQ(widths[0], 64);
    EXPECT_EQ(widths[1], 40);
}

// Whole runs against nginx.
class RealCloudServer : public CloudDownload {
protected:
    void SetUp() override
    {
        CloudDownload::SetUp();
        std::map<std::string, std::string> values = loopbackValues();
        // A missing key reads as an empty string here, so it is caught as well. FAIL leaves SetUp
        // at once; googletest then skips the test body but still calls TearDown.
        if (values["nginx"].empty() || values["temp"].empty())
            FAIL() << "nginx is not running: these tests need the ctest fixture LoopbackServers";
        // A random folder name keeps test processes that share the same nginx from overwriting
        // each other's files.
        folderName_ = "clouds-" + std::to_string(std::random_device{}());
        served_ = hostPath(values["temp"]) / "www" / folderName_;
        std::filesystem::create_directories(served_);
        // The test URLs carry no port; the proxy setting is what leads the requests to the port
        // nginx really listens on.
        preferences.proxyMode = 1;
        std::strcpy(preferences.proxyHost, "127.0.0.1");
        preferences.proxyPort = std::stoi(values["nginx"]);
        preferences.cloudDataMode = 1;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test or stop the rest of the clean-up.
        std::filesystem::remove_all(served_, ignored);
        CloudDownload::TearDown();
    }
    std::string url(const char* name) { return "http://127.0.0.1/" + folderName_ + "/" + name; }
    // The same file from the HTTPS server, directly (no proxy).
    std::string secureUrl(const char* name)
    {
        // Building the address also switches the proxy off for the rest of the test; the next
        // SetUp turns it on again.
        preferences.proxyMode = 0;
        return "https://127.0.0.1:" + loopbackValues()["https"] + "/" + folderName_ + "/" + name;
    }
    void serve(const char* name, const std::vector<uint8_t>& bytes)
    {
        writeBytes((served_ / name).string(), bytes.data(), bytes.size());
    }
    std::string folderName_;
    std::filesystem::path served_;
};

TEST_F(RealCloudServer, NewSyntheticDataMakesMapsThenNotModifiedChangesNothing)
{
    std::vector<uint8_t> gif;
    ASSERT_EQ(buildSyntheticCloudData(checkeredDensity(), gif), 0);
    serve("clouds1.dat", gif);
    writeWorkingMap("Big", 64);
    writeWorkingMap("Small", 40);
    writeWorkingMap("Big again", 64);
    mapListNames = {"Big", "Small", "Big again"};
    preferences.cloudType = 0;
    std::strcpy(dynamicState.clouds1Url, url("clouds1.dat").c_str());

    ASSERT_TRUE(runCloudDownload(cloudScheduled, now));
    EXPECT_EQ(readBytes(dataFile("Clouds1.net")), gif);
    EXPECT_EQ(dynamicState.clouds1LastDownload, now);
    EXPECT_EQ(dynamicState.clouds1LastCheck, now);
    EXPECT_EQ(std::string(dynamicState.clouds1Url), url("clouds1.dat"));
    // The server's modification date must have been stored, because the second run relies on it to
    // be told that nothing has changed.
    EXPECT_NE(std::string(dynamicState.clouds1LastModified).find(" GMT"), std::string::npos);
    std::vector<uint8_t> big = readBytes(dataFile("Clouds1-64.map")), small = readBytes(dataFile("Clouds1-40.map"));
    // One byte for each pixel and a 12-byte trailer: 64 * 32 + 12 = 2060 bytes, and 40 * 20 + 12 =
    // 812 for the small map.
    EXPECT_EQ(big.size(), 64u * 32 + 12);
    EXPECT_EQ(small.size(), 40u * 20 + 12);
    EXPECT_TRUE(fileExists(dataFile("Clouds1-0.map").c_str()));
    int32_t transformations = 0;  // times the status line turned to the transformation
    // The same text may be reported many times in a row with different progress, so only an entry
    // whose predecessor has another text counts. One transformation must serve both widths.
    for (size_t k = 0; k < recordedStatus.size(); k++)
        transformations += recordedStatus[k].text == "Transforming cloud data" &&
                           (k == 0 || recordedStatus[k - 1].text != recordedStatus[k].text);
    EXPECT_EQ(transformations, 1);
    EXPECT_EQ(renderRequests, (std::vector<int32_t>{0, 1}));

    renderRequests.clear();
    // Only 100 seconds have passed, too few for a due download, but a forced run asks the server
    // anyway. The check time moves to now + 100 while the download time stays at now.
    ASSERT_TRUE(runCloudDownload(cloudForced, now + 100));
    EXPECT_EQ(lastStatus(), "No new data available");
    EXPECT_EQ(dynamicState.clouds1LastDownload, now);
    EXPECT_EQ(dynamicState.clouds1LastCheck, now + 100);
    EXPECT_EQ(std::string(dynamicState.clouds1Url), url("clouds1.dat"));
    EXPECT_EQ(readBytes(dataFile("Clouds1-64.map")), big);
    EXPECT_EQ(readBytes(dataFile("Clouds1-40.map")), small);
    EXPECT_TRUE(renderRequests.empty());
}

TEST_F(RealCloudServer, NewSatelliteDataMakesMapsAtEveryWidth)
{
    std::vector<uint8_t> photo;
    ASSERT_EQ(buildSatelliteCloudData(checkeredDensity(), 128, 90, photo), 0);
    serve("clouds2.dat", photo);
    writeWorkingMap("World", 64);
    mapListNames = {"World"};
    preferences.cloudType = 1;
    std::strcpy(preferences.cloudUserName, "subscriber");
    std::strcpy(preferences.cloudPassword, "secret");
    std::strcpy(dynamicState.clouds2Url, url("clouds2.dat").c_str());
    dynamicState.clouds2LastDownload = now - hour;  // forced: no due test

    ASSERT_TRUE(runCloudDownload(cloudForced, now));
    EXPECT_EQ(readBytes(dataFile("Clouds2.net")), photo);
    EXPECT_EQ(dynamicState.clouds2LastDownload, now);
    std::vector<uint8_t> map = readBytes(dataFile("Clouds2-64.map"));
    ASSERT_EQ(map.size(), 64u * 32 + 12);
    EXPECT_GT(map[4 * 64 + 12], 200);  // overcast square
    EXPECT_LT(map[4 * 64 + 4], 50);    // clear square
    // The preview is made although no working map has this width: 300 * 150 + 12 = 45012 bytes.
    EXPECT_EQ(readBytes(dataFile("Clouds2-300.map")).size(), 45012u);
    EXPECT_EQ(renderRequests, (std::vector<int32_t>{0, 1}));
}

TEST_F(RealCloudServer, FailedDownloadFromARedirectedUrlGoesBackToTheBuiltInOne)
{
    preferences.cloudType = 0;
    // This file is never served, so the failure comes from the server's answer and not from an
    // address that cannot be used.
    std::strcpy(dynamicState.clouds1Url, url("gone.dat").c_str());
    ASSERT_TRUE(runCloudDownload(cloudScheduled, now));
    EXPECT_STREQ(dynamicState.clouds1Url, builtInClouds1Url());
    EXPECT_EQ(dynamicState.clouds1LastCheck, now);
    EXPECT_EQ(dynamicState.clouds1LastDownload, 0);
    EXPECT_FALSE(fileExists(dataFile("Clouds1.net").c_str()));
}

// A 64 x 32 cloud image: a white band, a grey square, clear sky elsewhere.
std::vector<uint8_t> cloudShapes()
{
    std::vector<uint8_t> grey(64 * 32, 0);
    for (int32_t y = 0; y < 32; y++)
        for (int32_t x = 0; x < 64; x++) {
            // The band covers rows 8 to 15 and columns 16 to 47; the grey square below lies at the
            // left edge, in rows 20 to 27 and columns 0 to 7.
            if (y >= 8 && y < 16 && x >= 16 && x < 48)
                grey[y * 64 + x] = 255;
            if (y >= 20 && y < 28 && x < 8)
                grey[y * 64 + x] = 128;
        }
    return grey;
}

TEST_F(RealCloudServer, PlainCloudImagesOverHttpsBecomeTheCloudMaps)
{
    ASSERT_TRUE(trustTestCa());
    std::vector<uint8_t> grey = cloudShapes(), colour;
    // Three equal channels for each pixel, so turning the colour image back into grey must give
    // the same levels, which is why its tolerance is 0.
    for (uint8_t g : grey)
        colour.insert(colour.end(), {g, g, g});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t tolerance;  // JPEG is lossy at the edges of the shapes
    } cases[] = {{"clouds.png", {}, 0}, {"colour.png", {}, 0}, {"clouds.jpg", {}, 40}};
    ASSERT_EQ(encodePngGrey(grey.data(), 64, 32, 64, cases[0].bytes), 0);
    ASSERT_EQ(encodePngColor(colour.data(), 64, 32, 64 * 3, cases[1].bytes), 0);
    ASSERT_EQ(encodeJpegGrey(grey.data(), 64, 32, 64, 95, cases[2].bytes), 0);
    writeWorkingMap("World", 64);
    writeWorkingMap("Small", 32);
    mapListNames = {"World", "Small"};
    preferences.cloudType = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.name, c.bytes);
        std::strcpy(dynamicState.clouds2Url, secureUrl(c.name).c_str());
        dynamicState.clouds2LastModified[0] = '\0';  // the files are served within the same second
        renderRequests.clear();
        ASSERT_TRUE(runCloudDownload(cloudForced, now));
        EXPECT_EQ(readBytes(dataFile("Clouds2.net")), c.bytes);
        EXPECT_EQ(dynamicState.clouds2LastDownload, now);
        std::vector<uint8_t> map = readBytes(dataFile("Clouds2-64.map"));
        ASSERT_EQ(map.size(), 64u * 32 + 12);
        int32_t worst = 0;
        // Image and map are both 64 x 32, so they are compared pixel by pixel without resampling.
        // The loop ends at the image's 2048 pixels and leaves out the map's trailer.
        for (size_t k = 0; k < grey.size(); k++)
            worst = std::max(worst, std::abs(map[k] - grey[k]));
        EXPECT_LE(worst, c.tolerance);
        std::vector<uint8_t> small = readBytes(dataFile("Clouds2-32.map"));
        ASSERT_EQ(small.size(), 32u * 16 + 12);
        // At half size, row 5 and column 16 correspond to row 10 and column 32 of the image, well
        // inside the band. Row 2 and column 2 correspond to row 4 and column 4, above it.
        EXPECT_GT(small[5 * 32 + 16], 200);  // inside the band
        EXPECT_LT(small[2 * 32 + 2], 40);    // clear sky
        EXPECT_EQ(renderRequests, (std::vector<int32_t>{0, 1}));
    }
}

TEST_F(RealCloudServer, AnImageOfTheWrongShapeOrBytesThatAreNoCloudDataAreAFailedDownload)
{
    std::vector<uint8_t> square, noise(5000);
    // A valid PNG that decodes without trouble but is as high as it is wide, where cloud data
    // needs twice the width. The noise fails earlier, as it is no image at all.
    std::vector<uint8_t> grey(32 * 32, 200);
    ASSERT_EQ(encodePngGrey(grey.data(), 32, 32, 32, square), 0);
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>(random());
    // A complete map filled with 77 stands for the result of an earlier download. It is written
    // again for each case and must survive byte for byte.
    std::vector<uint8_t> previousMap = rawMap(3, 64, 32, std::vector<uint8_t>(64 * 32, 77));
    writeWorkingMap("World", 64);
    mapListNames = {"World"};
    preferences.cloudType = 1;
    for (auto [name, bytes] : {std::pair{"clouds2.dat", noise}, std::pair{"square.png", square}}) {
        SCOPED_TRACE(name);
        writeBytes(dataFile("Clouds2-64.map"), previousMap.data(), previousMap.size());
        serve(name, bytes);
        std::string given = url(name);
        std::strcpy(dynamicState.clouds2Url, given.c_str());
        renderRequests.clear();
        ASSERT_TRUE(runCloudDownload(cloudForced, now));
        EXPECT_EQ(lastStatus(),
                  std::string(notCloudDataText) + "; the built-in URL is used again in place of " + given);
        EXPECT_EQ(dynamicState.clouds2LastDownload, 0);
        // With no date stored, a later request cannot be answered as "not modified" on the
        // strength of data that was rejected.
        EXPECT_STREQ(dynamicState.clouds2LastModified, "");
        EXPECT_STREQ(dynamicState.clouds2Url, builtInClouds2Url());
        EXPECT_FALSE(fileExists(dataFile("Clouds2.net").c_str()));
        EXPECT_FALSE(fileExists(dataFile("Clouds2.new").c_str()));
        EXPECT_EQ(readBytes(dataFile("Clouds2-64.map")), previousMap);
        EXPECT_TRUE(renderRequests.empty());
        // The record holds the outcome on its first line and the address that was given up on its
        // second, so the replaced URL can still be found after the reset.
        std::ifstream record(dataFile(cloudTryFileName));
        std::string outcome, replaced;
        std::getline(record, outcome);
        std::getline(record, replaced);
        EXPECT_EQ(outcome, notCloudDataText);
        EXPECT_EQ(replaced, given);
    }
}

}  // namespace
