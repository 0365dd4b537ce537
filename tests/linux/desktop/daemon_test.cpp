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
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "linux/cli/arguments.h"
#include "linux/desktop/desktop_wallpaper.h"
#include "linux/desktop/spawn.h"
#include "platform/file_ops.h"
#include "platform/sockets.h"
#include "settings/view_settings.h"
#include "tests/clouds/cloud_test_support.h"
#include "tests/linux/cli/command_run.h"
#include "tests/test_folder.h"
#include "tools/common/cloud_publishing.h"

namespace {

// A child process whose standard output goes to a file; ended (SIGTERM,
// then SIGKILL) if the test has not waited for it.
class ChildProcess {
public:
    // The parent returns straight after the fork, so the child may not have opened its output file
    // or started the program yet; the tests therefore poll for text. If the program cannot be
    // started, the child ends with status 127.
    ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile)
    {
        pid_ = fork();
        if (pid_ == 0) {
            int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Both streams share one open file and its offset, so errors and normal output follow
            // each other in the log instead of overwriting one another.
            dup2(fd, 1);
            dup2(fd, 2);
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            // execvp finds the end of the arguments by this null pointer.
            args.push_back(nullptr);
            execvp(args[0], args.data());
            // _exit skips the exit handlers and the buffered output that the child inherited from
            // the test program.
            _exit(127);
        }
    }
    ~ChildProcess()
    {
        // Once the child has been waited for, its number may belong to another process, so no
        // signal is sent after that.
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGTERM);
            if (!waitForEnd(5000)) {
                kill(pid_, SIGKILL);
                // SIGKILL cannot be caught, so this wait without a bound comes to an end, and it
                // leaves no zombie behind.
                waitpid(pid_, nullptr, 0);
            }
        }
    }
    // Call it before waitForEnd has returned true: until then the number still belongs to the
    // child.
    void signal(int number) { kill(pid_, number); }
    // Polls for the end up to the bound; true when it ended.
    bool waitForEnd(int milliseconds)
    {
        // The bound counts the 10 ms sleeps, not the time on a clock. With 0 the loop asks exactly
        // once, which is how a test sees that the daemon is still running.
        for (int waited = 0; waited <= milliseconds && !ended_; waited += 10) {
            // With WNOHANG waitpid returns 0 while the child runs, and its number once it has
            // ended. That success also takes the status away from the system, so ended_ keeps a
            // later call from asking again.
            ended_ = waitpid(pid_, &status_, WNOHANG) == pid_;
            if (!ended_)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ended_;
    }
    // The raw status of waitpid, to be read with WIFEXITED and WEXITSTATUS; it means something
    // once waitForEnd has returned true.
    int status() const { return status_; }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

// Reads the file anew at each call, so a caller that polls sees what another process has added
// since.
std::string fileText(const std::string& path)
{
    std::vector<uint8_t> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The search goes on one character after the last hit, so overlapping hits count too: "aa" is
// found twice in "aaa".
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
    // 3000 rounds of 20 ms make at least a minute before it gives up.
    for (int k = 0; k < 3000; k++) {
        // More hits than asked for also count, because the daemon may write further lines between
        // two polls.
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
    // Port 0 lets the system pick a free port and report it. Closing the listener at once leaves a
    // number at which a connection is refused.
    SocketHandle probe = socketListenLoopback(0, &port);
    socketClose(probe);
    return port;
}

// Fixture for the tests that change the desktop's wallpaper. It adds two things to the program and
// data folders of its base: the check for a private bus, and run, which points a command at those
// folders.
class SessionBusDaemon : public CloudFolders {
protected:
    void SetUp() override
    {
        // Without a private bus the tests would change the wallpaper keys of the person who runs
        // them; a skip in SetUp keeps the test body from running.
        if (!std::getenv("LUMATERRA_PRIVATE_SESSION_BUS"))
            GTEST_SKIP() << "runs under dbus-run-session (ctest SessionBusDesktop)";
        CloudFolders::SetUp();
        // Commands called through run share this process, so the reset on both sides of a test
        // separates it from its neighbours.
        resetViewCopies();
    }
    void TearDown() override
    {
        resetViewCopies();
        CloudFolders::TearDown();
    }
    // Runs a command inside the test process. The folder options go after the caller's arguments,
    // so a word that has to come first stays first.
    CommandRun run(CommandEntry command, std::vector<std::string> args)
    {
        args.insert(args.end(), {"--program-folder", program.root(), "--data-folder", data.root()});
        return runCommand(command, std::move(args));
    }
};

// Follows one daemon from start to SIGTERM, with its log and a gsettings monitor as the two
// witnesses: the log tells what the daemon says it did, the monitor what the desktop's key really
// became.
TEST_F(SessionBusDaemon, RendersOnScheduleSetsEachPictureKeepsOldCloudsAndEndsOnSigterm)
{
    // A grey 36 x 18 working map and an old cloud map of its width.
    std::vector<uint8_t> world = rawMap(1, 36, 18, std::vector<uint8_t>(36 * 18 * 3, 128));
    // One byte a pixel here, against three in the world map. The bytes are kept to show later that
    // the failed download did not touch the file.
    std::vector<uint8_t> oldClouds = rawMap(3, 36, 18, std::vector<uint8_t>(36 * 18, 200));
    writeBytes(programFile("Grey.map"), world.data(), world.size());
    writeBytes(dataFile("Clouds2-36.map"), oldClouds.data(), oldClouds.size());
    uint16_t port = closedPort();
    std::string cloudUrl = "http://127.0.0.1:" + std::to_string(port) + "/Download/clouds2.dat";
    // An update each minute and a clock that steps 61 seconds make a picture due at both ticks.
    ASSERT_EQ(run(runSettingsCommand, {"--set", "mapName=Grey", "--set", "updateMinutes=1"}).status, exitSuccess);
    CommandRun prefs = run(runPrefsCommand, {"--set", "cloudDataMode=1", "--set", "clouds2Url=" + cloudUrl});
    ASSERT_EQ(prefs.status, exitSuccess) << prefs.err;

    // gsettings reports every change of the key; a first change of our own
    // shows that it listens before the daemon starts.
    std::string changes = dataFile("changes.txt");
    ChildProcess monitor({"gsettings", "monitor", "org.gnome.desktop.background", "picture-uri"}, changes);
    for (int k = 0; k < 200 && countOf(fileText(changes), "ready") == 0; k++) {
        // The number makes each value a new one, since setting a key to the value it already has
        // is no change to report. The loop repeats because the monitor may not be listening yet at
        // the first tries.
        runProgram({"gsettings", "set", "org.gnome.desktop.background", "picture-uri",
                    "'file:///ready" + std::to_string(k) + "'"});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GT(countOf(fileText(changes), "ready"), 0) << "gsettings monitor shows no change";

    // Two ticks 61 seconds apart on the daemon's clock: both are due.
    std::string log = dataFile("daemon.log");
    ChildProcess daemon({LUMATERRA_PROGRAM, "daemon", "--desktop", "gnome", "--size", "64x32", "--tick", "50",
                         "--clock", "2026-06-21T12:00:00Z,61", "--program-folder", program.root(), "--data-folder",
                         data.root()},
                        log);
    // Both pictures must be in the log before the signal is sent, or the daemon could end after
    // the first.
    ASSERT_TRUE(waitForText(log, " wallpaper: ", 2)) << fileText(log);
    daemon.signal(SIGTERM);
    auto signalled = std::chrono::steady_clock::now();
    ASSERT_TRUE(daemon.waitForEnd(10000)) << "the daemon did not end after SIGTERM";
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - signalled);
    // A normal exit with 0 shows that the daemon handled SIGTERM itself; a process killed by the
    // signal would fail WIFEXITED.
    EXPECT_TRUE(WIFEXITED(daemon.status()) && WEXITSTATUS(daemon.status()) == 0) << daemon.status();
    std::string text = fileText(log);
    EXPECT_NE(text.find(" stopped\n"), std::string::npos) << text;
    // The time is recorded for the test report; the one limit on it is the ten seconds waited
    // above.
    RecordProperty("sigtermToEndMilliseconds", static_cast<int>(took.count()));

    // The pictures of the two moments, set in turn.
    std::string first = data.root() + "/Lumaterra-1782043200.png", second = data.root() + "/Lumaterra-1782043261.png";
    EXPECT_NE(text.find("2026-06-21T12:00:00Z wallpaper: " + first + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2026-06-21T12:01:01Z wallpaper: " + second + "\n"), std::string::npos) << text;
    // The monitor is a process of its own and may lag behind the daemon's log, so its output is
    // waited for before it is read.
    EXPECT_TRUE(waitForText(changes, fileUri(second))) << fileText(changes);
    std::string seen = fileText(changes);
    // The closing quote that gsettings prints ends the match, so the whole name has to agree.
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
    // The failed download must not leave a file of its own behind either.
    EXPECT_FALSE(fileExists(dataFile("Clouds2.net").c_str()));
    // No installed cloud data to make the missing cloud map 1 from: said once, and the daemon goes on.
    EXPECT_EQ(countOf(text, "clouds: the missing cloud maps could not be made (error 15)"), 1) << text;
}

// The counterpart of the failure above: with installed cloud data in the program folder, both
// cloud maps must exist before the first picture is logged.
TEST_F(SessionBusDaemon, FreshDataFolderGetsItsCloudMapsBeforeTheFirstPicture)
{
    std::vector<uint8_t> world = rawMap(1, 36, 18, std::vector<uint8_t>(36 * 18 * 3, 128));
    writeBytes(programFile("Grey.map"), world.data(), world.size());
    // One density image, 64x32 with one byte a pixel, is the source of both installed cloud files.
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
    // Both positions come from one reading of the log, so the smaller one was written first.
    size_t made = text.find("clouds: Generating cloud map 2"), picture = text.find(" wallpaper: ");
    EXPECT_TRUE(made != std::string::npos && made < picture) << text;
    EXPECT_EQ(text.find("could not be made"), std::string::npos) << text;
}

// The red and blue sums of a picture's pixels (ImageMagick reads it).
void colourSums(const std::string& path, long* red, long* blue)
{
    std::string rgb;
    // The picture becomes bare 8-bit red, green and blue bytes on standard output, three to a
    // pixel, with no header to skip.
    runProgram({"convert", path, "-depth", "8", "rgb:-"}, &rgb);
    *red = *blue = 0;
    // The bound k + 2 reads whole pixels only; without output both sums stay 0.
    for (size_t k = 0; k + 2 < rgb.size(); k += 3) {
        *red += static_cast<uint8_t>(rgb[k]);
        *blue += static_cast<uint8_t>(rgb[k + 2]);
    }
}

// The picture paths of the log's "wallpaper: PATH" lines, in order.
std::vector<std::string> picturesOf(const std::string& log)
{
    std::vector<std::string> pictures;
    const std::string mark = " wallpaper: ";
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        // In "2026-06-21T12:00:00Z wallpaper: /d/a.png" the mark is at 20 and 12 long and the
        // newline at 40, so the path has 40 - 20 - 12 = 8 characters. If the last line has no
        // newline yet, the text up to its end is taken.
        size_t end = log.find('\n', at);
        pictures.push_back(log.substr(at + mark.size(), end - at - mark.size()));
    }
    return pictures;
}

// Sets one picture with the bus present and tries a second without it. The first must survive,
// because the desktop still points at it.
TEST_F(SessionBusDaemon, WallpaperWithoutASessionBusFailsAndKeepsThePictureShown)
{
    std::vector<uint8_t> grey = rawMap(1, 36, 18, std::vector<uint8_t>(36 * 18 * 3, 128));
    writeBytes(programFile("Grey.map"), grey.data(), grey.size());
    ASSERT_EQ(run(runSettingsCommand, {"--set", "mapName=Grey"}).status, exitSuccess);
    CommandRun first =
        run(runWallpaperCommand, {"--desktop", "gnome", "--size", "64x32", "--time", "2026-06-21T12:00:00Z"});
    ASSERT_EQ(first.status, exitSuccess) << first.err;
    std::string shown = data.root() + "/Lumaterra-1782043200.png";
    ASSERT_TRUE(fileExists(shown.c_str()));

    // Both names have to go: without the address, a D-Bus client can still find the user's bus in
    // the runtime folder.
    const char* busNames[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
    // The values are copied into strings, since the pointers of getenv need not stay valid once
    // the environment changes. A variable that was not set is not saved, and so is not created
    // afterwards.
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : busNames)
        if (std::getenv(name))
            saved.emplace_back(name, std::getenv(name));
    for (const char* name : busNames)
        unsetenv(name);
    CommandRun second =
        run(runWallpaperCommand, {"--desktop", "gnome", "--size", "64x32", "--time", "2026-06-21T13:00:00Z"});
    // The environment is put back before the checks, so that a failing one cannot leave later
    // tests in this process without a bus.
    for (const auto& [name, value] : saved)
        setenv(name.c_str(), value.c_str(), 1);
    EXPECT_EQ(second.status, exitFailure);
    EXPECT_NE(second.err.find("there is no session bus"), std::string::npos) << second.err;
    EXPECT_TRUE(fileExists(shown.c_str())) << "the picture the desktop shows was deleted";
    // The picture an hour later (1782046800 is 3600 more) never reached the desktop, so it must
    // not stay in the folder.
    EXPECT_FALSE(fileExists((data.root() + "/Lumaterra-1782046800.png").c_str()));
}

// The single wallpaper command has to make the missing cloud maps in the same run, before it
// renders; otherwise it would report that there is no cloud map.
TEST_F(SessionBusDaemon, OneWallpaperMakesTheMissingCloudMapsFirst)
{
    std::vector<uint8_t> world = rawMap(1, 36, 18, std::vector<uint8_t>(36 * 18 * 3, 128));
    writeBytes(programFile("Grey.map"), world.data(), world.size());
    EquirectImage density;
    density.width = 64;
    density.height = 32;
    density.bytesPerPixel = 1;
    density.pixels.assign(64 * 32, 255);
    std::vector<uint8_t> gif, photo;
    ASSERT_EQ(buildSyntheticCloudData(density, gif), 0);
    ASSERT_EQ(buildSatelliteCloudData(density, 64, 90, photo), 0);
    writeBytes(programFile("Clouds1.int"), gif.data(), gif.size());
    writeBytes(programFile("Clouds2.int"), photo.data(), photo.size());
    // Clouds are switched on, so the picture needs a map that does not exist yet.
    ASSERT_EQ(run(runSettingsCommand, {"--set", "mapName=Grey", "--set", "cloudsEnabled=1"}).status, exitSuccess);
    CommandRun r = run(runWallpaperCommand, {"--desktop", "gnome", "--size", "64x32"});
    ASSERT_EQ(r.status, exitSuccess) << r.err;
    for (const char* name : {"Clouds1-36.map", "Clouds2-36.map"})
        EXPECT_EQ(readBytes(dataFile(name)).size(), 36u * 18 + 12) << name;
    EXPECT_EQ(r.err.find("there is no cloud map"), std::string::npos) << "[" << r.err << "]";
}

// Saves a city with one command and looks for its label in the picture that another process makes,
// so the choice can reach the picture only through the files.
TEST_F(SessionBusDaemon, TheWallpaperShowsTheLabelsOfTheSavedCities)
{
    std::vector<uint8_t> grey = rawMap(1, 36, 18, std::vector<uint8_t>(36 * 18 * 3, 128));
    writeBytes(programFile("Grey.map"), grey.data(), grey.size());
    // The third field of the city, 7, is the number that the country line begins with.
    const std::string cities = "12;Paris;7;2.35;48.85\n", countries = "7;France;1;0\n";
    writeBytes(programFile("Cities.txt"), cities.data(), cities.size());
    writeBytes(programFile("Countries.txt"), countries.data(), countries.size());
    writeBytes(programFile("Cities.dat"), "", 0);
    CommandRun saved = run(runSettingsCommand, {"--set", "mapName=Grey", "--set", "projection=1", "--city", "Paris"});
    ASSERT_EQ(saved.status, exitSuccess) << saved.err;
    // A process of its own, as a user runs it: nothing of the settings command is left in memory.
    CommandRun r;
    r.status = runProgram({LUMATERRA_PROGRAM, "wallpaper", "--desktop", "gnome", "--size", "360x180", "--time",
                           "2026-06-21T12:00:00Z", "--program-folder", program.root(), "--data-folder", data.root()},
                          &r.out, &r.err);
    ASSERT_EQ(r.status, exitSuccess) << r.err;
    std::string rgb;
    runProgram({"convert", data.root() + "/Lumaterra-1782043200.png", "-depth", "8", "rgb:-"}, &rgb);
    int arrow = 0;  // pure red: only the label's arrow has it on a grey map
    // Each comparison that holds for all three bytes adds 1. Both sides of the first are char, so
    // it is true even where char is signed; a comparison with 255 would not be.
    for (size_t k = 0; k + 2 < rgb.size(); k += 3)
        arrow += rgb[k] == '\xff' && rgb[k + 1] == 0 && rgb[k + 2] == 0;
    EXPECT_GT(arrow, 5) << "no label on the wallpaper";
}

// Gives the value as gsettings prints it, without the newline but with the single quotes of a
// string, so the expected texts carry those quotes too.
std::string gnomeKey(const char* key)
{
    std::string value;
    runProgram({"gsettings", "get", "org.gnome.desktop.background", key}, &value);
    while (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

// value is in the notation of gsettings: a string needs its own single quotes inside the argument.
void setGnomeKey(const char* key, const std::string& value)
{
    runProgram({"gsettings", "set", "org.gnome.desktop.background", key, value});
}

// The user's picture and its placement are set first, replaced twice and then restored; a second
// restore must find nothing left to do.
TEST_F(SessionBusDaemon, RestoreGivesBackTheWallpaperTheUserHadBefore)
{
    std::vector<uint8_t> grey = rawMap(1, 36, 18, std::vector<uint8_t>(36 * 18 * 3, 128));
    writeBytes(programFile("Grey.map"), grey.data(), grey.size());
    ASSERT_EQ(run(runSettingsCommand, {"--set", "mapName=Grey"}).status, exitSuccess);
    setGnomeKey("picture-uri", "'file:///home/me/holiday.jpg'");
    setGnomeKey("picture-options", "'scaled'");
    // Two pictures in turn: the second replaces one of ours, and the kept one stays the user's.
    for (const char* moment : {"2026-06-21T12:00:00Z", "2026-06-21T13:00:00Z"}) {
        CommandRun r = run(runWallpaperCommand, {"--desktop", "gnome", "--size", "64x32", "--time", moment});
        ASSERT_EQ(r.status, exitSuccess) << r.err;
    }
    // Confirms that the key really moved to our second picture, so that the restore has something
    // to undo.
    EXPECT_EQ(gnomeKey("picture-uri"), "'" + fileUri(data.root() + "/Lumaterra-1782046800.png") + "'");

    CommandRun restored = run(runWallpaperCommand, {"--restore"});
    EXPECT_EQ(restored.status, exitSuccess) << restored.err;
    EXPECT_EQ(restored.out, "restored the wallpaper you had on gnome\n");
    EXPECT_EQ(gnomeKey("picture-uri"), "'file:///home/me/holiday.jpg'");
    EXPECT_EQ(gnomeKey("picture-options"), "'scaled'");
    // Our picture goes as well, now that the desktop no longer shows it.
    EXPECT_FALSE(fileExists((data.root() + "/Lumaterra-1782046800.png").c_str()));

    CommandRun again = run(runWallpaperCommand, {"--restore"});
    EXPECT_EQ(again.status, exitSuccess);
    EXPECT_EQ(again.out.rfind("nothing to restore", 0), 0u) << again.out;
    // The restore without a record leaves the key alone.
    EXPECT_EQ(gnomeKey("picture-uri"), "'file:///home/me/holiday.jpg'");
}

// Unlike gsettings, xfconf-query prints a string without quotes, so the expected values have none.
std::string xfceProperty(const std::string& property)
{
    std::string value;
    runProgram({"xfconf-query", "-c", "xfce4-desktop", "-p", property}, &value);
    while (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

TEST_F(SessionBusDaemon, RestoreGivesBackEveryXfceBackdrop)
{
    std::vector<uint8_t> grey = rawMap(1, 36, 18, std::vector<uint8_t>(36 * 18 * 3, 128));
    writeBytes(programFile("Grey.map"), grey.data(), grey.size());
    ASSERT_EQ(run(runSettingsCommand, {"--set", "mapName=Grey"}).status, exitSuccess);
    // Resets the whole backdrop tree, so that properties of an earlier run do not count as the
    // user's.
    runProgram({"xfconf-query", "-c", "xfce4-desktop", "-p", "/backdrop", "-r", "-R"});
    // Two workspaces with different pictures show that the values are kept one by one; the first
    // also has a style and a space in its path.
    const std::string first = "/backdrop/screen0/monitorVirtual-1/workspace0/";
    const std::string second = "/backdrop/screen0/monitorVirtual-1/workspace1/";
    runProgram({"xfconf-query", "-c", "xfce4-desktop", "-p", first + "last-image", "-n", "-t", "string", "-s",
                "/home/me/a b.jpg"});
    runProgram({"xfconf-query", "-c", "xfce4-desktop", "-p", first + "image-style", "-n", "-t", "int", "-s", "3"});
    runProgram({"xfconf-query", "-c", "xfce4-desktop", "-p", second + "last-image", "-n", "-t", "string", "-s",
                "/home/me/c.png"});
    CommandRun set = run(runWallpaperCommand, {"--desktop", "xfce", "--size", "64x32"});
    ASSERT_EQ(set.status, exitSuccess) << set.err;
    // Without --time the number in the name depends on the clock, so the comparison stops before
    // it.
    EXPECT_EQ(xfceProperty(second + "last-image").rfind(data.root() + "/Lumaterra-", 0), 0u);

    CommandRun restored = run(runWallpaperCommand, {"--restore"});
    EXPECT_EQ(restored.status, exitSuccess) << restored.err;
    EXPECT_EQ(xfceProperty(first + "last-image"), "/home/me/a b.jpg");
    EXPECT_EQ(xfceProperty(first + "image-style"), "3");
    EXPECT_EQ(xfceProperty(second + "last-image"), "/home/me/c.png");
}

// The installed daemon as a user meets it: an autostart entry where there is
// no systemd user session, started at once; --status; --uninstall stops it,
// removes the entry and gives back the wallpaper.
TEST_F(SessionBusDaemon, InstallStatusAndUninstallWithAnAutostartEntry)
{
    std::vector<uint8_t> grey = rawMap(1, 36, 18, std::vector<uint8_t>(36 * 18 * 3, 128));
    writeBytes(programFile("Grey.map"), grey.data(), grey.size());
    // The 30 minutes come back in the text of --status below.
    ASSERT_EQ(run(runSettingsCommand, {"--set", "mapName=Grey", "--set", "updateMinutes=30"}).status, exitSuccess);
    ASSERT_EQ(run(runPrefsCommand, {"--set", "cloudDataMode=2"}).status, exitSuccess);
    setGnomeKey("picture-uri", "'file:///home/me/cat.png'");
    // The configuration folder of the bus's dconf (set by ctest), where the
    // gsettings of the daemon read the same keys as the test's.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    std::string entry = std::string(config) + "/autostart/lumaterra.desktop";
    // An entry from an earlier run would hide an install that writes none.
    std::remove(entry.c_str());
    // Runs the real program, not the entry in this process, and keeps its two outputs apart in r.
    auto daemon = [&](std::vector<std::string> args) {
        std::vector<std::string> argv = {LUMATERRA_PROGRAM, "daemon"};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--program-folder", program.root(), "--data-folder", data.root()});
        CommandRun r;
        r.status = runProgram(argv, &r.out, &r.err);
        return r;
    };
    CommandRun installed = daemon({"--install", "--service", "autostart", "--desktop", "gnome", "--size", "64x32"});
    ASSERT_EQ(installed.status, 0) << installed.err;
    EXPECT_NE(installed.out.find("installed " + entry + "\n"), std::string::npos) << installed.out;
    EXPECT_NE(installed.out.find("started the daemon now (process "), std::string::npos) << installed.out;
    EXPECT_NE(fileText(entry).find(" \"daemon\" \"--program-folder\" "), std::string::npos) << fileText(entry);
    // The started daemon is not a child that the test holds, so its log in the data folder is what
    // shows that it made a picture.
    ASSERT_TRUE(waitForText(data.root() + "/LMDaemon.log", " wallpaper: ")) << fileText(data.root() + "/LMDaemon.log");

    CommandRun status = daemon({"--status"});
    EXPECT_EQ(status.status, 0);
    EXPECT_NE(status.out.find("installed: autostart entry " + entry + "\nrunning: yes (process "), std::string::npos)
        << status.out;
    EXPECT_NE(status.out.find("\nlast picture: " + data.root() + "/Lumaterra-"), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("(every 30 minutes)\n"), std::string::npos) << status.out;
    RecordProperty("daemonStatus", status.out);

    CommandRun removed = daemon({"--uninstall"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    // The two lines are matched as one text, which also fixes their order: the entry is removed,
    // then the daemon is stopped.
    EXPECT_NE(removed.out.find("removed " + entry + "\nstopped the daemon (process "), std::string::npos)
        << removed.out;
    EXPECT_NE(removed.out.find("restored the wallpaper you had on gnome\n"), std::string::npos) << removed.out;
    EXPECT_FALSE(fileExists(entry.c_str()));
    // The key itself is read as well, since the message alone does not prove the restore.
    EXPECT_EQ(gnomeKey("picture-uri"), "'file:///home/me/cat.png'");
    EXPECT_NE(daemon({"--status"}).out.find("installed: no"), std::string::npos);
    EXPECT_NE(daemon({"--status"}).out.find("running: no\n"), std::string::npos);

    // A second uninstall has nothing to remove and still succeeds.
    CommandRun nothing = daemon({"--uninstall"});
    EXPECT_EQ(nothing.status, 0);
    EXPECT_EQ(nothing.out.rfind("no daemon service to remove", 0), 0u) << nothing.out;
}

// Changes the map in the settings while the daemon runs and judges each picture by its colours. At
// the end the settings are read again, to see that the daemon did not save over them.
TEST_F(SessionBusDaemon, FollowsSettingsChangedWhileItRunsAndNeverWritesThemBack)
{
    std::vector<uint8_t> grey = rawMap(1, 36, 18, std::vector<uint8_t>(36 * 18 * 3, 128));
    std::vector<uint8_t> bluePixels;
    for (int k = 0; k < 36 * 18; k++)
        bluePixels.insert(bluePixels.end(), {220, 20, 20});  // blue, green, red
    std::vector<uint8_t> blue = rawMap(1, 36, 18, bluePixels);
    writeBytes(programFile("Grey.map"), grey.data(), grey.size());
    writeBytes(programFile("Blue.map"), blue.data(), blue.size());
    ASSERT_EQ(run(runSettingsCommand, {"--set", "mapName=Grey", "--set", "updateMinutes=60"}).status, exitSuccess);
    ASSERT_EQ(run(runPrefsCommand, {"--set", "cloudDataMode=2"}).status, exitSuccess);
    // The last render as a program run before left it: just now, so that a
    // schedule counting from it would wait an hour.
    std::vector<uint8_t> saved = readBytes(dataFile("Options0.dcf"));
    // The file must be exactly one record before its bytes are copied; one field is then changed
    // and the rest written back as it was.
    ASSERT_EQ(saved.size(), sizeof(ViewSettings));
    ViewSettings record;
    std::memcpy(&record, saved.data(), sizeof record);
    record.lastRenderTime = 1782043200;
    writeBytes(dataFile("Options0.dcf"), &record, sizeof record);

    // One second a tick: no picture falls due by the clock during the test.
    std::string log = dataFile("daemon.log");
    // An update of 60 minutes takes 3600 ticks of 50 ms, three minutes of real time, so the
    // pictures after the first must come from the reloads.
    ChildProcess daemon({LUMATERRA_PROGRAM, "daemon", "--desktop", "gnome", "--size", "64x32", "--tick", "50",
                         "--clock", "2026-06-21T12:00:00Z,1", "--program-folder", program.root(), "--data-folder",
                         data.root()},
                        log);
    ASSERT_TRUE(waitForText(log, " wallpaper: ")) << "no picture at start: " << fileText(log);
    long red, blueSum;
    colourSums(picturesOf(fileText(log))[0], &red, &blueSum);
    // A grey picture has nearly equal sums. The strict comparison also fails when both are 0, so a
    // picture that could not be read does not pass for grey.
    EXPECT_LT(std::labs(red - blueSum), blueSum / 10) << "the first picture is of the grey map";

    // This runs in the test process, so the daemon has to notice the change through the data
    // folder.
    CommandRun changed = run(runSettingsCommand, {"--set", "mapName=Blue"});
    ASSERT_EQ(changed.status, exitSuccess) << changed.err;
    ASSERT_TRUE(waitForText(log, " wallpaper: ", 2)) << fileText(log);
    std::string text = fileText(log);
    EXPECT_NE(text.find(" settings: reloaded (changed by another command)\n"), std::string::npos) << text;
    // Index 1 exists, because the wait above has seen two wallpaper lines.
    colourSums(picturesOf(text)[1], &red, &blueSum);
    // The blue map has 220 of blue to 20 of red, far beyond the factor of 2 asked for here.
    EXPECT_GT(blueSum, red * 2) << "the next picture is of the blue map";

    // SIGHUP reloads too, with a picture at once, and the daemon goes on.
    daemon.signal(SIGHUP);
    ASSERT_TRUE(waitForText(log, " wallpaper: ", 3)) << fileText(log);
    EXPECT_NE(fileText(log).find(" settings: reloaded (SIGHUP)\n"), std::string::npos);
    // A bound of 0 asks once, without waiting, whether SIGHUP ended the daemon.
    EXPECT_FALSE(daemon.waitForEnd(0));

    daemon.signal(SIGTERM);
    ASSERT_TRUE(daemon.waitForEnd(10000));
    CommandRun shown = run(runSettingsCommand, {});
    // Read after the daemon's end, so a save on its way out would show: the map it started with
    // was Grey. The newlines on both sides make the match a whole line.
    EXPECT_NE(shown.out.find("\nmapName=Blue\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\nupdateMinutes=60\n"), std::string::npos) << shown.out;
}

}  // namespace
