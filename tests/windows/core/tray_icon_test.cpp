// The tray icon through the shell's notification area under Wine: added with
// the main dialog, the progress frames as the dialog's class icon (also
// during a real render), removed at the end; the help file's messages; and
// the hidden window that a second start talks to.
#include <windows.h>
#include <shellapi.h>

#include <thread>

#include "base/status_report.h"
#include "clouds/cloud_download.h"
#include "render/render_job.h"
#include "tests/file_bytes.h"
#include "tests/windows/core/app_test_support.h"
#include "tests/windows/core/help_viewer.h"
#include "windows/core/front_end_hooks.h"
#include "windows/core/main_dialog.h"
#include "windows/core/messages.h"
#include "windows/core/single_instance.h"
#include "windows/core/tray_icon.h"
#include "windows/resources/resource_ids.h"

namespace {

// With LR_SHARED, loading the same icon in the same size again gives the same handle. The tests
// can therefore compare handles instead of pixels, and nobody may destroy them.
HICON programIcon(int id, int size = 32)
{
    return static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_SHARED));
}

// The icon the window shows: its own when it has one, else its class's.
HICON shownIcon(HWND window, int which)
{
    if (HICON own = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, which, 0)))
        return own;
    return reinterpret_cast<HICON>(GetClassLongPtrA(window, which == ICON_BIG ? GCLP_HICON : GCLP_HICONSM));
}

// The title bar (small) and the task switcher (large) both show the frame.
::testing::AssertionResult showsIcon(HWND window, int id)
{
    if (shownIcon(window, ICON_BIG) != programIcon(id, 32))
        return ::testing::AssertionFailure() << "the large icon is not " << id;
    if (shownIcon(window, ICON_SMALL) != programIcon(id, 16))
        return ::testing::AssertionFailure() << "the small icon is not " << id;
    return ::testing::AssertionSuccess();
}

HICON classIcon(HWND window)
{
    return shownIcon(window, ICON_SMALL);
}

class TrayIconTest : public AppFolders {
protected:
    void SetUp() override
    {
        AppFolders::SetUp();
        preferences.showTrayIcon = 1;
    }
    void TearDown() override
    {
        // Null when a test created no dialog or has already seen it destroyed. The icon goes
        // first, while the window it belongs to still exists.
        if (dialog) {
            updateTrayIcon(-2);
            DestroyWindow(dialog);
        }
        // These displays and hooks are global; clearing them keeps a later test's render or
        // download from calling into a dialog that is gone.
        setRenderProgressDisplay(nullptr);
        setStatusDisplay(nullptr);
        setCloudDownloadHooks(CloudDownloadHooks{});
        AppFolders::TearDown();
    }
    // A failed ASSERT leaves this function but not the test that called it, so such a test still
    // runs on with a null dialog.
    void createDialog()
    {
        dialog = createMainDialog();
        ASSERT_NE(dialog, nullptr) << "creation failed with " << mainDialogCreationError;
        ASSERT_EQ(mainDialog, dialog);
    }

    HWND dialog = nullptr;
};

TEST_F(TrayIconTest, AddedWithTheDialogAndRemovedAtTheEnd)
{
    createDialog();
    EXPECT_TRUE(shellHasIcon(dialog));
    EXPECT_TRUE(showsIcon(dialog, 201));
    EXPECT_EQ(updateTrayIcon(-2), 0);
    EXPECT_FALSE(shellHasIcon(dialog));
    EXPECT_EQ(updateTrayIcon(-1), 0);  // the taskbar came back: added again
    EXPECT_TRUE(shellHasIcon(dialog));
}

TEST_F(TrayIconTest, ProgressShowsItsFrame)
{
    createDialog();
    struct Case {
        int32_t progress, icon;
    };
    // 50 comes twice to show that repeating a frame also succeeds, and 250 that a value beyond the
    // range falls back to the idle icon.
    for (Case c : {Case{0, 202}, Case{50, 208}, Case{50, 208}, Case{99, 213}, Case{100, 201}, Case{250, 201}}) {
        EXPECT_EQ(updateTrayIcon(c.progress), 0) << c.progress;
        EXPECT_TRUE(showsIcon(dialog, c.icon)) << c.progress;
    }
    EXPECT_TRUE(shellHasIcon(dialog));
}

