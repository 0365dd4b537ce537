// The wallpaper daemon as a process of its own, on a private session bus with
// gsettings and dconf (ctest runs this suite under dbus-run-session): with a
// fixed clock and a short tick it renders twice, GNOME's wallpaper key moves
// to each picture, a download from a port where nothing listens keeps the old
// cloud map, SIGTERM ends it, and a fresh data folder gets its cloud maps
// from the installed cloud data before the first picture.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "linux/cli/arguments.h"
#include "linux/desktop/desktop_wallpaper.h"
#include "linux/desktop/spawn.h"
#include "platform/sockets.h"
#include "settings/view_settings.h"
#include "tests/linux/cli/command_run.h"
#include "tests/clouds/cloud_test_support.h"
#include "tools/common/cloud_publishing.h"

namespace {

// A child process whose standard output goes to a file; ended (SIGTERM,
// then SIGKILL) if the test has not waited for it.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile)
    {
        pid_ = fork();
        if (pid_ == 0) {
            int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }
    ~ChildProcess()
    {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGTERM);
            if (!waitForEnd(5000)) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
    }
    void signal(int number) { kill(pid_, number); }
    // Polls for the end up to the bound; true when it ended.
    bool waitForEnd(int milliseconds)
    {
        for (int waited = 0; waited <= milliseconds && !ended_; waited += 10) {
            ended_ = waitpid(pid_, &status_, WNOHANG) == pid_;
            if (!ended_)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ended_;
    }
    int status() const { return status_; }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

std::string fileText(const std::string& path)
{
    std::vector<uint8_t> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

int countOf(const std::string& text, const std::string& word)
{
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        count++;
    return count;
}

// Polls a file until it holds the text (bounded, generous for a loaded machine).
bool waitForText(const std::string& path, const std::string& text, int times = 1)
{
    for (int k = 0; k < 3000; k++) {
        if (countOf(fileText(path), text) >= times)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A loopback port that nothing listens on.
uint16_t closedPort()
{
    uint16_t port = 0;
    socketLibraryStart();
    SocketHandle probe = socketListenLoopback(0, &port);
    socketClose(probe);
    return port;
}

class SessionBusDaemon : public CloudFolders {
protected:
    void SetUp() override
    {
        if (!std::getenv("LUMATERRA_PRIVATE_SESSION_BUS"))
            GTEST_SKIP() << "runs under dbus-run-session (ctest SessionBusDesktop)";
        CloudFolders::SetUp();
        resetViewCopies();
    }
    void TearDown() override
    {
        resetViewCopies();
        CloudFolders::TearDown();
    }
    CommandRun run(CommandEntry command, std::vector<std::string> args)
    {
        args.insert(args.end(), {"--program-folder", program.root(), "--data-folder", data.root()});
        return runCommand(command, std::move(args));
    }
};

TEST_F(SessionBusDaemon, RendersOnScheduleSetsEachPictureKeepsOldCloudsAndEndsOnSigterm)
{
    // A grey 36 x 18 working map and an old cloud map of its width.
    std::vector<uint8_t> world = rawMap(1, 36, 18, std::vector<uint8_t>(36 * 18 * 3, 128));
    std::vector<uint8_t> oldClouds = rawMap(3, 36, 18, std::vector<uint8_t>(36 * 18, 200));
    writeBytes(programFile("Grey.map"), world.data(), world.size());
    writeBytes(dataFile("Clouds2-36.map"), oldClouds.data(), oldClouds.size());
    uint16_t port = closedPort();
    std::string cloudUrl = "http://127.0.0.1:" + std::to_string(port) + "/Download/clouds2.dat";
    ASSERT_EQ(run(runSettingsCommand, {"--set", "mapName=Grey", "--set", "updateMinutes=1"}).status, exitSuccess);
    CommandRun prefs = run(runPrefsCommand, {"--set", "cloudDataMode=1", "--set", "clouds2Url=" + cloudUrl});
    ASSERT_EQ(prefs.status, exitSuccess) << prefs.err;

    // gsettings reports every change of the key; a first change of our own
    // shows that it listens before the daemon starts.
    std::string changes = dataFile("changes.txt");
    ChildProcess monitor({"gsettings", "monitor", "org.gnome.desktop.background", "picture-uri"}, changes);
    for (int k = 0; k < 200 && countOf(fileText(changes), "ready") == 0; k++) {
        runProgram({"gsettings", "set", "org.gnome.desktop.background", "picture-uri", "'file:///ready" +
                                                                                            std::to_string(k) + "'"});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GT(countOf(fileText(changes), "ready"), 0) << "gsettings monitor shows no change";

    // Two ticks 61 seconds apart on the daemon's clock: both are due.
    std::string log = dataFile("daemon.log");
    ChildProcess daemon({LUMATERRA_PROGRAM, "daemon", "--desktop", "gnome", "--size", "64x32", "--tick", "50",
                         "--clock", "2026-06-21T12:00:00Z,61", "--program-folder", program.root(), "--data-folder",
                         data.root()},
                        log);
    ASSERT_TRUE(waitForText(log, " wallpaper: ", 2)) << fileText(log);
    daemon.signal(SIGTERM);
    auto signalled = std::chrono::steady_clock::now();
    ASSERT_TRUE(daemon.waitForEnd(10000)) << "the daemon did not end after SIGTERM";
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - signalled);
    EXPECT_TRUE(WIFEXITED(daemon.status()) && WEXITSTATUS(daemon.status()) == 0) << daemon.status();
    std::string text = fileText(log);
    EXPECT_NE(text.find(" stopped\n"), std::string::npos) << text;
    RecordProperty("sigtermToEndMilliseconds", static_cast<int>(took.count()));

    // The pictures of the two moments, set in turn.
    std::string first = data.root() + "/Lumaterra-1782043200.png", second = data.root() + "/Lumaterra-1782043261.png";
    EXPECT_NE(text.find("2026-06-21T12:00:00Z wallpaper: " + first + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2026-06-21T12:01:01Z wallpaper: " + second + "\n"), std::string::npos) << text;
    EXPECT_TRUE(waitForText(changes, fileUri(second))) << fileText(changes);
    std::string seen = fileText(changes);
    size_t firstAt = seen.find(fileUri(first) + "'"), secondAt = seen.find(fileUri(second) + "'");
    EXPECT_TRUE(firstAt != std::string::npos && firstAt < secondAt) << seen;
    EXPECT_FALSE(fileExists(first.c_str()));  // the earlier picture goes once the next is set
    EXPECT_TRUE(fileExists(second.c_str()));

    // The failed download names where it went and leaves the clouds as they were.
    EXPECT_NE(text.find("clouds: Download failed - Can't connect to server (127.0.0.1:" + std::to_string(port) +
                        ": connection refused)"),
              std::string::npos)
        << text;
    EXPECT_EQ(readBytes(dataFile("Clouds2-36.map")), oldClouds);
    EXPECT_FALSE(fileExists(dataFile("Clouds2.net").c_str()));
    // No installed cloud data to make the missing cloud map 1 from: said once, and the daemon goes on.
    EXPECT_EQ(countOf(text, "clouds: the missing cloud maps could not be made (error 15)"), 1) << text;
}

TEST_F(SessionBusDaemon, FreshDataFolderGetsItsCloudMapsBeforeTheFirstPicture)
{
    std::vector<uint8_t> world = rawMap(1, 36, 18, std::vector<uint8_t>(36 * 18 * 3, 128));
    writeBytes(programFile("Grey.map"), world.data(), world.size());
    EquirectImage density;
    density.width = 64;
    density.height = 32;
    density.bytesPerPixel = 1;
    density.pixels.assign(64 * 32, 255);  // overcast
    std::vector<uint8_t> gif, photo;
    ASSERT_EQ(buildSyntheticCloudData(density, gif), 0);
    ASSERT_EQ(buildSatelliteCloudData(density, 64, 90, photo), 0);
    writeBytes(programFile("Clouds1.int"), gif.data(), gif.size());
    writeBytes(programFile("Clouds2.int"), photo.data(), photo.size());
    ASSERT_EQ(run(runSettingsCommand, {"--set", "mapName=Grey"}).status, exitSuccess);
    ASSERT_EQ(run(runPrefsCommand, {"--set", "cloudDataMode=2"}).status, exitSuccess);  // no downloads

    std::string log = dataFile("daemon.log");
    ChildProcess daemon({LUMATERRA_PROGRAM, "daemon", "--desktop", "gnome", "--size", "64x32", "--tick", "50",
                         "--clock", "2026-06-21T12:00:00Z,61", "--program-folder", program.root(), "--data-folder",
                         data.root()},
                        log);
    ASSERT_TRUE(waitForText(log, " wallpaper: ")) << fileText(log);
    daemon.signal(SIGTERM);
    ASSERT_TRUE(daemon.waitForEnd(10000));
    for (const char* name : {"Clouds1-36.map", "Clouds2-36.map"})
        EXPECT_EQ(readBytes(dataFile(name)).size(), 36u * 18 + 12) << name;
    std::string text = fileText(log);
    size_t made = text.find("clouds: Generating cloud map 2"), picture = text.find(" wallpaper: ");
    EXPECT_TRUE(made != std::string::npos && made < picture) << text;
    EXPECT_EQ(text.find("could not be made"), std::string::npos) << text;
}

}  // namespace
