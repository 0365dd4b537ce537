// Tests of the Linux desktop integration against the real components: the
// session detection, the quoting of paths for each interface, gsettings with
// dconf and xfconfd on a private session bus (ctest runs those suites under
// dbus-run-session), the X11 root window on a private Xvfb, and the daemon as
// a process of its own with a fixed clock.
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

#include "linux/desktop/desktop_session.h"
#include "linux/desktop/desktop_wallpaper.h"
#include "linux/desktop/spawn.h"
#include "tests/file_bytes.h"
#include "tests/test_folder.h"

namespace {

// Checks run from plain function calls up to whole desktop settings. The detection, quoting and
// helper-program tests need no session bus; the SessionBusDesktop tests are skipped unless
// LUMATERRA_PRIVATE_SESSION_BUS is set. Those hand the picture from pictureAt to
// setDesktopWallpaper, then read the stored keys back with gsettings or xfconf-query through
// runProgram, so the stored value is checked as well as the returned result. Stored settings can
// outlast one test, so each test starts from cleared backdrops or writes the values it later
// compares.
struct DetectionCase {
    SessionEnvironment session;
    DesktopKind expected;
};

TEST(DesktopDetection, SessionEnvironmentNamesTheDesktop)
{
    // A desktop name must be found inside a colon-separated list (ubuntu:GNOME), and sway is
    // recognised from its socket or from its session name alone. A lone X display gives
    // desktopX11, but a lone Wayland display does not name a desktop.
    const DetectionCase cases[] = {
        {{"ubuntu:GNOME", "", "", "wayland-0", ":0"}, desktopGnome},
        {{"KDE", "plasma", "", "", ":0"}, desktopKde},
        {{"XFCE", "xfce", "", "", ":0"}, desktopXfce},
        {{"X-Cinnamon", "", "", "", ":0"}, desktopCinnamon},
        {{"MATE", "", "", "", ":0"}, desktopMate},
        {{"", "", "/run/user/1000/sway-ipc.sock", "wayland-1", ""}, desktopSway},
        {{"", "", "", "", ":1"}, desktopX11},
        {{"", "sway", "", "wayland-1", ""}, desktopSway},
        {{"", "", "", "wayland-1", ""}, desktopUnknown},  // an unknown Wayland compositor
        {{"", "", "", "", ""}, desktopUnknown},
    };
    for (const DetectionCase& c : cases)
        EXPECT_EQ(detectDesktop(c.session), c.expected) << c.session.currentDesktop << "/" << c.session.display;
    EXPECT_EQ(desktopByName("XFCE"), desktopXfce);
    EXPECT_EQ(desktopByName("windows"), desktopUnknown);
}

TEST(DesktopQuoting, PathsCannotEndTheirQuotes)
{
    const std::string path = "/home/a b/it's \"x\";rm\\%.png";
    // Slashes stay, while the percent sign itself becomes %25, so decoding the URI gives back the
    // same path.
    EXPECT_EQ(fileUri(path), "file:///home/a%20b/it%27s%20%22x%22%3Brm%5C%25.png");
    // The value is wrapped in single quotes, so the apostrophe and the backslash are escaped and
    // the double quotes stay bare. For sway, wrapped in double quotes, it is the other way round
    // for the two kinds of quote.
    EXPECT_EQ(gvariantString(path), "'/home/a b/it\\'s \"x\";rm\\\\%.png'");
    EXPECT_EQ(swayQuoted(path), "\"/home/a b/it's \\\"x\\\";rm\\\\%.png\"");
}

TEST(HelperPrograms, RunFromAnArgumentVectorWithoutAShell)
{
    std::string out;
    // printf repeats its format for each remaining argument, so the bars show where arguments end:
    // "a b" stays whole, $HOME is not expanded and the semicolon starts no second command.
    EXPECT_EQ(runProgram({"printf", "%s|", "a b", "$HOME;echo no"}, &out), 0);
    EXPECT_EQ(out, "a b|$HOME;echo no|");
    EXPECT_EQ(runProgram({"false"}), 1);
    EXPECT_EQ(runProgram({"no-such-program-here"}), 127);
}

// Only the variable's presence counts, so an empty value also enables the tests. Without this
// guard they would overwrite the settings of whoever runs them.
bool onPrivateSessionBus()
{
    return std::getenv("LUMATERRA_PRIVATE_SESSION_BUS") != nullptr;
}

std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Two 2 x 2 monitors side by side make up the 4 x 2 picture, the second starting at x = 2. Only
// the path is given, no pixel rows, and no file is created there.
WallpaperPicture pictureAt(const std::string& path)
{
    WallpaperPicture p;
    p.path = path;
    p.width = 4;
    p.height = 2;
    p.monitors = {{"Virtual-1", 0, 0, 2, 2}, {"Virtual-2", 2, 0, 2, 2}};
    p.spansMonitors = true;
    return p;
}

class SessionBusDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onPrivateSessionBus())
            GTEST_SKIP() << "runs under dbus-run-session (ctest SessionBusDesktop)";
        // Resets /backdrop and all below it, so that properties left by one test cannot satisfy
        // the next. GTEST_SKIP returns from SetUp, so this never runs without the private bus.
        runProgram({"xfconf-query", "-c", "xfce4-desktop", "-p", "/backdrop", "-r", "-R"});
    }
};

