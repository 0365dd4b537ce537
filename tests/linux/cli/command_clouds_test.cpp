// "lumaterra prefs" and "lumaterra clouds": fields shown and changed by name
// with passwords never printed or written in the clear, and the cloud maps
// made for the working maps that have none.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "linux/cli/arguments.h"
#include "platform/sockets.h"
#include "tests/linux/cli/command_run.h"
#include "render/random_table.h"
#include "tests/clouds/cloud_test_support.h"
#include "tools/common/cloud_publishing.h"

namespace {

class CloudCommands : public CloudFolders {
protected:
    CommandRun run(int (*command)(int, char**, FILE*, FILE*), std::vector<std::string> args)
    {
        args.insert(args.end(), {"--program-folder", program.root(), "--data-folder", data.root()});
        return runCommand(command, std::move(args));
    }
    std::string fileText(const std::string& path)
    {
        std::vector<uint8_t> bytes = readBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(CloudCommands, PrefsChangesFieldsOfBothRecordsAndHidesPasswords)
{
    CommandRun set = run(runPrefsCommand, {"--set", "cloudDataMode=1", "--set", "cloudPassword=hunter2",
                                           "--set", "clouds1Url=http://127.0.0.1/Download/clouds1.dat",
                                           "--set", "clouds2LastCheck=1700000000"});
    ASSERT_EQ(set.status, exitSuccess) << set.err;
    EXPECT_NE(set.out.find("\ncloudDataMode=1\n"), std::string::npos);
    EXPECT_NE(set.out.find("\ncloudPassword=(set)\n"), std::string::npos);
    EXPECT_NE(set.out.find("\nproxyPassword=(empty)\n"), std::string::npos);
    EXPECT_NE(set.out.find("\nclouds1Url=http://127.0.0.1/Download/clouds1.dat\n"), std::string::npos);
    EXPECT_EQ((set.out + set.err).find("hunter2"), std::string::npos);
    EXPECT_EQ(fileText(dataFile("Preferences.dcf")).find("hunter2"), std::string::npos);

    preferences = preferenceDefaults();
    dynamicState = dynamicStateDefaults();
    CommandRun shown = run(runPrefsCommand, {});
    EXPECT_EQ(shown.status, exitSuccess);
    EXPECT_NE(shown.out.find("\ncloudDataMode=1\n"), std::string::npos);
    EXPECT_NE(shown.out.find("\nclouds2LastCheck=1700000000\n"), std::string::npos);
    EXPECT_EQ(shown.out.find("hunter2"), std::string::npos);

    CommandRun unknown = run(runPrefsCommand, {"--set", "cloudColour=1"});
    EXPECT_EQ(unknown.status, exitBadArguments);
    CommandRun tooLong = run(runPrefsCommand, {"--set", "cloudPassword=" + std::string(80, 'p')});
    EXPECT_EQ(tooLong.status, exitBadArguments);
    EXPECT_EQ(tooLong.err.find("ppp"), std::string::npos) << tooLong.err;
}

TEST_F(CloudCommands, GenerateMakesTheMissingCloudMapsOrAllOfThem)
{
    initRandomTable();
    EquirectImage density;
    density.width = 64;
    density.height = 32;
    density.bytesPerPixel = 1;
    for (int32_t k = 0; k < 64 * 32; k++)
        density.pixels.push_back(static_cast<uint8_t>(k % 64 < 32 ? 255 : 0));
    std::vector<uint8_t> gif, photo;
    ASSERT_EQ(buildSyntheticCloudData(density, gif), 0);
    ASSERT_EQ(buildSatelliteCloudData(density, 64, 90, photo), 0);
    writeBytes(programFile("Clouds1.int"), gif.data(), gif.size());
    writeBytes(programFile("Clouds2.int"), photo.data(), photo.size());
    std::vector<uint8_t> world = rawMap(1, 60, 30, {}), lights = rawMap(2, 40, 20, {});
    writeBytes(programFile("World.map"), world.data(), world.size());
    writeBytes(programFile("Urban-40.map"), lights.data(), lights.size());

    CommandRun first = run(runCloudsCommand, {"generate"});
    ASSERT_EQ(first.status, exitSuccess) << first.err;
    std::vector<uint8_t> map1 = readBytes(dataFile("Clouds1-60.map")), map2 = readBytes(dataFile("Clouds2-60.map"));
    EXPECT_EQ(map1.size(), 60u * 30 + 12);
    EXPECT_EQ(map2.size(), 60u * 30 + 12);
    EXPECT_FALSE(fileExists(dataFile("Clouds1-40.map").c_str()));  // city lights need no clouds

    recordedStatus.clear();
    EXPECT_EQ(run(runCloudsCommand, {"generate"}).status, exitSuccess);
    EXPECT_FALSE(statusShown("Update complete"));
    EXPECT_EQ(readBytes(dataFile("Clouds1-60.map")), map1);

    writeBytes(dataFile("Clouds2-60.map"), "old", 3);
    EXPECT_EQ(run(runCloudsCommand, {"generate", "--force"}).status, exitSuccess);
    EXPECT_EQ(readBytes(dataFile("Clouds2-60.map")), map2);

    deleteFile(programFile("Clouds2.int").c_str());
    deleteFile(dataFile("Clouds2-60.map").c_str());
    CommandRun failed = run(runCloudsCommand, {"generate"});
    EXPECT_EQ(failed.status, exitFailure);
    EXPECT_NE(failed.err.find("Error code: 12"), std::string::npos) << failed.err;
}

TEST_F(CloudCommands, CloudsArgumentsAreChecked)
{
    const std::vector<std::string> bad[] = {
        {}, {"fetch"}, {"generate", "--manual"}, {"test-connection", "--force"}, {"download", "--manual", "--force"},
        {"generate", "download"},
    };
    for (const std::vector<std::string>& args : bad)
        EXPECT_EQ(run(runCloudsCommand, args).status, exitBadArguments) << (args.empty() ? "" : args[0]);
}

TEST_F(CloudCommands, DownloadInNoInternetModeSaysSoAndTransfersNothing)
{
    CommandRun r = run(runCloudsCommand, {"download", "--force"});
    EXPECT_EQ(r.status, exitSuccess);
    EXPECT_NE(r.err.find("cloudDataMode is 0"), std::string::npos) << r.err;
    EXPECT_FALSE(fileExists(dataFile("Clouds2.net").c_str()));
    EXPECT_EQ(dynamicState.clouds2LastCheck, 0);
}

// A port of 127.0.0.1 where nothing listens.
uint16_t closedPort()
{
    socketLibraryStart();
    uint16_t port = 0;
    SocketHandle s = socketListenLoopback(0, &port);
    socketClose(s);
    return port;
}

TEST_F(CloudCommands, AFailedDownloadIsOneMessageNamingTheHostAndCauseAndStatusShowsIt)
{
    std::string port = std::to_string(closedPort());
    std::string given = "http://127.0.0.1:" + port + "/clouds.jpg";
    CommandRun set = run(runPrefsCommand, {"--set", "cloudDataMode=1", "--set", "cloudType=1", "--set",
                                           "clouds2Url=" + given});
    ASSERT_EQ(set.status, exitSuccess) << set.err;
    CommandRun download = run(runCloudsCommand, {"download", "--force"});
    EXPECT_EQ(download.status, exitFailure);
    EXPECT_EQ(download.out, "");
    std::string failure = "Download failed - Can't connect to server (127.0.0.1:" + port + ": connection refused)";
    std::vector<std::string> failures;
    for (const RecordedStatus& r : recordedStatus)
        if (r.text.rfind("Download failed", 0) == 0)
            failures.push_back(r.text);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], failure + "; the built-in URL is used again in place of " + given);

    CommandRun status = run(runCloudsCommand, {"status"});
    EXPECT_EQ(status.status, exitSuccess);
    for (const std::string& line :
         {"Source: " + std::string(builtInClouds2Url()), std::string("Credit: Contains modified EUMETSAT data"),
          std::string("Last download: never"), "Last try: " + failure, "The built-in URL replaced: " + given,
          std::string("Next check: 20")})
        EXPECT_NE(status.out.find(line), std::string::npos) << line << "\n" << status.out;
}

TEST_F(CloudCommands, TheHelpTellsWhereTheLiveCloudsComeFrom)
{
    CommandRun help = run(runCloudsCommand, {"--help"});
    EXPECT_NE(help.out.find(builtInClouds2Url()), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Contains modified EUMETSAT data"), std::string::npos);
}

}  // namespace