// Counts the WM_NCPAINT messages sent to the main dialog, the ones that make a window draw its
// frame and title bar. The test sets it to 0 before each progress value.
int captionPaints = 0;
LRESULT CALLBACK countCaptionPaints(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_NCPAINT && sent->hwnd == mainDialog)
        captionPaints++;
    // Windows ignores the first argument, so the hook's handle need not be kept in a global for
    // this call.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The caption of a shown dialog is painted again with each new frame, so
// that the title bar shows it and not the frame it had before.
TEST_F(TrayIconTest, EachFramePaintsTheCaptionAgain)
{
    createDialog();
    ShowWindow(dialog, SW_SHOWNORMAL);
    pumpFor(50);
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, countCaptionPaints, nullptr, GetCurrentThreadId());
    // The values lie far enough apart that each picks another frame, so each must cause a repaint.
    for (int32_t progress : {10, 40, 70, 100}) {
        SCOPED_TRACE(progress);
        captionPaints = 0;
        std::thread worker([progress] { updateTrayIcon(progress); });  // as a render worker does
        // This thread owns the dialog and handles no messages while it joins. updateTrayIcon must
        // therefore not wait for the dialog to answer a sent message, or the test would hang here.
        worker.join();
        // The repaint happens once this thread handles its messages again. The loop stops at the
        // first one and gives up after 500 rounds.
        for (int i = 0; i < 500 && captionPaints == 0; i++)
            pumpFor(2);
        EXPECT_GT(captionPaints, 0);
    }
    UnhookWindowsHookEx(hook);
    SendMessageA(dialog, WM_CLOSE, 0, 0);
}

TEST_F(TrayIconTest, WithoutTheTrayIconOnlyTheWindowIconChanges)
{
    preferences.showTrayIcon = 0;
    createDialog();
    EXPECT_FALSE(shellHasIcon(dialog));
    // Without a tray icon the call still reports success and still changes the window's icon:
    // progress 30 shows frame 205.
    EXPECT_EQ(updateTrayIcon(30), 0);
    EXPECT_TRUE(showsIcon(dialog, 205));
    EXPECT_FALSE(shellHasIcon(dialog));
}

TEST_F(TrayIconTest, FramesFollowARender)
{
    createDialog();
    installFrontEndHooks();
    // A large picture makes the render last long enough for the polling below to catch several
    // frames.
    screenWidth = 1280;
    screenHeight = 1024;
    ASSERT_EQ(requestRender(0, 0, false), 0);
    std::vector<HICON> seen;
    while (renderSlots[0].busy) {
        HICON icon = classIcon(dialog);
        // Only changes are noted, so a frame that stays for many polls is stored once.
        if (seen.empty() || seen.back() != icon)
            seen.push_back(icon);
        Sleep(1);
    }
    int frames = 0;
    for (HICON icon : seen)
        for (int id = 202; id <= 213; id++)
            frames += icon == programIcon(id, 16);
    // Polling can miss frames on a fast machine, so two of the twelve progress frames are enough.
    EXPECT_GE(frames, 2) << seen.size() << " icons seen";
    EXPECT_TRUE(showsIcon(dialog, 201));  // idle again at the end
    EXPECT_EQ(renderSlots[0].result, 0);
}

TEST_F(TrayIconTest, ClickShowsTheDialog)
{
    createDialog();
    EXPECT_FALSE(IsWindowVisible(dialog));
    // Moving the mouse over the icon must not open the dialog; pressing the left button does.
    onTrayMessage(WM_MOUSEMOVE);
    pumpFor(100);
    EXPECT_FALSE(IsWindowVisible(dialog));
    onTrayMessage(WM_LBUTTONDOWN);
    pumpFor(200);
    EXPECT_TRUE(IsWindowVisible(dialog));
    SendMessageA(dialog, WM_CLOSE, 0, 0);  // the close box acts as Cancel: hidden
    EXPECT_FALSE(IsWindowVisible(dialog));
}

