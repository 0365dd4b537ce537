// Lumaterra.scr under Wine, started as the system starts it: "/s" over two
// monitors (the picture copied, fitted with black bars, reloaded when it
// changes, "ScreenSaverActive" 1 while it shows and 0 after), closing on
// input, refusing to start without a data folder or picture, "/c" showing
// only its message box, "/p" drawing into a given window; and on one monitor
// the unscaled and tiled copies. The screen is read back through GDI.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "saver_harness.h"
#include "windows/ui/usage_counters.h"

namespace {

// Runs the module as a process and judges it from outside, by its windows, its exit, its flag file
// and the pixels on the screen. The fixture first sets the install record and clears the data
// folder; a test then writes a picture, starts the module, waits until it has painted and probes
// places next to the expected edges. Changes are polled for, while fixed sleeps serve where
// nothing may change. The two-monitor tests need two 1280 x 1024 monitors side by side and the
// OneMonitor tests a single one, so one screen setup cannot pass them all.
constexpr DWORD startMilliseconds = 60000;  // ends as soon as the module shows
// The module looks every 500 ms; a loaded machine may take far longer to
// show the result, and the wait ends as soon as it is there.
constexpr DWORD reloadMilliseconds = 30000;

// Install record and a clean data folder for every test.
class SaverTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Written again for each test, since one of the tests deletes it.
        ASSERT_TRUE(writeInstallRecord());
        CreateDirectoryA(testDataFolder().c_str(), nullptr);
        deletePicture();
        // With the old flag file gone, readActiveFlag gives -1 until the module of this test has
        // written one.
        deleteActiveFlag();
    }
    // A SaverProcess local to the test body is already destroyed here, so no module of that test
    // is still reading the picture.
    void TearDown() override { deletePicture(); }

    // Starts the module full screen and waits until its window shows a
    // painted pixel at (x, y) on the first monitor and at the same place on
    // each monitor to the right of it: under load the monitors are painted
    // one after the other.
    HWND startFullScreen(SaverProcess& saver, int32_t x, int32_t y)
    {
        if (!saver.start("/s"))
            return nullptr;
        HWND window = nullptr;
        // The condition also stores the window it finds; after a timeout it is null and the test's
        // assertion fails.
        waitUntil([&] { return (window = findWindowOf(saver.id(), "WindowsScreenSaverClass")) != nullptr; },
                  startMilliseconds);
        if (!window)
            return nullptr;
        int32_t virtualWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
        int32_t monitorWidth = GetSystemMetrics(SM_CXSCREEN);
        // The loop below steps by this width and would not end with a step of 0.
        if (monitorWidth <= 0)
            monitorWidth = virtualWidth > 0 ? virtualWidth : 1;
        // Pure black counts as not yet painted, so the point must lie inside the picture and not
        // in a bar: 640, 512 suits a fitted picture, while 10, 10 would be in the upper bar of a
        // 1600 x 1200 one. The window is returned even if this wait runs out; the probes of the
        // test then show what is wrong.
        waitUntil(
            [&] {
                Screenshot shot;
                if (!takeScreenshot(&shot))
                    return false;
                // With two monitors of 1280 columns and x = 640 this looks at columns 640 and
                // 1920.
                for (int32_t left = 0; left + x < virtualWidth; left += monitorWidth) {
                    Rgb pixel = shot.at(left + x, y);
                    if (pixel.r == 0 && pixel.g == 0 && pixel.b == 0)
                        return false;
                }
                return true;
            },
            startMilliseconds);
        return window;
    }

    Rgb shotAt(int32_t x, int32_t y)
    {
        Screenshot shot;
        return takeScreenshot(&shot) ? shot.at(x, y) : Rgb{1, 2, 3};
    }

    Screenshot shoot(const char* name)
    {
        Screenshot shot;
        EXPECT_TRUE(takeScreenshot(&shot));
        saveScreenshot(shot, name);
        return shot;
    }
};

