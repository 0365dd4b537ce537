// Tests of the Options dialog under Wine, in the test process: its pages
// driven by messages (check boxes, radio buttons, typed numbers and their
// limits, enabled states), Cancel giving back every preference, the page
// kept between openings, the tray icon and the Startup shortcut after OK,
// the connection test and a download by hand against nginx and tinyproxy on
// 127.0.0.1, and the progress dialog of the start-up jobs.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/status_report.h"
#include "clouds/cloud_download.h"
#include "net/http_client.h"
#include "platform/file_ops.h"
#include "tests/clouds/cloud_test_support.h"
#include "tests/loopback_servers.h"
#include "tests/windows/core/app_test_support.h"
#include "tests/windows/core/help_viewer.h"
#include "tests/windows/ui/dialog_script.h"
#include "tools/common/cloud_publishing.h"
#include "windows/core/front_end_hooks.h"
#include "windows/core/main_dialog.h"
#include "windows/core/messages.h"
#include "windows/core/option_dialogs.h"
#include "windows/core/progress_dialog.h"
#include "windows/core/tray_icon.h"
#include "windows/resources/options_dialog_ids.h"
#include "windows/resources/resource_ids.h"
#include "windows/ui/options_dialog.h"
#include "windows/ui/status_window.h"
#include "windows/ui/ui_classes.h"

