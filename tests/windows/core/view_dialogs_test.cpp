// Tests of the view option dialogs inside the program: the main dialog's
// "Advanced..." buttons open them over the copy of the tab that is shown,
// and while one is open the screen preview file "LMScrPrv.bmp" is rendered
// again after a change. Real windows under Wine, driven by messages; a
// thread timer drives the modal dialog.
#include "tests/windows/core/app_test_support.h"

#include <commctrl.h>

#include <cstring>
#include <functional>

#include "render/render_job.h"
#include "tests/file_bytes.h"
#include "tests/windows/ui/dialog_script.h"
#include "windows/core/main_dialog.h"
#include "windows/core/messages.h"
#include "windows/resources/resource_ids.h"
#include "windows/resources/view_dialog_ids.h"
#include "windows/ui/program_messages.h"
#include "windows/ui/ui_classes.h"

namespace {

// What the modal dialog gets done once it is open.
OpenDialogScript script;

void CALLBACK runScript(HWND, UINT, UINT_PTR timer, DWORD)
{
    runOpenDialogScript(script, timer);
}

int helpOpened = 0;

class ViewDialogsInProgramTest : public AppFolders {
protected:
    void SetUp() override
    {
        AppFolders::SetUp();
        MainDialogHooks calls = quietMainDialogHooks();
        calls.openHelp = [](const char*) { helpOpened++; };
        mainDialogHooks = calls;
        helpOpened = 0;
        preferences.showTrayIcon = 0;
        screenWidth = 800;
        screenHeight = 400;
        setDesktopSize(screenWidth, screenHeight);
        registerProgramUiClasses();
        dialog = createMainDialog();
        ASSERT_NE(dialog, nullptr);
        KillTimer(dialog, mainTimerId);  // the scheduler has tests of its own
        ShowWindow(dialog, SW_SHOWNORMAL);
        pumpFor(20);
        ASSERT_TRUE(waitForPreviews());
    }
    void TearDown() override
    {
        closeMainDialog(dialog);
        AppFolders::TearDown();
    }
    void switchTab(int index)
    {
        HWND tabs = GetDlgItem(dialog, IDC_MAIN_TABS);
        TabCtrl_SetCurSel(tabs, index);
        NMHDR header = {tabs, IDC_MAIN_TABS, static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageA(dialog, WM_NOTIFY, IDC_MAIN_TABS, reinterpret_cast<LPARAM>(&header));
        ASSERT_TRUE(waitForPreviews());
    }
    // Presses an "Advanced..." button; the steps run in the dialog it opens.
    void openAdvanced(int buttonId, const char* title, std::function<void(HWND)> steps)
    {
        script = OpenDialogScript{};
        script.title = title;
        script.steps = std::move(steps);
        UINT_PTR timer = SetTimer(nullptr, 0, 20, runScript);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
        KillTimer(nullptr, timer);
        EXPECT_TRUE(script.ran) << title << " did not open";
    }

    HWND dialog = nullptr;
};

// Waits (a bound, not a measurement) until the preview file differs from
// the given bytes and no preview runs.
bool previewBecomesOtherThan(const std::vector<uint8_t>& before, const std::string& path)
{
    for (int i = 0; i < 1000; i++) {
        pumpFor(10);
        if (!screenPreview.busy && readBytes(path) != before)
            return true;
    }
    return false;
}

TEST_F(ViewDialogsInProgramTest, DayViewEditsTheShownTabsCopyAndThePreviewFollowsTheChange)
{
    std::string preview = dataFile("LMScrPrv.bmp");
    for (int tab : {wallpaperCopy, screenSaverCopy}) {
        SCOPED_TRACE(tab == wallpaperCopy ? "wallpaper tab" : "screen-saver tab");
        switchTab(tab);
        std::vector<uint8_t> before = readBytes(preview);
        ASSERT_FALSE(before.empty());
        bool followed = false;
        openAdvanced(IDC_DAY_VIEW_ADVANCED, "Day view", [&](HWND day) {
            HWND slider = GetDlgItem(day, IDC_DAY_BRIGHTNESS_SLIDER);
            SetFocus(slider);
            SendMessageA(slider, WM_KEYDOWN, VK_END, 0);
            SendMessageA(slider, WM_KEYUP, VK_END, 0);
            followed = previewBecomesOtherThan(before, preview);
            SendMessageA(day, WM_COMMAND, IDC_VIEW_HELP, 0);
            SendMessageA(day, WM_COMMAND, IDOK, 0);
        });
        EXPECT_TRUE(followed) << "the preview shows the brighter day while the dialog is open";
        EXPECT_EQ(viewCopies[tab].dayBrightness, 100);
        EXPECT_EQ(viewCopies[1 - tab].dayBrightness, tab == wallpaperCopy ? 0 : 100);
    }
    EXPECT_EQ(helpOpened, 2);
}

// Every "Advanced..." button of the view layers opens its own dialog, and
// Cancel there leaves the copy as it was.
TEST_F(ViewDialogsInProgramTest, EachAdvancedButtonOpensItsDialogAndCancelKeepsTheCopy)
{
    struct Case {
        int buttonId;
        const char* title;
    };
    const ViewSettings before = viewCopies[wallpaperCopy];
    for (Case c : {Case{IDC_DAY_VIEW_ADVANCED, "Day view"}, Case{IDC_NIGHT_VIEW_ADVANCED, "Night view"},
                   Case{IDC_CLOUDS_ADVANCED, "Clouds"}, Case{IDC_BACKGROUND_ADVANCED, "Background"},
                   Case{IDC_SMOOTHING_ADVANCED, "Smoothing"}}) {
        openAdvanced(c.buttonId, c.title, [&](HWND opened) {
            SendDlgItemMessageA(opened, 1090, TBM_SETPOS, TRUE, 0);
            SendMessageA(opened, UM_STORE, 0, 0);
            SendMessageA(opened, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(std::memcmp(&before, &viewCopies[wallpaperCopy], sizeof before), 0) << c.title;
    }
}

}  // namespace