// A tolerance of 0 asks for the exact colour, which suits bars and unscaled copies; scaled pixels
// near an edge get more room.
struct Probe {
    int32_t x, y;
    Rgb colour;
    int tolerance;
};

// Uses expectations, not assertions, so one run reports each wrong point with the colour found
// there.
void expectProbes(const Screenshot& shot, std::initializer_list<Probe> probes)
{
    for (const Probe& p : probes)
        EXPECT_TRUE(closeTo(shot.at(p.x, p.y), p.colour, p.tolerance))
            << "at " << p.x << "," << p.y << ": " << describe(shot.at(p.x, p.y)) << ", expected " << describe(p.colour);
}

// The count travels as a pointer in the last parameter; returning TRUE asks for the next monitor.
BOOL CALLBACK countMonitor(HMONITOR, HDC, LPRECT, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int monitorCount()
{
    int count = 0;
    EnumDisplayMonitors(nullptr, nullptr, countMonitor, reinterpret_cast<LPARAM>(&count));
    return count;
}

using TwoMonitors = SaverTest;

// The coordinates in the other tests of this group rest on this arrangement, so a failure here
// explains theirs.
TEST_F(TwoMonitors, TheSystemReportsTwoMonitorsSideBySide)
{
    EXPECT_EQ(monitorCount(), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2560);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1024);
}

TEST_F(TwoMonitors, APictureOfTheVirtualScreenIsCopiedUnscaledAcrossBoth)
{
    // The picture has exactly the size of the virtual screen, so its quadrants meet at column
    // 1280, the border between the monitors, and at row 512.
    ASSERT_TRUE(writeQuadrantPicture(2560, 1024));
    SaverProcess saver;
    ASSERT_TRUE(startFullScreen(saver, 10, 10));
    Screenshot shot = shoot("two-monitors-unscaled");
    // The quadrant edges fall on exact pixels: nothing is scaled or shifted.
    expectProbes(shot, {{0, 0, red, 0},
                        {1279, 511, red, 0},
                        {1280, 0, green, 0},
                        {2559, 511, green, 0},
                        {0, 512, blue, 0},
                        {1279, 1023, blue, 0},
                        {1280, 512, yellow, 0},
                        {2559, 1023, yellow, 0}});
}

TEST_F(TwoMonitors, AnotherPictureIsFittedIntoEachMonitorWithBlackRowsAboveAndBelow)
{
    ASSERT_TRUE(writeQuadrantPicture(1600, 1200));  // 1280 x 960 on each, 32 black rows above and below
    SaverProcess saver;
    ASSERT_TRUE(startFullScreen(saver, 640, 512));
    Screenshot shot = shoot("two-monitors-fitted");
    // Scaled by 1280 / 1600 the picture is 960 rows high and takes rows 32 to 991 of each monitor,
    // its quadrants meeting at row 512. Probes 2 pixels from a corner allow 40 for blending by the
    // scaling; those at rows 500 and 524 are 12 from the nearest colour change and allow only 10.
    for (int32_t left : {0, 1280}) {
        SCOPED_TRACE(left == 0 ? "first monitor" : "second monitor");
        expectProbes(shot, {{left, 0, black, 0},
                            {left + 1279, 31, black, 0},
                            {left + 640, 16, black, 0},
                            {left, 1023, black, 0},
                            {left + 1279, 992, black, 0},
                            {left + 2, 34, red, 40},
                            {left + 1277, 34, green, 40},
                            {left + 2, 989, blue, 40},
                            {left + 1277, 989, yellow, 40},
                            {left + 320, 500, red, 10},
                            {left + 320, 524, blue, 10}});
        // The first and last picture rows are checked for not being black, which catches a bar
        // that is one row too high.
        EXPECT_FALSE(closeTo(shot.at(left + 10, 32), black, 30)) << "row 32 belongs to the picture";
        EXPECT_FALSE(closeTo(shot.at(left + 10, 991), black, 30)) << "row 991 belongs to the picture";
    }
}

