// The tray icon through the shell's notification area under Wine: added with
// the main dialog, the progress frames as the dialog's class icon (also
// during a real render), removed at the end; the help file's messages; and
// the hidden window that a second start talks to.
#include <windows.h>
#include <shellapi.h>

#include "base/status_report.h"
#include "clouds/cloud_download.h"
#include "windows/core/front_end_hooks.h"
#include "windows/core/main_dialog.h"
#include "windows/core/messages.h"
#include "windows/core/single_instance.h"
#include "windows/core/tray_icon.h"
#include "render/render_job.h"
#include "tests/windows/core/app_test_support.h"

namespace {

HICON programIcon(int id, int size = 32)
{
    return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_SHARED));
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
        if (dialog) {
            updateTrayIcon(-2);
            DestroyWindow(dialog);
        }
        setRenderProgressDisplay(nullptr);
        setStatusDisplay(nullptr);
        setCloudFrontEnd(CloudFrontEnd{});
        AppFolders::TearDown();
    }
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
    for (Case c : {Case{0, 202}, Case{50, 208}, Case{50, 208}, Case{99, 213}, Case{100, 201}, Case{250, 201}}) {
        EXPECT_EQ(updateTrayIcon(c.progress), 0) << c.progress;
        EXPECT_TRUE(showsIcon(dialog, c.icon)) << c.progress;
    }
    EXPECT_TRUE(shellHasIcon(dialog));
}

TEST_F(TrayIconTest, WithoutTheTrayIconOnlyTheWindowIconChanges)
{
    preferences.showTrayIcon = 0;
    createDialog();
    EXPECT_FALSE(shellHasIcon(dialog));
    EXPECT_EQ(updateTrayIcon(30), 0);
    EXPECT_TRUE(showsIcon(dialog, 205));
    EXPECT_FALSE(shellHasIcon(dialog));
}

TEST_F(TrayIconTest, FramesFollowARender)
{
    createDialog();
    installFrontEndHooks();
    screenWidth = 1280;
    screenHeight = 1024;
    ASSERT_EQ(requestRender(0, 0, false), 0);
    std::vector<HICON> seen;
    while (renderSlots[0].busy) {
        HICON icon = classIcon(dialog);
        if (seen.empty() || seen.back() != icon)
            seen.push_back(icon);
        Sleep(1);
    }
    int frames = 0;
    for (HICON icon : seen)
        for (int id = 202; id <= 213; id++)
            frames += icon == programIcon(id, 16);
    EXPECT_GE(frames, 2) << seen.size() << " icons seen";
    EXPECT_TRUE(showsIcon(dialog, 201));  // idle again at the end
    EXPECT_EQ(renderSlots[0].result, 0);
}

TEST_F(TrayIconTest, ClickShowsTheDialog)
{
    createDialog();
    EXPECT_FALSE(IsWindowVisible(dialog));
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
    HWND hidden = createInstanceWindow(GetModuleHandleA(nullptr));
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(findRunningInstance(), hidden);
    EXPECT_FALSE(IsWindowVisible(hidden));
    signalRunningInstance(hidden, false);
    pumpFor(200);
    EXPECT_TRUE(IsWindowVisible(dialog));
    DestroyWindow(hidden);
    EXPECT_EQ(findRunningInstance(), nullptr);
}

TEST(Messages, ManualMessagesNameTheFile)
{
    programInstance = GetModuleHandleA(nullptr);
    mainDialog = nullptr;
    char savedProgram[maxPathLength];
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
    EXPECT_EQ(shown[1].rfind("Could not ", 0), 0u);
    EXPECT_NE(shown[1].find("Lumaterra.chm"), std::string::npos) << shown[1];
}

TEST(Messages, PumpKeepsTheQuit)
{
    PostQuitMessage(3);
    PostMessageA(nullptr, WM_NULL, 0, 0);
    pumpMessages();
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
}

}  // namespace