TEST_F(SessionBusDesktop, GnomeLightAndDarkKeysFollowEachNewPicture)
{
    for (const char* name : {"/tmp/Lumaterra-1.png", "/tmp/it's new/Lumaterra-2.png"}) {
        std::string problem;
        ASSERT_EQ(setDesktopWallpaper(desktopGnome, pictureAt(name), &problem), wallpaperSet) << problem;
        std::string light, dark, options;
        runProgram({"gsettings", "get", "org.gnome.desktop.background", "picture-uri"}, &light);
        runProgram({"gsettings", "get", "org.gnome.desktop.background", "picture-uri-dark"}, &dark);
        runProgram({"gsettings", "get", "org.gnome.desktop.background", "picture-options"}, &options);
        EXPECT_EQ(trimmed(light), gvariantString(fileUri(name)));
        EXPECT_EQ(trimmed(dark), gvariantString(fileUri(name)));
        EXPECT_EQ(trimmed(options), "'spanned'");
    }
}

// An environment variable removed for the life of the object.
class WithoutVariable {
public:
    // Keeps the name pointer without copying it, so the name must outlive the object, as string
    // literals do. The value is copied before unsetenv, since the pointer from getenv need not
    // stay valid after it.
    explicit WithoutVariable(const char* name) : name_(name)
    {
        const char* value = std::getenv(name);
        had_ = value != nullptr;
        if (had_)
            value_ = value;
        unsetenv(name);
    }
    ~WithoutVariable()
    {
        if (had_)
            setenv(name_, value_.c_str(), 1);
    }

private:
    const char* name_;
    // Tells a variable that was unset from one set to an empty string; only the latter is put
    // back.
    bool had_ = false;
    std::string value_;
};

TEST_F(SessionBusDesktop, AFailedSetterSaysWhyAndTheKeyKeepsItsValue)
{
    std::string problem;
    ASSERT_EQ(setDesktopWallpaper(desktopGnome, pictureAt("/tmp/Lumaterra-before.png"), &problem), wallpaperSet);
    struct Case {
        DesktopKind kind;
        bool withoutBus;
        const char* cause;
    };
    const Case cases[] = {
        // gsettings itself exits 0 here: only reading the key back shows it went nowhere.
        {desktopGnome, true, "gsettings did not keep org.gnome.desktop.background picture-"},
        {desktopCinnamon, false, "gsettings set failed: No such schema"},
        {desktopXfce, true, "xfconf-query -c failed: "},
    };
    for (const Case& c : cases) {
        // D-Bus clients can also find a bus through XDG_RUNTIME_DIR or DISPLAY, so all three
        // variables go. A case that keeps the bus removes LUMATERRA_NOTHING instead. The
        // destructors restore everything before the next case and before the final read.
        WithoutVariable bus(c.withoutBus ? "DBUS_SESSION_BUS_ADDRESS" : "LUMATERRA_NOTHING");
        WithoutVariable runtime(c.withoutBus ? "XDG_RUNTIME_DIR" : "LUMATERRA_NOTHING");
        WithoutVariable display(c.withoutBus ? "DISPLAY" : "LUMATERRA_NOTHING");
        problem.clear();
        EXPECT_EQ(setDesktopWallpaper(c.kind, pictureAt("/tmp/Lumaterra-after.png"), &problem), wallpaperToolFailed)
            << desktopName(c.kind);
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the cause.
        EXPECT_EQ(problem.rfind(c.cause, 0), 0u) << problem;
        EXPECT_EQ(problem.find("..."), std::string::npos) << problem;
        if (c.kind == desktopGnome)
            EXPECT_NE(
                problem.find(": there is no session bus (DBUS_SESSION_BUS_ADDRESS is unset, as under cron or ssh)"),
                std::string::npos)
                << problem;
    }
    std::string light;
    runProgram({"gsettings", "get", "org.gnome.desktop.background", "picture-uri"}, &light);
    EXPECT_EQ(trimmed(light), gvariantString(fileUri("/tmp/Lumaterra-before.png")));
}

TEST_F(SessionBusDesktop, XfceEveryMonitorAndWorkspaceGetsThePicture)
{
    std::vector<std::string> properties;
    // HDMI-2 is not among the monitors of pictureAt, yet its property must change as well: the
    // setter has to follow the backdrops already stored, not just the picture's own list.
    for (const char* monitor : {"Virtual-1", "HDMI-2"})
        for (const char* workspace : {"workspace0", "workspace1"})
            properties.push_back(std::string("/backdrop/screen0/monitor") + monitor + "/" + workspace + "/last-image");
    for (const std::string& p : properties)
        ASSERT_EQ(runProgram({"xfconf-query", "-c", "xfce4-desktop", "-p", p, "-n", "-t", "string", "-s", "/old.jpg"}),
                  0);
    std::string problem;
    ASSERT_EQ(setDesktopWallpaper(desktopXfce, pictureAt("/data/Lumaterra 7.png"), &problem), wallpaperSet) << problem;
    for (const std::string& p : properties) {
        std::string value;
        runProgram({"xfconf-query", "-c", "xfce4-desktop", "-p", p}, &value);
        EXPECT_EQ(trimmed(value), "/data/Lumaterra 7.png") << p;
    }
}

TEST_F(SessionBusDesktop, XfceWithoutBackdropsGetsOneForEachMonitor)
{
    std::string problem;
    ASSERT_EQ(setDesktopWallpaper(desktopXfce, pictureAt("/data/L.png"), &problem), wallpaperSet) << problem;
    // SetUp left no backdrops, so these properties exist only if the setter created them from the
    // monitor names in pictureAt. A missing one does not read back as the path and fails.
    for (const char* monitor : {"Virtual-1", "Virtual-2"}) {
        std::string value;
        runProgram({"xfconf-query", "-c", "xfce4-desktop", "-p",
                    std::string("/backdrop/screen0/monitor") + monitor + "/workspace0/last-image"},
                   &value);
        EXPECT_EQ(trimmed(value), "/data/L.png") << monitor;
    }
}

}  // namespace