TEST_F(TwoMonitors, ANarrowPictureGetsBlackColumnsLeftAndRightOnEachMonitor)
{
    ASSERT_TRUE(writeQuadrantPicture(800, 1024));  // 800 columns wide, 240 black each side
    SaverProcess saver;
    ASSERT_TRUE(startFullScreen(saver, 640, 512));
    Screenshot shot = shoot("two-monitors-narrow");
    // The height already fits, so the picture keeps its 800 columns and takes columns 240 to 1039
    // of each monitor: (1280 - 800) / 2 = 240.
    for (int32_t left : {0, 1280}) {
        SCOPED_TRACE(left == 0 ? "first monitor" : "second monitor");
        expectProbes(shot, {{left, 500, black, 0},
                            {left + 239, 10, black, 0},
                            {left + 1040, 10, black, 0},
                            {left + 1279, 1000, black, 0},
                            {left + 245, 10, red, 40},
                            {left + 1035, 10, green, 40},
                            {left + 245, 1015, blue, 40},
                            {left + 1035, 1015, yellow, 40}});
        EXPECT_FALSE(closeTo(shot.at(left + 240, 10), black, 30)) << "column 240 belongs to the picture";
        EXPECT_FALSE(closeTo(shot.at(left + 1039, 10), black, 30)) << "column 1039 belongs to the picture";
    }
}

TEST_F(TwoMonitors, ANewPictureIsShownSoonAndAMissingOneKeepsTheLast)
{
    ASSERT_TRUE(writeSolidPicture(1600, 1200, red));
    SaverProcess saver;
    ASSERT_TRUE(startFullScreen(saver, 640, 512));
    // Column 1920 is the middle of the second monitor, so the checks here cover more than the
    // primary one.
    EXPECT_TRUE(closeTo(shotAt(1920, 512), red, 10));

    ASSERT_TRUE(writeSolidPicture(1600, 1200, blue));
    // Polled, because the module finds the new file at its own next look.
    EXPECT_TRUE(waitUntil([&] { return closeTo(shotAt(1920, 512), blue, 10); }, reloadMilliseconds))
        << "still " << describe(shotAt(1920, 512));
    shoot("two-monitors-reloaded");

    deletePicture();
    Sleep(1200);  // two looks at a missing file
    EXPECT_TRUE(closeTo(shotAt(640, 512), blue, 10)) << describe(shotAt(640, 512));
    EXPECT_TRUE(closeTo(shotAt(1920, 512), blue, 10)) << describe(shotAt(1920, 512));

    ASSERT_TRUE(writeSolidPicture(1600, 1200, green));  // back again after the gap
    EXPECT_TRUE(waitUntil([&] { return closeTo(shotAt(1920, 512), green, 10); }, reloadMilliseconds));
}