TEST_F(TrayIconTest, SecondStartIsPassedToTheDialog)
{
    createDialog();
    // This window stands for the first start. A second start finds it and signals it, and the
    // first one answers by showing its dialog, not the hidden window.
    HWND hidden = createInstanceWindow(GetModuleHandleA(nullptr));
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(findRunningInstance(), hidden);
    EXPECT_FALSE(IsWindowVisible(hidden));
    signalRunningInstance(hidden, false);
    // The dialog appears while this thread handles its messages, so the check has to come after
    // the pumping.
    pumpFor(200);
    EXPECT_TRUE(IsWindowVisible(dialog));
    DestroyWindow(hidden);
    EXPECT_EQ(findRunningInstance(), nullptr);
}

// What the tray menu showed while it was open: each item's command, text
// and whether it could be chosen, and the default item.
struct ShownItem {
    // The command is 0 for a separator, whose text is empty.
    UINT command;
    std::string text;
    bool enabled;
};
struct ShownMenu {
    std::vector<ShownItem> items;
    int defaultPosition = -1;
};
ShownMenu shownMenu;

// Runs from a timer while the menu is open. An open menu blocks onTrayMessage but has a message
// loop of its own, which still delivers the timer to this function.
void CALLBACK readOpenMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    // "#32768" is the system's window class for menus. If no menu is open yet, the function
    // returns with the timer still running and tries again at the next tick.
    HWND popup = FindWindowA("#32768", nullptr);
    HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0)) : nullptr;
    if (!menu)
        return;
    // Stopped before reading, so that a second tick cannot add the items twice.
    KillTimer(nullptr, timer);
    for (int position = 0; position < GetMenuItemCount(menu); position++) {
        char text[64] = "";
        GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
        UINT state = GetMenuState(menu, position, MF_BYPOSITION);
        shownMenu.items.push_back({GetMenuItemID(menu, position), text, !(state & (MF_GRAYED | MF_DISABLED))});
    }
    shownMenu.defaultPosition = static_cast<int>(GetMenuDefaultItem(menu, TRUE, 0));
    // Closes the menu without a choice, which lets onTrayMessage return to the test.
    EndMenu();
}

TEST_F(TrayIconTest, RightClickMenuEnablesWhatCanBeDone)
{
    createDialog();
    struct Case {
        uint8_t wallpaper, screenSaver;
        int32_t cloudDataMode;
        bool update, download, saver;
    };
    // "Update Wallpaper" follows the wallpaper's active flag and "Screen Saver" the screen
    // saver's. In these rows the download is enabled with modes 1 and 2 and greyed with 0.
    const Case cases[] = {{1, 1, 2, true, true, true},
                          {0, 0, 0, false, false, false},
                          {1, 0, 1, true, true, false},
                          {0, 1, 0, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.wallpaper) << int(c.screenSaver) << c.cloudDataMode);
        viewCopies[wallpaperCopy].active = c.wallpaper;
        viewCopies[screenSaverCopy].active = c.screenSaver;
        preferences.cloudDataMode = c.cloudDataMode;
        shownMenu = ShownMenu{};
        // Set before the click, since the next call does not come back until something closes the
        // menu.
        UINT_PTR timer = SetTimer(nullptr, 0, 20, readOpenMenu);
        onTrayMessage(WM_RBUTTONDOWN);  // returns once the menu is closed
        KillTimer(nullptr, timer);
        // Must stop the test on failure: the loop below reads seven items by index.
        ASSERT_EQ(shownMenu.items.size(), 7u);
        const ShownItem expected[] = {{IDM_UPDATE_WALLPAPER, "&Update Wallpaper", c.update},
                                      {IDM_DOWNLOAD_CLOUDS, "Download Clouds", c.download},
                                      {0, "", true},
                                      {IDM_SCREEN_SAVER, "Screen Saver", c.saver},
                                      {IDM_SHOW_OPTIONS, "&Options", true},
                                      {0, "", true},
                                      {IDM_QUIT, "&Quit Lumaterra", true}};
        for (int i = 0; i < 7; i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shownMenu.items[i].command, expected[i].command);
            EXPECT_EQ(shownMenu.items[i].text, expected[i].text);
            // For separators the enabled state is not compared.
            if (expected[i].command != 0)
                EXPECT_EQ(shownMenu.items[i].enabled, expected[i].enabled);
        }
        // Position 4, counted from 0 and with the first separator included, is "&Options".
        EXPECT_EQ(shownMenu.defaultPosition, 4);
    }
}