namespace {

// ---- Running the modal dialog with a script -------------------------------

std::function<void(HWND)> pendingScript;

// Runs on the dialog's own thread, from inside its modal message loop: a timer without a window
// posts WM_TIMER to the thread's queue, and any loop that dispatches there calls this. The script
// can therefore send messages straight to the dialog while runOptionsDialog has not yet returned.
void CALLBACK runPendingScript(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = findThreadDialog("Options");
    if (!dialog)
        return;  // not up yet: the timer fires again
    // Stopped before the script runs, because scripts pump messages. A timer still alive would
    // come back in here in the middle of a script, with pendingScript already empty, and calling
    // an empty std::function throws. The id comes from the callback's argument, as SetTimer
    // without a window makes up its own.
    KillTimer(nullptr, timer);
    // The script moves to a local so that the global is free while it runs. A moved-from
    // std::function has an unspecified state, hence the explicit reset on the next line.
    std::function<void(HWND)> script = std::move(pendingScript);
    pendingScript = nullptr;
    script(dialog);
    // A script that failed half-way still ends the dialog.
    if (IsWindow(dialog))
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Opens the Options dialog over owner and hands it to script once it shows;
// the script ends it with OK or Cancel. The dialog's result.
int32_t runOptionsWith(HWND owner, std::function<void(HWND)> script)
{
    // Script and timer are both in place before the dialog opens, since the call below does not
    // return until the dialog has ended. That is also why scripts may capture the test's locals by
    // reference.
    pendingScript = std::move(script);
    SetTimer(nullptr, 0, 10, runPendingScript);
    return runOptionsDialog(owner);
}

// The page of the frame that holds the control.
HWND pageWith(HWND frame, int controlId)
{
    // Looks at the frame's direct children only. "#32770" is the system's window class for
    // dialogs, so the frame's own controls are passed over. Visibility is not checked, so a page
    // behind another tab is found too.
    for (HWND child = GetWindow(frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[32] = "";
        GetClassNameA(child, className, sizeof className);
        if (std::strcmp(className, "#32770") == 0 && GetDlgItem(child, controlId))
            return child;
    }
    // Reached when no child dialog has the control. GetDlgItem on the null page then finds
    // nothing, and the helpers below read empty texts and disabled states.
    return nullptr;
}
HWND generalPage(HWND frame)
{
    // The pages are told apart by a control that only one of them has. IDC_USER_NAME, IDC_PASSWORD
    // and IDC_STATUS_TEXT would not do, as both the Clouds and the Internet page use them.
    return pageWith(frame, IDC_START_WITH_WINDOWS);
}
HWND cloudsPage(HWND frame)
{
    return pageWith(frame, IDC_CLOUD_TYPE);
}
HWND internetPage(HWND frame)
{
    return pageWith(frame, IDC_PROXY_HOST);
}

// What a user's click on a tab does.
void selectTab(HWND frame, int index)
{
    // TCM_SETCURSEL moves the selection without telling the parent, so the TCN_SELCHANGE that a
    // real click causes is sent by hand afterwards. Index 0 is the General page, 1 Clouds and 2
    // Internet.
    HWND tabs = GetDlgItem(frame, IDC_OPTIONS_TABS);
    TabCtrl_SetCurSel(tabs, index);
    NMHDR header = {tabs, IDC_OPTIONS_TABS, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(frame, WM_NOTIFY, IDC_OPTIONS_TABS, reinterpret_cast<LPARAM>(&header));
}

void click(HWND page, int id)
{
    // BM_CLICK makes the button go through press and release and notify its parent. Because it is
    // sent and not posted, the page has handled the click when this returns, and the new states
    // can be checked on the next line.
    SendMessageA(GetDlgItem(page, id), BM_CLICK, 0, 0);
}
void type(HWND page, int id, const char* text)
{
    // Replaces the whole text at once instead of key by key. Text that a digits-only edit control
    // would refuse at the keyboard, such as "12a", gets in this way and reaches the code that
    // reads the number.
    SetDlgItemTextA(page, id, text);
}
std::string textOf(HWND page, int id)
{
    // Holds 299 characters and the terminator; longer texts are cut. A control that does not exist
    // gives an empty string.
    char text[300] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}
bool enabled(HWND page, int id)
{
    // Tells the control's own state, whether or not its page is visible. A missing control counts
    // as disabled.
    return IsWindowEnabled(GetDlgItem(page, id)) != FALSE;
}
void press(HWND frame, int id)
{
    // Sends the command a button would send, without a control handle. For IDOK and IDCANCEL the
    // page contents must be typed before this call, since the frame acts on them during it.
    SendMessageA(frame, WM_COMMAND, id, 0);
}

// With LUMATERRA_SHOTS set to a folder, the dialog's window as a bitmap
// file there, to look at; nothing otherwise.
void saveShot(HWND window, const char* name)
{
    const char* folder = std::getenv("LUMATERRA_SHOTS");
    if (!folder || !*folder)
        return;
    // The picture is copied from the screen, not drawn by the window, so all outstanding painting
    // has to be finished first. Whatever covers the window at that moment ends up in the picture
    // as well.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    pumpMessages();
    RECT area;
    GetWindowRect(window, &area);
    int width = area.right - area.left, height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height asks for rows from the bottom up, the order in which a BMP file stores
    // them, so the bits can be written out unchanged.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    // GDI may batch its calls. Without the flush the memory behind bits could be read before
    // BitBlt has filled it.
    GdiFlush();
    // Rows of a bitmap are padded to a multiple of four bytes. A width of 101 pixels has 303 bytes
    // of colour; 303 + 3 = 306, and clearing the two low bits gives 304.
    uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    uint32_t size = stride * static_cast<uint32_t>(height);
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;
    // 54 is the 14 bytes of the file header plus the 40 bytes of the info header; the pixels
    // follow directly, as 24-bit images have no colour table.
    header.bfSize = 54 + size;
    header.bfOffBits = 54;
    // If the folder cannot be written the stream just stays in its failed state and the writes do
    // nothing, so a test's result does not depend on its pictures.
    std::ofstream file(std::string(folder) + "\\" + name + ".bmp", std::ios::binary);
    file.write(reinterpret_cast<const char*>(&header), sizeof header);
    file.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    file.write(static_cast<const char*>(bits), size);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back in first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// Every text a control was given while the recorder was on it.
std::vector<std::string>* recordedTexts = nullptr;
// Globals because a window procedure can capture nothing. A null pointer means that the message is
// passed on without being recorded.
std::vector<int>* recordedPositions = nullptr;
// The controls' own procedures, kept when the recorders are put in their place. There is one slot
// for each kind, so only one status line and one progress bar can be recorded at a time.
WNDPROC textProcedure = nullptr;
WNDPROC barProcedure = nullptr;

// Notes the text and then lets the control handle it as usual, so the dialog behaves as without
// the recorder. Windows runs this on the thread that owns the control, even for a message sent by
// the download thread, so the vector needs no lock.
LRESULT CALLBACK recordText(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT && recordedTexts && lParam)
        recordedTexts->push_back(reinterpret_cast<const char*>(lParam));
    return CallWindowProcA(textProcedure, window, message, wParam, lParam);
}
LRESULT CALLBACK recordPosition(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // PBM_SETPOS carries the new position in wParam.
    if (message == PBM_SETPOS && recordedPositions)
        recordedPositions->push_back(static_cast<int>(wParam));
    return CallWindowProcA(barProcedure, window, message, wParam, lParam);
}
// Puts recordText in front of the page's status line. The vector stays the caller's and must live
// until the dialog is closed. Doing this twice on the same control would save recordText as its
// own original procedure, and the next message would recurse without end.
void recordStatusLine(HWND page, std::vector<std::string>* texts)
{
    recordedTexts = texts;
    textProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(GetDlgItem(page, IDC_STATUS_TEXT), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordText)));
}
void recordProgressBar(HWND page, std::vector<int>* positions)
{
    recordedPositions = positions;
    // Same replacement as for the status line, with the same limit of one installation for each
    // control.
    barProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(GetDlgItem(page, IDC_STATUS_PROGRESS), GWLP_WNDPROC,
                                                               reinterpret_cast<LONG_PTR>(recordPosition)));
}

// ---- The fixture ------------------------------------------------------------

class OptionsDialog : public AppFolders {
protected:
    void SetUp() override
    {
        // Comes first so that the values set below stand on top of whatever the base set-up
        // leaves.
        AppFolders::SetUp();
        // Made once for the whole process and shared by all tests, so the handle given to
        // registerUiClasses stays valid from one test to the next and can be compared with a
        // control's font later.
        static HFONT font = [] {
            NONCLIENTMETRICSA metrics = {};
            // This size ends right after lfMessageFont, the member used below, and leaves out
            // iPaddedBorderWidth, which follows it in newer headers. SystemParametersInfo goes by
            // the size to know which layout the caller has.
            metrics.cbSize = 340;
            SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
            metrics.lfMessageFont.lfWeight = FW_BOLD;
            return CreateFontIndirectA(&metrics.lfMessageFont);
        }();
        boldDialogFont = font;
        registerUiClasses(font);
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        installFrontEndHooks();
        // The dialog remembers its page in this global. Without the reset a test would open on the
        // page the previous one left, and those that do not select a tab would depend on the order
        // of the tests.
        currentOptionsPage = 0;
        // Off by default; a test about the tray icon turns it on before it calls createOwner.
        preferences.showTrayIcon = 0;
        dynamicState = dynamicStateDefaults();
    }
    void TearDown() override
    {
        // Waits for a download still running, at most 400 times 25 ms, or 10 seconds. It pumps
        // messages meanwhile, since the download thread sends its reports to windows of this
        // thread and would otherwise block in them.
        for (int i = 0; i < 400 && downloadRunning; i++) {
            pumpMessages();
            Sleep(25);
        }
        if (owner) {
            updateTrayIcon(-2);
            DestroyWindow(owner);
        }
        // The vectors were locals of the test body and are gone by now, so the recorders must not
        // keep pointers to them.
        recordedTexts = nullptr;
        recordedPositions = nullptr;
        setStatusDisplay(nullptr);
        setCloudDownloadHooks(CloudDownloadHooks{});
        // Status and dynamic state are shared by the whole process; they go back to their starting
        // values so that the next test does not see this one's download.
        reportStatus("Idle", 0);
        dynamicState = dynamicStateDefaults();
        AppFolders::TearDown();
    }
    void createOwner()
    {
        // A fatal assertion can only stand in a function returning void, so the window is left in
        // the member and not returned. TearDown skips the window's clean-up while the member is
        // still null.
        owner = createMainDialog();
        ASSERT_NE(owner, nullptr) << "creation failed with " << mainDialogCreationError;
    }