// Half an hour of the screen saver with a new picture every 30 seconds, as
// the main program renders them: 60 pictures. From the 10th on, the module
// keeps its handles, GDI and USER objects and memory.
TEST_F(TwoMonitors, HalfAnHourOfNewPicturesLeavesNoHandlesObjectsOrMemoryBehind)
{
    ASSERT_TRUE(writeSolidPicture(1600, 1200, red));
    SaverProcess saver;
    HWND window = startFullScreen(saver, 640, 512);
    ASSERT_NE(window, nullptr);
    // Without this check a module that answers 0 to each question would pass the growth limits
    // below.
    ASSERT_GT(askUsageCounts(window).handles, 0) << "the module does not report its counters";
    const Rgb colours[] = {blue, green, yellow, red};
    // The counts are taken at the tenth picture, so that what the module sets up once during its
    // first loads is not taken for growth.
    UsageCounts atTenth = {};
    for (int picture = 1; picture <= 60; picture++) {
        SCOPED_TRACE(picture);
        // Each picture differs from the one before it, so a matching pixel proves the new one is
        // shown. The first is colours[1], green, after the red one from the start; the fourth is
        // colours[0], blue, after red.
        Rgb colour = colours[picture % 4];
        // Read before the picture is written; read afterwards, it could already include the new
        // load and the wait would run out.
        LRESULT before = askUsage(window, usagePicturesLoaded);
        ASSERT_TRUE(writeSolidPicture(1600, 1200, colour));
        ASSERT_TRUE(waitUntil([&] { return askUsage(window, usagePicturesLoaded) > before; }, reloadMilliseconds));
        // A loaded picture need not be on the screen yet, so the pixel gets a wait of its own.
        ASSERT_TRUE(waitUntil([&] { return closeTo(shotAt(1920, 512), colour, 10); }, reloadMilliseconds))
            << "still " << describe(shotAt(1920, 512));
        if (picture == 10)
            atTenth = askUsageCounts(window);
    }
    UsageCounts atEnd = askUsageCounts(window);
    std::printf("screen saver, from the 10th picture to the 60th: handles %ld -> %ld, GDI objects %ld -> %ld, "
                "USER objects %ld -> %ld, private bytes %ld -> %ld\n",
                static_cast<long>(atTenth.handles), static_cast<long>(atEnd.handles),
                static_cast<long>(atTenth.gdiObjects), static_cast<long>(atEnd.gdiObjects),
                static_cast<long>(atTenth.userObjects), static_cast<long>(atEnd.userObjects),
                static_cast<long>(atTenth.privateBytes), static_cast<long>(atEnd.privateBytes));
    // Fifty pictures lie between the two counts, so one handle lost with each would give 50. The
    // margin of 20 leaves room for ordinary variation.
    EXPECT_LT(atEnd.handles - atTenth.handles, 20);
    EXPECT_LT(atEnd.gdiObjects - atTenth.gdiObjects, 20);
    EXPECT_LT(atEnd.userObjects - atTenth.userObjects, 20);
    // The limit is 4194304 bytes. The pixels of one 1600 x 1200 picture take 4800 * 1200 =
    // 5760000, so even a single one left in private memory would exceed it.
    EXPECT_LT(atEnd.privateBytes - atTenth.privateBytes, 4 << 20);
}

TEST_F(TwoMonitors, AHalfWrittenPictureKeepsTheLastOneUntilTheWholeFileArrives)
{
    ASSERT_TRUE(writeSolidPicture(1600, 1200, red));
    SaverProcess saver;
    ASSERT_TRUE(startFullScreen(saver, 640, 512));

    // The first bytes of a new file only: the headers promise rows that are not there.
    std::string path = testDataPath("LMScrsvr.bmp");
    // Writes straight to the picture's own name, unlike the harness functions, because here the
    // module is meant to find the unfinished file.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The fields are little-endian: 0x40 in the second byte of the width means 0x4000. At 3 bytes
    // a pixel a row has 49152 bytes, so the headers promise 805306368 bytes of rows, and the file
    // ends after the 54 of the headers.
    uint8_t head[54] = {'B', 'M'};
    head[10] = 54;
    head[14] = 40;
    head[19] = 0x40;  // width 16384
    head[23] = 0x40;  // height 16384
    head[26] = 1;
    head[28] = 24;
    DWORD put = 0;
    WriteFile(file, head, sizeof head, &put, nullptr);
    CloseHandle(file);
    // Long enough for two of the module's looks, 500 ms apart, at the unfinished file.
    Sleep(1200);
    DWORD code = 0;
    // A limit of 0 only asks whether the module is still running.
    EXPECT_FALSE(saver.waitForExit(0, &code)) << "the module ended with " << code;
    EXPECT_TRUE(closeTo(shotAt(1920, 512), red, 10)) << describe(shotAt(1920, 512));

    ASSERT_TRUE(writeSolidPicture(1600, 1200, green));
    EXPECT_TRUE(waitUntil([&] { return closeTo(shotAt(1920, 512), green, 10); }, reloadMilliseconds));
}