// The system menu's last entry quits like the Quit button: the settings are
// saved, the dialog goes and the message loop is told to end.
TEST_F(TrayIconTest, SystemMenuQuitEndsTheProgram)
{
    createDialog();
    HMENU systemMenu = GetSystemMenu(dialog, FALSE);
    char text[64] = "";
    ASSERT_GT(GetMenuStringA(systemMenu, IDM_QUIT, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_STREQ(text, "&Quit Lumaterra");
    int count = GetMenuItemCount(systemMenu);
    EXPECT_EQ(GetMenuItemID(systemMenu, count - 1), static_cast<UINT>(IDM_QUIT));
    // The entry before the last must be a separator that sets Quit apart from the system's own
    // commands.
    EXPECT_EQ(GetMenuState(systemMenu, count - 2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    // Sent, not posted, so the quitting is done when the call returns and its effects can be
    // checked at once.
    SendMessageA(dialog, WM_SYSCOMMAND, IDM_QUIT, 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(mainDialog, nullptr);
    EXPECT_EQ(readBytes(dataFile("Preferences.dcf")).size(), 568u);
    MSG quit;
    // Also takes WM_QUIT out of the queue; left there, it would end the message loop of a later
    // test on this thread.
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    updateTrayIcon(-2);
    // The program destroyed the dialog itself. Null makes TearDown skip it, so no dead handle is
    // used there.
    dialog = nullptr;
}

// When Explorer restarts, its new taskbar announces itself; the icon that
// went with the old one is added again, or stays away when it is off.
TEST_F(TrayIconTest, TheIconComesBackWithANewTaskbar)
{
    // Windows gives the same number for the same string, so this is the message a real taskbar
    // would broadcast.
    UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    taskbarCreatedMessage = taskbarCreated;
    createDialog();
    // The order matters: the round with 1 brings the icon back, which the round with 0 needs at
    // its start. The other way round, the second round would fail at once.
    for (uint8_t shown : {1, 0}) {
        SCOPED_TRACE(int(shown));
        ASSERT_TRUE(shellHasIcon(dialog));
        // The old taskbar went with its icons.
        NOTIFYICONDATAA data = {};
        data.cbSize = sizeof data;
        data.hWnd = dialog;
        data.uID = trayIconId;
        // Goes straight to the shell and past updateTrayIcon, so the program does not learn of the
        // loss, just as when Explorer ends. The window and the id together name the icon.
        Shell_NotifyIconA(NIM_DELETE, &data);
        ASSERT_FALSE(shellHasIcon(dialog));
        preferences.showTrayIcon = shown;
        SendMessageA(dialog, taskbarCreated, 0, 0);
        EXPECT_EQ(shellHasIcon(dialog), shown == 1);
    }
}

TEST(Messages, ManualMessagesNameTheFile)
{
    programInstance = GetModuleHandleA(nullptr);
    mainDialog = nullptr;
    char savedProgram[maxPathLength];
    // programFolder is global, so it is copied whole and restored before the checks, where a
    // failed ASSERT could leave the test early.
    std::memcpy(savedProgram, programFolder, sizeof savedProgram);
    std::snprintf(programFolder, maxPathLength, "%s", "C:\\windows");  // no manual there
    MessageBoxWatcher boxes;
    showMessage(28, MB_ICONSTOP, "Lumaterra.chm");
    openHelp("GeneralOptions.htm");
    std::memcpy(programFolder, savedProgram, sizeof savedProgram);
    std::vector<std::string> shown = boxes.texts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Could not display the manual \"Lumaterra.chm\".\nPlease make sure that a viewer for this "
                        "file type is installed on your system.");
    // Whether the text says "display" or "find" depends on a viewer being installed on the
    // machine, so just the common beginning and the file name are compared.
    EXPECT_EQ(shown[1].rfind("Could not ", 0), 0u);
    EXPECT_NE(shown[1].find("Lumaterra.chm"), std::string::npos) << shown[1];
}

class HelpTest : public AppFolders {
protected:
    // The file must exist before this is called: GetShortPathNameA fails for a missing file, and
    // the result would then be an empty string.
    std::string shortManualPath()
    {
        char path[MAX_PATH] = "";
        std::string manual = std::string(programFolder) + "\\Lumaterra.chm";
        GetShortPathNameA(manual.c_str(), path, sizeof path);
        return path;
    }
};

// The viewer gets the manual's short path, with "::/" and the topic when
// there is one, all in double quotes.
TEST_F(HelpTest, TheViewerGetsTheManualAndItsTopic)
{
    ASSERT_TRUE(writeWholeFile(programFile("Lumaterra.chm").c_str(), {'I', 'T', 'S', 'F'}));
    HelpViewer viewer;
    struct Case {
        const char* topic;
        std::string quoted;
    };
    // With a topic the argument ends in "::/GeneralOptions.htm"; a null and an empty topic both
    // give the manual's path alone.
    const Case cases[] = {{"GeneralOptions.htm", "\"" + shortManualPath() + "::/GeneralOptions.htm\""},
                          {nullptr, "\"" + shortManualPath() + "\""},
                          {"", "\"" + shortManualPath() + "\""}};
    MessageBoxWatcher boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic ? c.topic : "no topic");
        openHelp(c.topic);
        std::string arguments = viewer.arguments();
        // Keeps the subtraction below from wrapping around when the arguments are shorter than
        // expected.
        ASSERT_GE(arguments.size(), c.quoted.size()) << arguments;
        // Only the end is compared, as the viewer's command may put text of its own before the
        // manual.
        EXPECT_EQ(arguments.substr(arguments.size() - c.quoted.size()), c.quoted) << arguments;
    }
    EXPECT_TRUE(boxes.texts().empty());
}

// Without a viewer for the type the manual cannot be displayed (28); with
// one but without the file it cannot be found (29).
TEST_F(HelpTest, NoViewerAndNoManualEachHaveTheirMessage)
{
    // Declared outside the two blocks: each block ends its viewer and box watcher before the next
    // begins, while the texts are still needed afterwards.
    std::vector<std::string> shown;
    {
        HelpViewer none(false);
        ASSERT_TRUE(writeWholeFile(programFile("Lumaterra.chm").c_str(), {'I', 'T', 'S', 'F'}));
        MessageBoxWatcher boxes;
        openHelp("GeneralOptions.htm");
        shown = boxes.texts();
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Could not display the manual \"Lumaterra.chm\".\nPlease make sure that a viewer for this "
                        "file type is installed on your system.");
    // Turns the case round for the second half: now there is a viewer but no manual.
    std::remove(programFile("Lumaterra.chm").c_str());
    {
        HelpViewer viewer;
        MessageBoxWatcher boxes;
        openHelp("GeneralOptions.htm");
        shown = boxes.texts();
    }
    ASSERT_EQ(shown.size(), 1u);
    std::string missing = std::string(programFolder) + "\\Lumaterra.chm";
    EXPECT_EQ(shown[0], "Could not find the manual \"" + missing + "\".\nPlease reinstall the program.");
}

TEST(Messages, PumpKeepsTheQuit)
{
    PostQuitMessage(3);
    // An ordinary message for the pump to handle besides the quit. With a null window it goes to
    // this thread's own queue.
    PostMessageA(nullptr, WM_NULL, 0, 0);
    pumpMessages();
    MSG message;
    // The quit must still be there with its exit code 3. Had the pump swallowed it, the program's
    // outer message loop would not learn that it should end.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
}

}  // namespace