    // Stays null in tests that open the Options dialog without a main dialog behind it.
    HWND owner = nullptr;
};

// ---- General page -----------------------------------------------------------

struct TypedNumber {
    const char* name;
    int editId;
    const char* typed;
    // A pointer to member, so that one test body can check the delay, the bias and the shift
    // alike.
    int32_t Preferences::*field;
    int32_t stored;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the bytes of the structure.
void PrintTo(const TypedNumber& c, std::ostream* out)
{
    *out << c.name;
}

class GeneralPageNumbers : public OptionsDialog, public ::testing::WithParamInterface<TypedNumber> {};

TEST_P(GeneralPageNumbers, OkStoresTheTypedNumberWithinItsLimits)
{
    const TypedNumber& c = GetParam();
    // The delay field is enabled only while Start with Windows is ticked, so its cases need this
    // set.
    preferences.startWithWindows = 1;
    int32_t result = runOptionsWith(nullptr, [&](HWND frame) {
        type(generalPage(frame), c.editId, c.typed);
        press(frame, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(preferences.*c.field, c.stored);
}

// Numbers beyond a limit become that limit: 5000 is stored as 3600 and -2000 as -1440. Text that
// is no number as a whole counts as 0, so "12a" does not become 12, while a leading blank is
// accepted and " 30" gives 30.
INSTANTIATE_TEST_SUITE_P(
    Limits, GeneralPageNumbers,
    ::testing::Values(
        TypedNumber{"DelayInRange", IDC_DELAY_EDIT, "120", &Preferences::startDelaySeconds, 120},
        TypedNumber{"DelayAboveAnHour", IDC_DELAY_EDIT, "5000", &Preferences::startDelaySeconds, 3600},
        TypedNumber{"DelayEmpty", IDC_DELAY_EDIT, "", &Preferences::startDelaySeconds, 0},
        TypedNumber{"BiasNegative", IDC_TIME_BIAS_EDIT, "-90", &Preferences::timeBiasMinutes, -90},
        TypedNumber{"BiasBelowADay", IDC_TIME_BIAS_EDIT, "-2000", &Preferences::timeBiasMinutes, -1440},
        TypedNumber{"BiasNotANumber", IDC_TIME_BIAS_EDIT, "12a", &Preferences::timeBiasMinutes, 0},
        TypedNumber{"ShiftAboveADay", IDC_TERMINATOR_EDIT, "1441", &Preferences::terminatorShiftMinutes, 1440},
        TypedNumber{"ShiftWithBlank", IDC_TERMINATOR_EDIT, " 30", &Preferences::terminatorShiftMinutes, 30}),
    [](const ::testing::TestParamInfo<TypedNumber>& info) { return std::string(info.param.name); });

// Opens the dialog once for each box, without resetting the preferences in between. The flip of
// startWithWindows in the first round therefore stays: if it begins at 0, the delay field is
// disabled and then enabled in that round, and enabled throughout the later ones.
TEST_F(OptionsDialog, GeneralCheckBoxesEachFlipTheirFieldAndDelayFollowsStartWithWindows)
{
    struct Box {
        int id;
        uint8_t Preferences::*field;
    };
    const Box boxes[] = {
        {IDC_START_WITH_WINDOWS, &Preferences::startWithWindows},
        {IDC_SHOW_MAIN_DIALOG, &Preferences::showMainDialogOnManualStart},
        {IDC_LOW_PRIORITY, &Preferences::lowThreadPriority},
        {IDC_SHOW_OLD_IMAGE, &Preferences::showOldImageAtStartup},
        {IDC_DISABLE_WALLPAPER, &Preferences::disableWallpaperIfChanged},
        {IDC_MULTI_MONITOR, &Preferences::multiMonitor},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.id);
        Preferences before = preferences;
        bool delayBefore = false, delayAfter = false;
        runOptionsWith(nullptr, [&](HWND frame) {
            HWND page = generalPage(frame);
            delayBefore = enabled(page, IDC_DELAY_EDIT);
            click(page, box.id);
            delayAfter = enabled(page, IDC_DELAY_EDIT);
            press(frame, IDOK);
        });
        EXPECT_EQ(preferences.*box.field, before.*box.field ? 0 : 1);
        // Puts the one expected change back and compares the whole structure byte by byte. That
        // catches a box wired to a second field as well, whichever field it is.
        Preferences others = preferences;
        others.*box.field = before.*box.field;
        EXPECT_EQ(std::memcmp(&others, &before, sizeof before), 0) << "another field changed";
        EXPECT_EQ(delayBefore, before.startWithWindows != 0);
        EXPECT_EQ(delayAfter, preferences.startWithWindows != 0);
    }
}

TEST_F(OptionsDialog, TheClockShowsTheSystemsUtcWithoutTheTimeBias)
{
    // Ten hours, far outside the two seconds allowed below, so a clock that applied the bias would
    // fail the comparison.
    preferences.timeBiasMinutes = 600;
    std::string shown, later;
    SYSTEMTIME now;
    runOptionsWith(nullptr, [&](HWND frame) {
        HWND page = generalPage(frame);
        // "00:00:00" is taken as a clock not yet set, and the first tick gets about a second to
        // come. At midnight UTC the loop merely waits for the next second.
        for (int i = 0; i < 100 && textOf(page, IDC_UTC_CLOCK) == "00:00:00"; i++) {
            pumpMessages();
            Sleep(10);
        }
        GetSystemTime(&now);
        shown = textOf(page, IDC_UTC_CLOCK);
        DWORD start = GetTickCount();
        // Waits up to three seconds for the next change. The unsigned difference stays right even
        // when the tick count wraps round to zero.
        while (textOf(page, IDC_UTC_CLOCK) == shown && GetTickCount() - start < 3000) {
            pumpMessages();
            Sleep(20);
        }
        later = textOf(page, IDC_UTC_CLOCK);
        press(frame, IDCANCEL);
    });
    ASSERT_EQ(shown.size(), 8u) << shown;
    // Reads hours, minutes and seconds at positions 0, 3 and 6; the assertion on eight characters
    // above keeps substr within the text.
    int shownSeconds =
        std::stoi(shown.substr(0, 2)) * 3600 + std::stoi(shown.substr(3, 2)) * 60 + std::stoi(shown.substr(6, 2));
    int systemSeconds = now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
    // Counts round the end of the day. With 00:00:01 shown and 23:59:59 as system time, 1 - 86399
    // + 86400 gives 2, which passes; a clock one second behind gives 86399, which passes through
    // the second half of the condition.
    int difference = (shownSeconds - systemSeconds + 86400) % 86400;
    EXPECT_TRUE(difference <= 2 || difference >= 86400 - 2) << shown;
    EXPECT_NE(later, shown) << "the clock did not advance";
}

// ---- Tray icon and Startup shortcut -----------------------------------------

std::string startupShortcutPath()
{
    char folder[MAX_PATH] = {};
    LPITEMIDLIST list = nullptr;
    // An empty string tells the caller that the folder is unknown; the test asserts on it before
    // it deletes or looks for any file.
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_STARTUP, &list)) || !list)
        return {};
    SHGetPathFromIDListA(list, folder);
    // The shell allocates the item list and leaves it to the caller to free.
    CoTaskMemFree(list);
    return std::string(folder) + "\\Lumaterra.lnk";
}

TEST_F(OptionsDialog, ConfirmingTheGeneralPageAddsOrRemovesTheTrayIconAndTheStartupShortcut)
{
    // Has to be set before the main dialog is created, as SetUp turned it off and the test begins
    // by checking that the icon is there.
    preferences.showTrayIcon = 1;
    createOwner();
    std::string shortcut = startupShortcutPath();
    ASSERT_FALSE(shortcut.empty());
    // A shortcut left by an earlier run would make the check after the first save pass without
    // anything having been created.
    DeleteFileA(shortcut.c_str());
    ASSERT_TRUE(shellHasIcon(owner));

    // Unticking the icon and ticking Start with Windows: the icon goes at
    // once, the shortcut comes with the main dialog's save.
    runOptionsWith(owner, [&](HWND frame) {
        HWND page = generalPage(frame);
        saveShot(frame, "general-before");
        click(page, IDC_SHOW_TRAY_ICON);
        click(page, IDC_START_WITH_WINDOWS);
        saveShot(frame, "general-after");
        press(frame, IDOK);
    });
    EXPECT_FALSE(shellHasIcon(owner));
    SendMessageA(owner, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(GetFileAttributesA(shortcut.c_str()) != INVALID_FILE_ATTRIBUTES, true) << shortcut;

    // And back: Cancel changes nothing, OK brings the icon back and the save
    // deletes the shortcut.
    runOptionsWith(owner, [&](HWND frame) {
        click(generalPage(frame), IDC_SHOW_TRAY_ICON);
        press(frame, IDCANCEL);
    });
    // The preceding script ticked the icon and then cancelled, so an icon here would mean that the
    // tick took effect before OK.
    EXPECT_FALSE(shellHasIcon(owner));
    runOptionsWith(owner, [&](HWND frame) {
        HWND page = generalPage(frame);
        click(page, IDC_SHOW_TRAY_ICON);
        click(page, IDC_START_WITH_WINDOWS);
        press(frame, IDOK);
    });
    EXPECT_TRUE(shellHasIcon(owner));
    // Start with Windows was unticked in the last script, so this save is the one that has to
    // remove the file.
    SendMessageA(owner, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(GetFileAttributesA(shortcut.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(OptionsDialog, TheMainDialogsOptionsButtonOpensItAndOkKeepsTheChange)
{
    createOwner();
    ShowWindow(owner, SW_SHOWNORMAL);
    bool opened = false;
    // Set by hand and not through runOptionsWith, because here the main dialog has to open the
    // Options dialog itself.
    pendingScript = [&](HWND frame) {
        opened = true;
        // The desktop is taken instead of the frame so that the picture shows both dialogs.
        saveShot(GetDesktopWindow(), "options-over-main-dialog");
        type(generalPage(frame), IDC_TIME_BIAS_EDIT, "45");
        press(frame, IDOK);
    };
    SetTimer(nullptr, 0, 10, runPendingScript);
    // Returns only after the script has closed the Options dialog, so the result can be checked
    // right below.
    SendMessageA(owner, WM_COMMAND, IDC_OPTIONS, 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(preferences.timeBiasMinutes, 45);
}

// ---- Clouds page ------------------------------------------------------------

struct TypedInterval {
    const char* name;
    const char* typed;
    int32_t stored;
};

void PrintTo(const TypedInterval& c, std::ostream* out)
{
    *out << c.name;
}

// Adds only the parameter to the fixture; every case gets a fresh object and its own SetUp and
// TearDown.
class CloudInterval : public OptionsDialog, public ::testing::WithParamInterface<TypedInterval> {};

TEST_P(CloudInterval, OkStoresTheIntervalWithItsFloorAndCeiling)
{
    // The interval field is enabled only in this mode.
    preferences.cloudDataMode = 1;
    runOptionsWith(nullptr, [&](HWND frame) {
        selectTab(frame, 1);
        type(cloudsPage(frame), IDC_CLOUD_INTERVAL, GetParam().typed);
        press(frame, IDOK);
    });
    EXPECT_EQ(preferences.downloadIntervalHours, GetParam().stored);
}

// The floor is 3 hours and the ceiling 744, which is 31 days of 24 hours. Empty text and "six" end
// at the floor too. -5173 is the one value below the floor that is stored as typed, while -20000
// becomes 3.
INSTANTIATE_TEST_SUITE_P(
    Limits, CloudInterval,
    ::testing::Values(TypedInterval{"OneHourBecomesThree", "1", 3}, TypedInterval{"InRange", "12", 12},
                      TypedInterval{"AboveAMonth", "1000", 744}, TypedInterval{"Empty", "", 3},
                      TypedInterval{"FarBelow", "-20000", 3}, TypedInterval{"TheHiddenHourlyValue", "-5173", -5173},
                      TypedInterval{"NotANumber", "six", 3}),
    [](const ::testing::TestParamInfo<TypedInterval>& info) { return std::string(info.param.name); });

TEST_F(OptionsDialog, CloudModesAndTypesEnableTheirControls)
{
    // One row is a cloud type, a mode and the controls that must then be enabled: the interval
    // only in mode 1, the download button only in mode 2, user name and password only for type 1
    // in a mode other than 0.
    struct Case {
        int32_t type;
        int radio;
        int32_t mode;
        bool interval, downloadNow, authorization;
    };
    const Case cases[] = {
        {1, IDC_CLOUD_RANDOM, 0, false, false, false}, {1, IDC_CLOUD_EVERY, 1, true, false, true},
        {1, IDC_CLOUD_MANUAL, 2, false, true, true},   {0, IDC_CLOUD_MANUAL, 2, false, true, false},
        {0, IDC_CLOUD_EVERY, 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio + 100 * c.type);
        preferences.cloudType = c.type == 0 ? 1 : 0;  // the list changes it
        // Together with the line above, this starts every case from a different type and mode than
        // it expects, so the checks after OK can only pass if the selection and the click were
        // stored.
        preferences.cloudDataMode = c.mode == 0 ? 2 : 0;
        runOptionsWith(nullptr, [&](HWND frame) {
            selectTab(frame, 1);
            HWND page = cloudsPage(frame);
            // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice
            // would cause is sent by hand next.
            SendDlgItemMessageA(page, IDC_CLOUD_TYPE, CB_SETCURSEL, c.type, 0);
            SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_CLOUD_TYPE, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_CLOUD_TYPE)));
            click(page, c.radio);
            saveShot(frame, ("clouds-type" + std::to_string(c.type) + "-mode" + std::to_string(c.mode)).c_str());
            EXPECT_EQ(enabled(page, IDC_CLOUD_INTERVAL), c.interval);
            EXPECT_EQ(enabled(page, IDC_CLOUD_INTERVAL_UNIT), c.interval);
            EXPECT_EQ(enabled(page, IDC_DOWNLOAD_NOW), c.downloadNow);
            for (int id : {IDC_AUTHORIZATION_LABEL, IDC_USER_NAME, IDC_PASSWORD})
                EXPECT_EQ(enabled(page, id), c.authorization) << id;
            press(frame, IDOK);
        });
        EXPECT_EQ(preferences.cloudType, c.type);
        EXPECT_EQ(preferences.cloudDataMode, c.mode);
    }
}

TEST_F(OptionsDialog, CloudStatusShowsTheTimesOfTheSelectedType)
{
    // Only the times of type 1 are set, an hour apart so that swapping download and check would
    // show. Those of type 0 keep their defaults, which the page shows as "n/a".
    dynamicState.clouds2LastDownload = 1700000000;
    dynamicState.clouds2LastCheck = 1700003600;
    std::string satelliteDownload, satelliteCheck, syntheticDownload, syntheticCheck, status;
    reportStatus("Idle", 0);
    runOptionsWith(nullptr, [&](HWND frame) {
        selectTab(frame, 1);
        HWND page = cloudsPage(frame);
        satelliteDownload = textOf(page, IDC_LAST_DOWNLOAD);
        satelliteCheck = textOf(page, IDC_LAST_CHECK);
        status = textOf(page, IDC_STATUS_TEXT);
        SendDlgItemMessageA(page, IDC_CLOUD_TYPE, CB_SETCURSEL, 0, 0);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_CLOUD_TYPE, CBN_SELCHANGE), 0);
        syntheticDownload = textOf(page, IDC_LAST_DOWNLOAD);
        syntheticCheck = textOf(page, IDC_LAST_CHECK);
        press(frame, IDCANCEL);
    });
    EXPECT_EQ(satelliteDownload, formatStatusTime(1700000000));
    EXPECT_EQ(satelliteCheck, formatStatusTime(1700003600));
    // Guards the two comparisons above: they would also hold if formatStatusTime itself gave "n/a"
    // for these times.
    EXPECT_NE(satelliteDownload, "n/a");
    EXPECT_EQ(syntheticDownload, "n/a");
    EXPECT_EQ(syntheticCheck, "n/a");
    EXPECT_EQ(status, "Idle");
    EXPECT_EQ(statusWindow.load(), nullptr) << "the closed page is still the status window";
}

TEST_F(OptionsDialog, CloudStatusTellsHowTheLastDownloadEndedUntilSomethingHappens)
{
    // Two lines, of which the page shows only the first, behind "Last try: ".
    std::string record = "Download failed - File not found\nhttp://example.net/my-clouds.jpg\n";
    std::string path = std::string(dataFolder) + "\\" + cloudTryFileName;
    ASSERT_TRUE(writeWholeFile(path.c_str(), std::vector<uint8_t>(record.begin(), record.end())));
    std::vector<std::string> shown;
    // The first round has nothing reported in this run, so the stored record is shown. The second
    // has a status of its own, which must win over the same record still lying in the folder.
    for (const char* stored : {"Idle", "Download complete"}) {
        reportStatus(stored, 0);
        runOptionsWith(nullptr, [&](HWND frame) {
            selectTab(frame, 1);
            shown.push_back(textOf(cloudsPage(frame), IDC_STATUS_TEXT));
            saveShot(frame, std::strcmp(stored, "Idle") == 0 ? "clouds-last-try" : "clouds-status-this-run");
            press(frame, IDCANCEL);
        });
    }
    EXPECT_EQ(shown[0], "Last try: Download failed - File not found");
    EXPECT_EQ(shown[1], "Download complete");
}

TEST_F(OptionsDialog, TheCloudsPageNamesTheLiveSourceWithItsCreditInFull)
{
    std::string source;
    RECT box = {}, needed = {};
    runOptionsWith(nullptr, [&](HWND frame) {
        selectTab(frame, 1);
        HWND text = GetDlgItem(cloudsPage(frame), IDC_CLOUD_SOURCE);
        source = textOf(cloudsPage(frame), IDC_CLOUD_SOURCE);
        // The lines the text needs at the control's width, in its own font.
        GetClientRect(text, &box);
        // DT_CALCRECT draws nothing: it keeps the width it is given, breaks the text into lines
        // and sets the bottom to the height they need. A single word wider than the box widens the
        // rectangle instead, which is why the width is compared as well.
        needed = box;
        HDC context = GetDC(text);
        // A fresh device context has the system font selected, and measuring with that would give
        // the wrong line breaks.
        HGDIOBJ old = SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageA(text, WM_GETFONT, 0, 0)));
        DrawTextA(context, source.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK);
        SelectObject(context, old);
        ReleaseDC(text, context);
        saveShot(frame, "clouds-source");
        press(frame, IDCANCEL);
    });
    EXPECT_NE(source.find("clouds.matteason.co.uk"), std::string::npos) << source;
    EXPECT_NE(source.find("Contains modified EUMETSAT data"), std::string::npos) << source;
    EXPECT_LE(needed.bottom - needed.top, box.bottom - box.top) << "the text is cut off";
    EXPECT_LE(needed.right - needed.left, box.right - box.left) << "the text is cut off";
}