using Closing = SaverTest;

// One input message and whether it must end the screen saver. The mouse cases send an earlier
// report so that the second one has a position to be measured from.
struct InputCase {
    const char* what;
    UINT message;
    WPARAM wParam;
    bool moveFirst;  // a mouse report at 100, 100 goes first
    LPARAM lParam;
    bool closes;
};

class ClosingOnInput : public SaverTest, public testing::WithParamInterface<InputCase> {};

TEST_P(ClosingOnInput, EndsTheScreenSaverAndSetsTheActiveFlagBackToZero)
{
    const InputCase& c = GetParam();
    ASSERT_TRUE(writeQuadrantPicture(1600, 1200));
    SaverProcess saver;
    HWND window = startFullScreen(saver, 640, 512);
    ASSERT_TRUE(window);
    // The flag must already be 1 by the time the picture has been painted, so it is read once
    // without waiting.
    EXPECT_EQ(readActiveFlag(), 1) << "while it shows";

    if (c.moveFirst)
        PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
    PostMessageA(window, c.message, c.wParam, c.lParam);
    DWORD code = 0;
    // An expected end may take long under load and returns as soon as it comes. An expected
    // survival has to be watched for the whole second.
    if (c.closes) {
        EXPECT_TRUE(saver.waitForExit(startMilliseconds, &code)) << c.what;
        EXPECT_EQ(readActiveFlag(), 0) << "after it ended";
        EXPECT_FALSE(IsWindow(window));
    } else {
        EXPECT_FALSE(saver.waitForExit(1000, &code)) << c.what;
        EXPECT_EQ(readActiveFlag(), 1);
    }
}

// From 100, 100 the far move goes 200 columns and 100 rows and must close; the tremor goes 2
// columns and 1 row and must not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingOnInput,
    testing::Values(InputCase{"a key", WM_KEYDOWN, VK_SPACE, false, 0, true},
                    InputCase{"a button", WM_LBUTTONDOWN, MK_LBUTTON, false, MAKELPARAM(5, 5), true},
                    InputCase{"the mouse moved far", WM_MOUSEMOVE, 0, true, MAKELPARAM(300, 200), true},
                    InputCase{"a mouse tremor", WM_MOUSEMOVE, 0, true, MAKELPARAM(102, 99), false}),
    [](const testing::TestParamInfo<InputCase>& info) {
        // Test names may not contain spaces, so "the mouse moved far" becomes "themousemovedfar".
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (*c != ' ')
                name += *c;
        return name;
    });

using StartFailure = SaverTest;

TEST_F(StartFailure, WithoutAPictureNoWindowIsShownAndTheFlagEndsAtZero)
{
    SaverProcess saver;
    ASSERT_TRUE(saver.start("/s"));
    bool sawWindow = false;
    bool ended = waitUntil(
        [&] {
            // Once seen, a window stays noted, even if it is gone again by the next round. The
            // search comes before the exit check so that each round looks at least once.
            sawWindow = sawWindow || findWindowOf(saver.id(), "WindowsScreenSaverClass");
            return saver.waitForExit(0);
        },
        startMilliseconds);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(sawWindow);
    // The file was deleted before the test, so 0 and not -1 shows that the module wrote the flag
    // even though it had nothing to show.
    EXPECT_EQ(readActiveFlag(), 0);
}

TEST_F(StartFailure, WithoutTheInstallRecordNothingStartsAndNothingIsWritten)
{
    // A good picture is in place, so the missing record is the only thing that keeps the module
    // from starting.
    ASSERT_TRUE(writeQuadrantPicture(1600, 1200));
    deleteInstallRecord();
    SaverProcess saver;
    ASSERT_TRUE(saver.start("/s"));
    EXPECT_TRUE(saver.waitForExit(startMilliseconds));
    // No flag file at all, in contrast to the missing picture, which leaves one holding 0.
    EXPECT_EQ(readActiveFlag(), -1);
}

