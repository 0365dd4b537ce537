// "lumaterra prefs" and "lumaterra clouds": fields shown and changed by name
// with passwords never printed or written in the clear, and the cloud maps
// made for the working maps that have none.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "linux/cli/arguments.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/sockets.h"
#include "render/random_table.h"
#include "tests/clouds/cloud_test_support.h"
#include "tests/linux/cli/command_run.h"
#include "tests/test_folder.h"
#include "tools/common/cloud_publishing.h"

namespace {

// Runs the prefs and clouds commands in-process on temporary program and data folders, then checks
// their output, the files they leave and the global records they load. The fixture's run method
// adds both folders to the arguments, so successive runs in a test share the same files and the
// same globals. Tests that must prove something was saved therefore put the globals back to
// defaults between runs. RealKeyring extends the fixture with a private session bus and keyring
// for the password test, while ScopedEnvironment undoes the environment changes that this and the
// refusal test need.
class CloudCommands : public CloudFolders {
protected:
    CommandRun run(int (*command)(int, char**, FILE*, FILE*), std::vector<std::string> args)
    {
        // The folder options go last, so an action such as "generate" stays the first argument.
        args.insert(args.end(), {"--program-folder", program.root(), "--data-folder", data.root()});
        return runCommand(command, std::move(args));
    }
    std::string fileText(const std::string& path)
    {
        std::vector<uint8_t> bytes = readBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }
};

// Sets or clears environment variables for one test and puts them back.
class ScopedEnvironment {
public:
    void set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // The flag keeps an unset variable apart from one set to an empty string; both are saved
        // with an empty value.
        saved_.push_back({name, old ? old : "", old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        // Undone newest first, because a name may be set twice. If X goes from a to b to c, the
        // saved values are a, then b; going backwards restores b and then a, while going forwards
        // would leave b.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->present)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved {
        std::string name, value;
        bool present;
    };
    std::vector<Saved> saved_;
};

TEST_F(CloudCommands, PrefsChangesFieldsOfBothRecordsAndHidesPasswords)
{
    CommandRun set = run(runPrefsCommand,
                         {"--set", "cloudDataMode=1", "--set", "proxyPassword=", "--set",
                          "clouds1Url=http://127.0.0.1/Download/clouds1.dat", "--set", "clouds2LastCheck=1700000000"});
    ASSERT_EQ(set.status, exitSuccess) << set.err;
    EXPECT_NE(set.out.find("\ncloudDataMode=1\n"), std::string::npos);
    EXPECT_NE(set.out.find("\ncloudPassword=(empty)\n"), std::string::npos);
    EXPECT_NE(set.out.find("\nproxyPassword=(empty)\n"), std::string::npos);
    EXPECT_NE(set.out.find("\nclouds1Url=http://127.0.0.1/Download/clouds1.dat\n"), std::string::npos);

    // The globals still hold what the first run set. With defaults in their place, the values
    // shown next must have been read from the saved files, one from each record.
    preferences = preferenceDefaults();
    dynamicState = dynamicStateDefaults();
    CommandRun shown = run(runPrefsCommand, {});
    EXPECT_EQ(shown.status, exitSuccess);
    EXPECT_NE(shown.out.find("\ncloudDataMode=1\n"), std::string::npos);
    EXPECT_NE(shown.out.find("\nclouds2LastCheck=1700000000\n"), std::string::npos);

    CommandRun unknown = run(runPrefsCommand, {"--set", "cloudColour=1"});
    EXPECT_EQ(unknown.status, exitBadArguments);
}

TEST_F(CloudCommands, APasswordWithoutASecretStoreIsRefusedAndNothingChanges)
{
    TestFolder runtime;
    // Declared after the folder, so it is destroyed first and XDG_RUNTIME_DIR stops pointing at
    // the folder before that goes.
    ScopedEnvironment environment;
    // Both variables matter: without an address, a D-Bus client may still look for a socket named
    // "bus" in the runtime folder, and here that folder has none.
    environment.set("DBUS_SESSION_BUS_ADDRESS", nullptr);
    environment.set("XDG_RUNTIME_DIR", runtime.root().c_str());
    for (const char* field : {"cloudPassword", "proxyPassword"}) {
        SCOPED_TRACE(field);
        // The harmless cloudDataMode=2 comes first on purpose: the refused password must hold back
        // the assignment before it too, so neither file may appear.
        CommandRun set = run(runPrefsCommand, {"--set", "cloudDataMode=2", "--set", std::string(field) + "=hunter2"});
        EXPECT_EQ(set.status, exitFailure);
        EXPECT_NE(set.err.find("secret store"), std::string::npos) << set.err;
        EXPECT_NE(set.err.find("no session bus"), std::string::npos) << set.err;
        EXPECT_EQ((set.out + set.err).find("hunter2"), std::string::npos);
        EXPECT_FALSE(fileExists(dataFile("Preferences.dcf").c_str()));  // nothing was changed
        EXPECT_FALSE(fileExists(dataFile("SecurePrefs.dcf").c_str()));
    }
    // Looks for a short run of the letter instead of the whole password, so an error message that
    // quotes just part of it fails as well.
    CommandRun tooLong = run(runPrefsCommand, {"--set", "cloudPassword=" + std::string(80, 'p')});
    EXPECT_NE(tooLong.status, exitSuccess);
    EXPECT_EQ(tooLong.err.find("ppp"), std::string::npos) << tooLong.err;
}

// A session bus of its own (dbus-daemon) with GNOME Keyring answering on it,
// in a home folder of its own; both end with the test.
class RealKeyring : public CloudCommands {
protected:
    void SetUp() override
    {
        CloudCommands::SetUp();
        home_ = std::make_unique<TestFolder>();
        std::string root = home_->root();
        std::filesystem::create_directories(root + "/run");
        // The XDG rules want the runtime folder to be open to its owner alone.
        std::filesystem::permissions(root + "/run", std::filesystem::perms::owner_all);
        // The variables are set before the daemons start, since both daemons inherit this
        // process's environment.
        environment_.set("HOME", root.c_str());
        environment_.set("XDG_DATA_HOME", (root + "/share").c_str());
        environment_.set("XDG_RUNTIME_DIR", (root + "/run").c_str());
        // With --fork the command returns once the bus is up, having printed the address on one
        // line and the process id on the next. The bus is then no child of this process, so the
        // printed id is what TearDown has to stop it with.
        FILE* bus = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 --nosyslog", "r");
        ASSERT_TRUE(bus) << "dbus-daemon cannot be run (scripts/setup installs dbus)";
        char address[512] = "", pid[32] = "";
        bool read = std::fgets(address, sizeof address, bus) && std::fgets(pid, sizeof pid, bus);
        pclose(bus);
        ASSERT_TRUE(read) << "dbus-daemon did not start";
        // fgets keeps the line's newline, which must not become part of the address. The process
        // id needs no such step, as atoi stops at the newline.
        address[std::strcspn(address, "\n")] = '\0';
        busPid_ = std::atoi(pid);
        environment_.set("DBUS_SESSION_BUS_ADDRESS", address);
        // The login password arrives on standard input without a newline. The shell puts the
        // pipeline in the background and $! gives the id of its last process, the keyring; the
        // keyring's own output is thrown away so that the id is the one line to read.
        FILE* keyring = popen("printf test-login | gnome-keyring-daemon --foreground --unlock --components=secrets "
                              ">/dev/null 2>&1 & echo $!",
                              "r");
        ASSERT_TRUE(keyring);
        char keyringPid[32] = "";
        read = std::fgets(keyringPid, sizeof keyringPid, keyring) != nullptr;
        pclose(keyring);
        ASSERT_TRUE(read) << "gnome-keyring-daemon cannot be run (scripts/setup installs gnome-keyring)";
        keyringPid_ = std::atoi(keyringPid);
        // The keyring is there once it owns its name on the bus.
        for (int pass = 0; pass < 500 && !keyringOnBus(); pass++)
            sleepMilliseconds(20);
        // Asked once more because the loop also ends when it gives up, after 500 passes of 20 ms,
        // that is 10 seconds of waiting or more.
        ASSERT_TRUE(keyringOnBus()) << "GNOME Keyring did not come up on the test's session bus";
    }
    // Also runs when an ASSERT ended SetUp early, so an id may still be 0. The checks matter: kill
    // with 0 would signal the test program's whole process group. The keyring is stopped before
    // the bus it is connected to.
    void TearDown() override
    {
        if (keyringPid_ > 0)
            kill(keyringPid_, SIGTERM);
        if (busPid_ > 0)
            kill(busPid_, SIGTERM);
        CloudCommands::TearDown();
    }
    // Asks the bus who owns the name instead of calling the keyring, so the question starts no
    // service. The exit status is that of grep, the last command of the pipeline: 0 when the reply
    // is true. An unreachable bus gives no reply and so counts as false.
    static bool keyringOnBus()
    {
        return std::system("dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                           "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null "
                           "| grep -q 'boolean true'") == 0;
    }
    std::unique_ptr<TestFolder> home_;
    // Declared after home_, so the variables are restored before the home folder they point to is
    // released.
    ScopedEnvironment environment_;
    pid_t busPid_ = 0, keyringPid_ = 0;
};

TEST_F(RealKeyring, APasswordIsKeptInTheKeyringAndSurvivesTheNextChange)
{
    CommandRun set = run(runPrefsCommand, {"--set", "cloudPassword=hunter2", "--set", "proxyPassword=tunnel-word"});
    ASSERT_EQ(set.status, exitSuccess) << set.err;
    EXPECT_NE(set.out.find("\ncloudPassword=(set)\n"), std::string::npos);
    EXPECT_EQ((set.out + set.err).find("hunter2"), std::string::npos);

    // Wipes the passwords from memory, so the next run, which changes an unrelated field, has to
    // fetch them again to report them as set and to keep them.
    preferences = preferenceDefaults();
    CommandRun other = run(runPrefsCommand, {"--set", "cloudDataMode=2"});
    ASSERT_EQ(other.status, exitSuccess) << other.err;
    EXPECT_NE(other.out.find("\ncloudPassword=(set)\n"), std::string::npos) << other.out;
    EXPECT_NE(other.out.find("\nproxyPassword=(set)\n"), std::string::npos) << other.out;
    // In memory the passwords are in plain text once loaded; the loop below checks that neither
    // file holds them in that form.
    EXPECT_STREQ(preferences.cloudPassword, "hunter2");
    EXPECT_STREQ(preferences.proxyPassword, "tunnel-word");
    for (const char* name : {"Preferences.dcf", "SecurePrefs.dcf"})
        for (const char* secret : {"hunter2", "tunnel-word"})
            EXPECT_EQ(fileText(dataFile(name)).find(secret), std::string::npos) << name;

    // Cleared when asked: the keyring's item goes too.
    CommandRun cleared = run(runPrefsCommand, {"--set", "cloudPassword="});
    ASSERT_EQ(cleared.status, exitSuccess) << cleared.err;
    // Clearing one password must leave the other stored.
    EXPECT_NE(cleared.out.find("\ncloudPassword=(empty)\n"), std::string::npos);
    EXPECT_NE(cleared.out.find("\nproxyPassword=(set)\n"), std::string::npos);
}

TEST_F(CloudCommands, GenerateMakesTheMissingCloudMapsOrAllOfThem)
{
    initRandomTable();
    EquirectImage density;
    density.width = 64;
    density.height = 32;
    density.bytesPerPixel = 1;
    // Each 64-pixel row is 255 in its left half and 0 in its right: k = 31 gives 255, k = 32 gives
    // 0, and k = 64 starts the next row at 255.
    for (int32_t k = 0; k < 64 * 32; k++)
        density.pixels.push_back(static_cast<uint8_t>(k % 64 < 32 ? 255 : 0));
    std::vector<uint8_t> gif, photo;
    ASSERT_EQ(buildSyntheticCloudData(density, gif), 0);
    ASSERT_EQ(buildSatelliteCloudData(density, 64, 90, photo), 0);
    writeBytes(programFile("Clouds1.int"), gif.data(), gif.size());
    writeBytes(programFile("Clouds2.int"), photo.data(), photo.size());
    // The two maps differ in kind and width, and the width appears in the name of a cloud map.
    // World.map should thus lead to Clouds1-60.map and Clouds2-60.map, and the 40-pixel lights map
    // to none.
    std::vector<uint8_t> world = rawMap(1, 60, 30, {}), lights = rawMap(2, 40, 20, {});
    writeBytes(programFile("World.map"), world.data(), world.size());
    writeBytes(programFile("Urban-40.map"), lights.data(), lights.size());

    CommandRun first = run(runCloudsCommand, {"generate"});
    ASSERT_EQ(first.status, exitSuccess) << first.err;
    std::vector<uint8_t> map1 = readBytes(dataFile("Clouds1-60.map")), map2 = readBytes(dataFile("Clouds2-60.map"));
    // One byte for each of the 1800 pixels and 12 bytes more, 1812 in all.
    EXPECT_EQ(map1.size(), 60u * 30 + 12);
    EXPECT_EQ(map2.size(), 60u * 30 + 12);
    EXPECT_FALSE(fileExists(dataFile("Clouds1-40.map").c_str()));  // city lights need no clouds

    // Cleared so that the check below sees just the second run, which finds both maps in place and
    // has nothing to make.
    recordedStatus.clear();
    EXPECT_EQ(run(runCloudsCommand, {"generate"}).status, exitSuccess);
    EXPECT_FALSE(statusShown("Update complete"));
    EXPECT_EQ(readBytes(dataFile("Clouds1-60.map")), map1);

    // Three bytes stand in for an outdated map. A plain run would keep a file that exists; --force
    // must replace it, and with the same bytes as the first time, so the result has to be
    // repeatable.
    writeBytes(dataFile("Clouds2-60.map"), "old", 3);
    EXPECT_EQ(run(runCloudsCommand, {"generate", "--force"}).status, exitSuccess);
    EXPECT_EQ(readBytes(dataFile("Clouds2-60.map")), map2);

    // Now just the Clouds2 map is missing and its source is gone, so the run has work to do and
    // cannot do it.
    deleteFile(programFile("Clouds2.int").c_str());
    deleteFile(dataFile("Clouds2-60.map").c_str());
    CommandRun failed = run(runCloudsCommand, {"generate"});
    EXPECT_EQ(failed.status, exitFailure);
    EXPECT_NE(failed.err.find("Error code: 12"), std::string::npos) << failed.err;
}

TEST_F(CloudCommands, CloudsArgumentsAreChecked)
{
    // In turn: no action, an unknown action, options that do not go with the action, two options
    // that exclude each other, and two actions.
    const std::vector<std::string> bad[] = {
        {},
        {"fetch"},
        {"generate", "--manual"},
        {"test-connection", "--force"},
        {"download", "--manual", "--force"},
        {"generate", "download"},
    };
    for (const std::vector<std::string>& args : bad)
        EXPECT_EQ(run(runCloudsCommand, args).status, exitBadArguments) << (args.empty() ? "" : args[0]);
}

TEST_F(CloudCommands, DownloadInNoInternetModeSaysSoAndTransfersNothing)
{
    CommandRun r = run(runCloudsCommand, {"download", "--force"});
    // Mode 0 wins over --force, yet this counts as success. The time of the last check stays 0, so
    // a skipped download is not recorded as a check.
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
    // Port 0 lets the system choose a free port, which is handed back through the pointer. Closing
    // the socket leaves that number without a listener, so a connection is refused at once.
    SocketHandle s = socketListenLoopback(0, &port);
    socketClose(s);
    return port;
}

TEST_F(CloudCommands, AFailedDownloadIsOneMessageNamingTheHostAndCauseAndStatusShowsIt)
{
    std::string port = std::to_string(closedPort());
    std::string given = "http://127.0.0.1:" + port + "/clouds.jpg";
    CommandRun set =
        run(runPrefsCommand, {"--set", "cloudDataMode=1", "--set", "cloudType=1", "--set", "clouds2Url=" + given});
    ASSERT_EQ(set.status, exitSuccess) << set.err;
    CommandRun download = run(runCloudsCommand, {"download", "--force"});
    EXPECT_EQ(download.status, exitFailure);
    EXPECT_EQ(download.out, "");
    std::string failure = "Download failed - Can't connect to server (127.0.0.1:" + port + ": connection refused)";
    std::vector<std::string> failures;
    // rfind with position 0 tests whether the text begins with the words, so other status messages
    // are passed over.
    for (const RecordedStatus& r : recordedStatus)
        if (r.text.rfind("Download failed", 0) == 0)
            failures.push_back(r.text);
    ASSERT_EQ(failures.size(), 1u);
    // The recorded message is the failure itself plus a note on the URL. The status command
    // further down shows these as two separate lines.
    EXPECT_EQ(failures[0], failure + "; the built-in URL is used again in place of " + given);

    CommandRun status = run(runCloudsCommand, {"status"});
    EXPECT_EQ(status.status, exitSuccess);
    // "Next check: 20" stops after the first two digits of the year, as the rest depends on when
    // the test runs.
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