// ---- The frame ---------------------------------------------------------------

TEST_F(OptionsDialog, CancelGivesBackEveryPreferenceAfterPagesWereSwitched)
{
    // Differs from the mode clicked below, so that there is a change for Cancel to take back.
    preferences.cloudDataMode = 1;
    std::strcpy(preferences.proxyHost, "proxy.example");
    // A copy of the whole structure, compared byte by byte at the end, so that fields no script
    // line touches are covered too.
    Preferences before = preferences;
    int32_t result = runOptionsWith(nullptr, [&](HWND frame) {
        selectTab(frame, 1);
        HWND clouds = cloudsPage(frame);
        click(clouds, IDC_CLOUD_MANUAL);
        type(clouds, IDC_CLOUD_INTERVAL, "48");
        type(clouds, IDC_USER_NAME, "someone");
        type(clouds, IDC_PASSWORD, "secret");
        selectTab(frame, 2);
        HWND internet = internetPage(frame);
        click(internet, IDC_PROXY_USE);
        type(internet, IDC_PROXY_HOST, "elsewhere.example");
        type(internet, IDC_PROXY_PORT, "3128");
        selectTab(frame, 0);
        click(generalPage(frame), IDC_LOW_PRIORITY);
        selectTab(frame, 1);
        // These checks in mid-dialog show that the preferences really were overwritten. Without
        // them the final comparison would also pass for a dialog that stores nothing before OK.
        EXPECT_EQ(preferences.cloudDataMode, 2) << "switching pages stores the Clouds page";
        EXPECT_EQ(preferences.proxyPort, 3128) << "switching pages stores the Internet page";
        press(frame, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(std::memcmp(&preferences, &before, sizeof before), 0);
}

TEST_F(OptionsDialog, OpensOnThePageShownWhenItWasLastClosed)
{
    runOptionsWith(nullptr, [&](HWND frame) {
        selectTab(frame, 2);
        press(frame, IDOK);
    });
    int selected = -1;
    // Both start as the opposite of what is expected, so the test fails if the script never runs.
    bool internetShown = false, generalShown = true;
    runOptionsWith(nullptr, [&](HWND frame) {
        selected = TabCtrl_GetCurSel(GetDlgItem(frame, IDC_OPTIONS_TABS));
        internetShown = IsWindowVisible(internetPage(frame)) != FALSE;
        generalShown = IsWindowVisible(generalPage(frame)) != FALSE;
        press(frame, IDCANCEL);
    });
    EXPECT_EQ(selected, 2);
    EXPECT_TRUE(internetShown);
    EXPECT_FALSE(generalShown);
}

// Help opens the manual at the topic of the page shown.
TEST_F(OptionsDialog, EachPagesHelpOpensItsTopic)
{
    ASSERT_TRUE(writeWholeFile(programFile("Lumaterra.chm").c_str(), {'I', 'T', 'S', 'F'}));
    HelpViewer viewer;
    const char* const topics[] = {"GeneralOptions.htm", "CloudsOptions.htm", "InternetOptions.htm"};
    for (int page = 0; page < 3; page++) {
        SCOPED_TRACE(topics[page]);
        runOptionsWith(nullptr, [&](HWND frame) {
            selectTab(frame, page);
            press(frame, IDC_OPTIONS_HELP);
            press(frame, IDCANCEL);
        });
        std::string arguments = viewer.arguments();
        // Only the end of the command line is compared, from "::/" to the closing quote, because
        // the path before it depends on the test's folder.
        std::string ending = std::string("::/") + topics[page] + "\"";
        // With shorter arguments the unsigned subtraction below would wrap and substr would throw.
        ASSERT_GE(arguments.size(), ending.size()) << arguments;
        EXPECT_EQ(arguments.substr(arguments.size() - ending.size()), ending) << arguments;
    }
}

// ---- Internet page -----------------------------------------------------------

TEST_F(OptionsDialog, ProxyAuthorizationNeedsTheProxyAndTheTunnel)
{
    // The host needs only the proxy, the authorization box needs proxy and tunnel, and user name
    // and password need all three. The first row has tunnel and authorization set but no proxy,
    // and everything is disabled.
    struct Case {
        int32_t mode;
        uint8_t tunnel, needsAuth;
        bool host, authorization, credentials;
    };
    const Case cases[] = {
        {0, 1, 1, false, false, false},
        {1, 0, 1, true, false, false},
        {1, 1, 0, true, true, false},
        {1, 1, 1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 100 + c.tunnel * 10 + c.needsAuth);
        preferences.proxyMode = c.mode;
        preferences.proxySslTunnel = c.tunnel;
        preferences.proxyNeedsAuth = c.needsAuth;
        runOptionsWith(nullptr, [&](HWND frame) {
            HWND page = internetPage(frame);
            EXPECT_EQ(enabled(page, IDC_PROXY_HOST), c.host);
            EXPECT_EQ(enabled(page, IDC_PROXY_TUNNEL), c.host);
            EXPECT_EQ(enabled(page, IDC_PROXY_NEEDS_AUTH), c.authorization);
            EXPECT_EQ(enabled(page, IDC_USER_NAME), c.credentials);
            EXPECT_EQ(enabled(page, IDC_PASSWORD), c.credentials);
            press(frame, IDCANCEL);
        });
    }
    // Clicks change the states at once.
    preferences.proxyMode = 0;
    // All three start off, so each click below has to bring about the next enabled control by
    // itself, in the order proxy, tunnel, authorization.
    preferences.proxySslTunnel = 0;
    preferences.proxyNeedsAuth = 0;
    runOptionsWith(nullptr, [&](HWND frame) {
        selectTab(frame, 2);
        HWND page = internetPage(frame);
        saveShot(frame, "internet-before");
        click(page, IDC_PROXY_USE);
        EXPECT_FALSE(enabled(page, IDC_PROXY_NEEDS_AUTH));
        click(page, IDC_PROXY_TUNNEL);
        EXPECT_TRUE(enabled(page, IDC_PROXY_NEEDS_AUTH));
        EXPECT_FALSE(enabled(page, IDC_USER_NAME));
        click(page, IDC_PROXY_NEEDS_AUTH);
        EXPECT_TRUE(enabled(page, IDC_USER_NAME));
        type(page, IDC_PROXY_HOST, "proxy.example.com");
        type(page, IDC_USER_NAME, "someone");
        type(page, IDC_PASSWORD, "secret");
        saveShot(frame, "internet-after");
        press(frame, IDOK);
    });
    EXPECT_EQ(preferences.proxyMode, 1);
    EXPECT_EQ(preferences.proxySslTunnel, 1);
    EXPECT_EQ(preferences.proxyNeedsAuth, 1);
}

// An empty field means no port and is stored as 0, whereas a typed "0" is raised to the lowest
// port, 1. Each round starts with the port the one before stored: the empty case finds 1 there, so
// a stored 0 proves that the field was read.
TEST_F(OptionsDialog, ProxyPortStoresItsLimitsAndZeroWhenEmpty)
{
    struct Case {
        const char* typed;
        int32_t stored;
    };
    for (Case c : {Case{"3128", 3128}, Case{"70000", 65535}, Case{"0", 1}, Case{"", 0}}) {
        SCOPED_TRACE(c.typed);
        preferences.proxyMode = 1;
        runOptionsWith(nullptr, [&](HWND frame) {
            type(internetPage(frame), IDC_PROXY_PORT, c.typed);
            press(frame, IDOK);
        });
        EXPECT_EQ(preferences.proxyPort, c.stored);
    }
}

TEST_F(OptionsDialog, PasswordsAreMaskedAndStoredAsTyped)
{
    // These settings enable the proxy's user name and password.
    preferences.proxyMode = 1;
    preferences.proxySslTunnel = 1;
    preferences.proxyNeedsAuth = 1;
    preferences.cloudDataMode = 2;
    std::strcpy(preferences.proxyPassword, "old proxy secret");
    char maskCloud = 0, maskProxy = 0;
    std::string shownProxy;
    runOptionsWith(nullptr, [&](HWND frame) {
        HWND clouds = cloudsPage(frame), internet = internetPage(frame);
        // Gives 0 for an edit control that shows its text in clear.
        maskCloud = static_cast<char>(SendDlgItemMessageA(clouds, IDC_PASSWORD, EM_GETPASSWORDCHAR, 0, 0));
        maskProxy = static_cast<char>(SendDlgItemMessageA(internet, IDC_PASSWORD, EM_GETPASSWORDCHAR, 0, 0));
        // The mask affects only the display; within the same process the text read back is the
        // real one.
        shownProxy = textOf(internet, IDC_PASSWORD);
        // No tab is selected in this script, so the General page is in front throughout. OK must
        // store the two pages behind it as well.
        type(clouds, IDC_PASSWORD, "cloud secret");
        type(internet, IDC_PASSWORD, "new proxy secret");
        press(frame, IDOK);
    });
    EXPECT_NE(maskCloud, 0);
    EXPECT_NE(maskProxy, 0);
    EXPECT_EQ(shownProxy, "old proxy secret");
    EXPECT_STREQ(preferences.cloudPassword, "cloud secret");
    EXPECT_STREQ(preferences.proxyPassword, "new proxy secret");
}

// ---- Against the servers on 127.0.0.1 -----------------------------------------

class RealServerOptions : public OptionsDialog {
protected:
    void SetUp() override
    {
        OptionsDialog::SetUp();
        values = loopbackValues();
        // operator[] adds an empty entry for a missing name, so absent and empty values are
        // treated alike. A fatal failure in SetUp makes GoogleTest skip the test body, while
        // TearDown still runs.
        if (values["nginx"].empty() || values["proxy"].empty() || values["temp"].empty())
            FAIL() << "nginx and tinyproxy are not running: these tests need the ctest fixture LoopbackServers";
    }
    void TearDown() override
    {
        // During a test this points into a string local to the test body, so it has to be put back
        // before anything can use it again.
        connectionTestUrl = savedUrl;
        connectionTestPort = savedPort;
        OptionsDialog::TearDown();
    }
    std::string nginxUrl(const char* path) { return "http://127.0.0.1:" + values["nginx"] + path; }

    std::map<std::string, std::string> values;
    // Read when the fixture is constructed, which happens anew for each test and before its body
    // changes the two globals.
    const char* savedUrl = connectionTestUrl;
    int32_t savedPort = connectionTestPort;
};

struct ConnectionCase {
    const char* name;
    bool useProxy, tunnel, auth;
    const char* proxy;     // the servers' name of the proxy's port, or a closed port
    const char* password;  // for the proxy with authorization
    bool portInUrl;        // the URL names nginx's port (a plain proxy reads it there)
    const char* path;
    // The last text the status line must have been given, compared in full.
    const char* status;
};

void PrintTo(const ConnectionCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConnectionTest : public RealServerOptions, public ::testing::WithParamInterface<ConnectionCase> {};

TEST_P(ConnectionTest, ShowsTheOutcomeInTheStatusLine)
{
    const ConnectionCase& c = GetParam();
    // Must outlive the dialog, since connectionTestUrl keeps only a pointer into it. Without the
    // port in the URL, the connection has only connectionTestPort to find nginx by.
    std::string url = c.portInUrl ? nginxUrl(c.path) : std::string("http://127.0.0.1") + c.path;
    connectionTestUrl = url.c_str();
    connectionTestPort = std::stoi(values["nginx"]);
    // A name found among the servers' values stands for that server's port; anything else, such as
    // "1", is used as the port itself.
    std::string proxyPort = values.count(c.proxy) ? values[c.proxy] : c.proxy;
    // "right" is replaced by the password the proxy was started with; any other word is sent as it
    // stands.
    std::string password = std::strcmp(c.password, "right") == 0 ? values["proxypassword"] : c.password;
    std::vector<std::string> texts;
    runOptionsWith(nullptr, [&](HWND frame) {
        selectTab(frame, 2);
        HWND page = internetPage(frame);
        click(page, c.useProxy ? IDC_PROXY_USE : IDC_PROXY_NONE);
        type(page, IDC_PROXY_HOST, "127.0.0.1");
        type(page, IDC_PROXY_PORT, proxyPort.c_str());
        // The order follows the enabled states: the authorization box opens up only once proxy and
        // tunnel are on, and the user name and password only after that box is ticked.
        if (c.tunnel)
            click(page, IDC_PROXY_TUNNEL);
        if (c.auth) {
            click(page, IDC_PROXY_NEEDS_AUTH);
            type(page, IDC_USER_NAME, values["proxyuser"].c_str());
            type(page, IDC_PASSWORD, password.c_str());
        }
        // Installed just before the click, so that the first recorded text is the first one of the
        // connection test and not something shown when the page opened.
        recordStatusLine(page, &texts);
        click(page, IDC_TEST_NOW);
        EXPECT_EQ(statusWindow.load(), cloudsPage(frame)) << "a download's report would not reach the Clouds page";
        saveShot(frame, (std::string("internet-test-") + c.name).c_str());
        press(frame, IDOK);
    });
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Testing internect connection...");
    EXPECT_EQ(texts.back(), c.status);
    EXPECT_EQ(preferences.proxyMode, c.useProxy ? 1 : 0);
    EXPECT_EQ(preferences.proxySslTunnel, c.tunnel ? 1 : 0);
    EXPECT_EQ(std::to_string(preferences.proxyPort), proxyPort);
    EXPECT_EQ(statusWindow.load(), nullptr);
}

// The direct cases still type the plain proxy's port, which must be stored although no proxy is
// used. In the last case the port is 1, which no name among the servers' values matches, and the
// message has to name that host and port.
INSTANTIATE_TEST_SUITE_P(
    Servers, ConnectionTest,
    ::testing::Values(
        ConnectionCase{"Direct", false, false, false, "proxy", "", false, "/hello.txt", "Test successful!"},
        ConnectionCase{"DirectMissingPage", false, false, false, "proxy", "", false, "/no/such/page",
                       "Download failed - File not found"},
        ConnectionCase{"PlainProxy", true, false, false, "proxy", "", true, "/hello.txt", "Test successful!"},
        ConnectionCase{"TunnelWithPassword", true, true, true, "authproxy", "right", false, "/hello.txt",
                       "Test successful!"},
        ConnectionCase{"TunnelWithWrongPassword", true, true, true, "authproxy", "wrong", false, "/hello.txt",
                       "Download failed - Proxy requires authorization"},
        ConnectionCase{"NoProxyListening", true, false, false, "1", "", true, "/hello.txt",
                       "Download failed - Can't connect to proxy server (127.0.0.1:1: connection refused)"}),
    [](const ::testing::TestParamInfo<ConnectionCase>& info) { return std::string(info.param.name); });

TEST_F(RealServerOptions, ADownloadByHandShowsItsProgressAndThenTheStatus)
{
    // A random name keeps runs that share the server's folder apart.
    std::string folderName = "options-" + std::to_string(std::random_device{}());
    std::filesystem::path served = hostPath(values["temp"]) / "www" / folderName;
    std::filesystem::create_directories(served);
    std::vector<uint8_t> gif;
    ASSERT_EQ(buildSyntheticCloudData(checkeredDensity(), gif), 0);
    ASSERT_TRUE(writeWholeFile((served / "clouds1.dat").string().c_str(), gif));
    preferences.cloudType = 0;
    preferences.cloudDataMode = 2;
    preferences.proxyMode = 1;
    std::strcpy(preferences.proxyHost, "127.0.0.1");
    preferences.proxyPort = std::stoi(values["proxy"]);
    // Type 0 downloads from this address. snprintf cuts at the size of the field and always
    // terminates it.
    std::snprintf(dynamicState.clouds1Url, sizeof dynamicState.clouds1Url, "%s",
                  nginxUrl(("/" + folderName + "/clouds1.dat").c_str()).c_str());
    // Makes the dialog open on the Clouds page, so the script needs no tab change.
    currentOptionsPage = 1;

    std::vector<std::string> texts;
    std::vector<int> positions;
    std::string lastDownload, shownAtEnd;
    runOptionsWith(nullptr, [&](HWND frame) {
        HWND page = cloudsPage(frame);
        saveShot(frame, "clouds-before-download");
        // Both recorders go on before the click, as the first report may come at once.
        recordStatusLine(page, &texts);
        recordProgressBar(page, &positions);
        click(page, IDC_DOWNLOAD_NOW);
        // The flag gets up to half a second to be set; otherwise the loop below would end at once,
        // before the download has begun.
        for (int i = 0; i < 50 && !downloadRunning; i++)
            Sleep(10);
        // The download thread sends every report and waits for it: wake for
        // each at once.
        for (DWORD start = GetTickCount(); downloadRunning && GetTickCount() - start < 30000;) {
            pumpMessages();
            // Returns as soon as any message arrives, including one sent from another thread, and
            // after 10 ms at the latest so that downloadRunning is looked at again.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        pumpMessages();
        lastDownload = textOf(page, IDC_LAST_DOWNLOAD);
        shownAtEnd = textOf(page, IDC_STATUS_TEXT);
        saveShot(frame, "clouds-after-download");
        press(frame, IDOK);
    });
    // Cleaned up before the first assertion, which may leave the test. The error code keeps a
    // failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(served, ignored);

    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Downloading...");
    // Searched for anywhere in the list, since other texts may follow it; shownAtEnd is therefore
    // compared with the last recorded text and not with this one.
    auto complete = std::find(texts.begin(), texts.end(), "Download complete");
    EXPECT_NE(complete, texts.end()) << "no \"Download complete\" among " << texts.size() << " texts, last "
                                     << texts.back();
    EXPECT_NE(std::find(positions.begin(), positions.end(), 100), positions.end()) << "the bar never reached 100";
    EXPECT_NE(dynamicState.clouds1LastDownload, 0);
    EXPECT_EQ(lastDownload, formatStatusTime(dynamicState.clouds1LastDownload));
    EXPECT_EQ(shownAtEnd, texts.back());
    EXPECT_TRUE(fileExists(dataFile("Clouds1-60.map").c_str())) << "no cloud map of the working map's width";
}

// ---- The progress dialog of the start-up jobs --------------------------------

std::string seenText;
// What the job saw travels through globals, as the job is a plain function without captures. -1 is
// a position that no progress bar reports.
int seenPosition = -1;
bool seenBold = false;

int32_t reportingJob()
{
    // The dialog is read straight after this call, without pumping messages, so the report has to
    // be on display by the time it returns.
    reportStatus("Unpacking Tiny", 40);
    HWND dialog = statusWindow.load();
    char text[100] = "";
    GetDlgItemTextA(dialog, IDC_STATUS_TEXT, text, sizeof text);
    seenText = text;
    seenPosition = static_cast<int>(SendDlgItemMessageA(dialog, IDC_STATUS_PROGRESS, PBM_GETPOS, 0, 0));
    // Compares handles, not looks: the control must use the very font that SetUp stored in
    // boldDialogFont.
    seenBold =
        reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, IDC_STATUS_TEXT, WM_GETFONT, 0, 0)) == boldDialogFont;
    saveShot(dialog, "progress-dialog");
    // An arbitrary code that must come back unchanged from runWithProgressDialog.
    return 57;
}

TEST_F(OptionsDialog, TheProgressDialogShowsAJobsStatusAndEndsWithItsCode)
{
    seenText.clear();
    EXPECT_EQ(runWithProgressDialog(reportingJob), 57);
    EXPECT_EQ(seenText, "Unpacking Tiny");
    EXPECT_EQ(seenPosition, 40);
    EXPECT_TRUE(seenBold);
    EXPECT_EQ(statusWindow.load(), nullptr);
    char text[statusTextCapacity];
    // Starts at a value other than the expected 0, so a readStatus that left it alone would be
    // noticed. The job's last report was 40, so 0 and "Idle" show that the status was reset after
    // it.
    int32_t progress = -1;
    readStatus(text, &progress);
    EXPECT_STREQ(text, "Idle");
    EXPECT_EQ(progress, 0);
}

}  // namespace