using Configuration = SaverTest;

TEST_F(Configuration, ShowsOnlyAMessageBoxPointingToTheMainProgram)
{
    SaverProcess saver;
    ASSERT_TRUE(saver.start("/c"));
    HWND box = nullptr;
    // "#32770" is the window class of the system's dialog boxes, message boxes included.
    ASSERT_TRUE(waitUntil([&] { return (box = findWindowOf(saver.id(), "#32770")) != nullptr; }, startMilliseconds));
    char title[64] = "";
    GetWindowTextA(box, title, sizeof title);
    EXPECT_STREQ(title, "Lumaterra");
    // A message box holds its text in a static control and may have another for an icon, so all of
    // them are searched for the note.
    std::vector<std::string> texts = childTexts(box, "Static");
    bool hasNote = false;
    for (const std::string& text : texts)
        hasNote = hasNote || text == "Please use the Lumaterra main program to configure the screen saver options.";
    EXPECT_TRUE(hasNote);
    EXPECT_EQ(visibleWindowsOf(saver.id()).size(), 1u) << "the configuration dialog itself stays hidden";
    Sleep(300);
    shoot("configure");

    // The same command the box receives when its OK button is clicked; it needs no focus and no
    // mouse position.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    DWORD code = 0;
    EXPECT_TRUE(saver.waitForExit(startMilliseconds, &code));
    EXPECT_EQ(readActiveFlag(), -1) << "configuring is not showing";
}

// The preview host: a plain window of the display-settings preview's size.
LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// The width and height are those of the client area, which the module's child has to fill; the
// window is made larger by its border.
HWND createPreviewHost(int x, int y, int width, int height)
{
    WNDCLASSA hostClass = {};
    hostClass.lpfnWndProc = hostProc;
    hostClass.hInstance = GetModuleHandleA(nullptr);
    hostClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    hostClass.lpszClassName = "LumaterraPreviewHost";
    // Registering the class a second time fails and leaves the first registration in use, so the
    // result is not needed.
    RegisterClassA(&hostClass);
    RECT frame = {0, 0, width, height};
    AdjustWindowRect(&frame, WS_POPUP | WS_BORDER, FALSE);
    // The frame's left and top are negative after the adjustment: a border of 1 turns 0 to 152
    // into -1 to 153, a width of 154. WS_CLIPCHILDREN keeps the grey background from being painted
    // over the module's child.
    return CreateWindowExA(0, "LumaterraPreviewHost", "Preview host",
                           WS_POPUP | WS_BORDER | WS_CLIPCHILDREN | WS_VISIBLE, x, y, frame.right - frame.left,
                           frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

using Preview = SaverTest;

// Wine 8 does not show a child window of another process on the screen (the
// module paints it, but into a surface of its own process), so the preview's
// pixels cannot be read back here; the stretch into a small window is
// covered by the layout tests. What can be seen: the module's window is a
// child filling the given window, it counts as showing, and it ends with it.
TEST_F(Preview, RunsAsAChildFillingTheGivenWindowAndEndsWithIt)
{
    ASSERT_TRUE(writeQuadrantPicture(2560, 1024));
    HWND host = createPreviewHost(200, 150, 152, 112);
    ASSERT_TRUE(host);
    SaverProcess saver;
    // The window handle is passed as a decimal number after the switch.
    ASSERT_TRUE(saver.start("/p " + std::to_string(reinterpret_cast<uintptr_t>(host))));
    HWND child = nullptr;
    // The host belongs to this thread and must answer messages while the other process creates a
    // child in it; waitUntil dispatches them.
    ASSERT_TRUE(waitUntil([&] { return (child = FindWindowExA(host, nullptr, "WindowsScreenSaverClass", nullptr)); },
                          startMilliseconds));
    DWORD owner = 0;
    GetWindowThreadProcessId(child, &owner);
    EXPECT_EQ(owner, saver.id());
    EXPECT_TRUE(waitUntil([&] { return IsWindowVisible(child) != 0; }, startMilliseconds));
    RECT area;
    GetClientRect(child, &area);
    // A client area starts at 0, 0, so its right and bottom are the width and height given to the
    // host.
    EXPECT_EQ(area.right, 152);
    EXPECT_EQ(area.bottom, 112);
    EXPECT_TRUE(waitUntil([] { return readActiveFlag() == 1; }, startMilliseconds)) << "the preview counts as showing";
    // Only top-level windows are listed, so the child inside the host does not count here.
    EXPECT_TRUE(visibleWindowsOf(saver.id()).empty()) << "nothing of its own on the screen";

    // The second report is 90 columns and 80 rows from the first, and a key follows: the kinds of
    // input that end the full-screen saver.
    PostMessageA(child, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    PostMessageA(child, WM_MOUSEMOVE, 0, MAKELPARAM(100, 90));
    PostMessageA(child, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_FALSE(saver.waitForExit(1000)) << "input does not end a preview";
    shoot("preview");

    // Destroying the host destroys its children too, so the module loses its window without being
    // sent a closing input. Only the thread that created the host may do this.
    DestroyWindow(host);
    EXPECT_TRUE(saver.waitForExit(startMilliseconds)) << "the preview ends with its window";
    EXPECT_EQ(readActiveFlag(), 0);
}

using OneMonitor = SaverTest;

TEST_F(OneMonitor, APictureOfTheScreenSizeIsShownUnscaled)
{
    // On two monitors this picture would be fitted into each instead of copied, so the test stops
    // at once there.
    ASSERT_EQ(monitorCount(), 1);
    ASSERT_TRUE(writeQuadrantPicture(1280, 1024));
    SaverProcess saver;
    ASSERT_TRUE(startFullScreen(saver, 10, 10));
    Screenshot shot = shoot("one-monitor-unscaled");
    expectProbes(shot, {{0, 0, red, 0},
                        {639, 511, red, 0},
                        {640, 0, green, 0},
                        {1279, 511, green, 0},
                        {0, 512, blue, 0},
                        {639, 1023, blue, 0},
                        {640, 512, yellow, 0},
                        {1279, 1023, yellow, 0}});
}

TEST_F(OneMonitor, ASmallerPictureIsRepeatedUnscaled)
{
    ASSERT_EQ(monitorCount(), 1);
    ASSERT_TRUE(writeQuadrantPicture(500, 400));
    SaverProcess saver;
    ASSERT_TRUE(startFullScreen(saver, 10, 10));
    Screenshot shot = shoot("one-monitor-tiled");
    // The picture starts again every 500 columns and 400 rows. The point 1279, 1023 is 279, 223
    // within its copy, right of column 250 and below row 200, so yellow; 1250, 1000 is 250, 200,
    // the very first yellow pixel of that copy.
    expectProbes(shot, {{249, 199, red, 0},
                        {250, 0, green, 0},
                        {0, 200, blue, 0},
                        {499, 399, yellow, 0},
                        {500, 0, red, 0},
                        {0, 400, red, 0},
                        {1000, 800, red, 0},
                        {1279, 1023, yellow, 0},
                        {1250, 1000, yellow, 0}});
}

}  // namespace

int main(int argc, char** argv)
{
    // Takes the test library's own options out of argv first, so the loop below sees what is left.
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--shots=", 8) == 0)
            shotFolder = argv[i] + 8;
    int result = RUN_ALL_TESTS();
    // Done once here, as the fixture writes the record before each test and does not remove it
    // afterwards.
    deleteInstallRecord();
    return result;
}
