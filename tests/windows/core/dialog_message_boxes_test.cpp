// Tests of the message boxes shown while a modal dialog of the main dialog is
// open, its own questions and the program's messages: the box belongs to that
// dialog, so that closing it leaves the main dialog disabled behind the
// dialog that is still open. Real windows under Wine, driven by messages; a
// thread timer drives the modal dialogs.
#include "tests/windows/core/app_test_support.h"

#include "settings/presets.h"
#include "tests/windows/ui/dialog_script.h"
#include "windows/core/main_dialog.h"
#include "windows/core/messages.h"
#include "windows/resources/path_dialog_ids.h"
#include "windows/resources/resource_ids.h"

namespace {

class DialogMessageBoxesTest : public AppFolders {
protected:
    void SetUp() override
    {
        AppFolders::SetUp();
        MainDialogHooks calls = quietMainDialogHooks();
        mainDialogHooks = calls;
        preferences.showTrayIcon = 0;
        registerProgramUiClasses();
        dialog = createMainDialog();
        ASSERT_NE(dialog, nullptr);
        KillTimer(dialog, mainTimerId);  // the scheduler has tests of its own
        ShowWindow(dialog, SW_SHOWNORMAL);
        ASSERT_TRUE(waitForPreviews());
    }
    void TearDown() override
    {
        closeMainDialog(dialog);
        AppFolders::TearDown();
    }

    HWND dialog = nullptr;
};

// The dialog of this thread that is neither of the two given; null while
// there is none.
HWND dialogOtherThan(HWND first, HWND second)
{
    for (HWND shown : threadDialogs())
        if (shown != first && shown != second)
            return shown;
    return nullptr;
}

TEST_F(DialogMessageBoxesTest, TheDeleteQuestionOfThePresetDialogBelongsToIt)
{
    ViewSettings night = viewCopies[wallpaperCopy];
    night.labelFontSize = 9;
    ASSERT_EQ(savePreset(dataFile("Night.lmp").c_str(), night), 0);
    HWND preset = nullptr, box = nullptr, boxOwner = nullptr;
    bool mainEnabledWithBox = true, mainEnabledAfterBox = true, presetEnabledAfterBox = false;
    int32_t result = runDialogScript(
        [&] {
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_PRESET, BN_CLICKED), 0);
            return 1;
        },
        {waitForDialog("Preset", &preset),
         doStep([&] { selectListItem(preset, IDC_PRESET_FILES, findListItem(preset, IDC_PRESET_FILES, "Night")); }),
         postCommand(&preset, IDC_PRESET_DELETE),
         [&] {
             box = dialogOtherThan(dialog, preset);
             if (!box)
                 return false;
             boxOwner = GetWindow(box, GW_OWNER);
             mainEnabledWithBox = IsWindowEnabled(dialog) != FALSE;
             PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
             return true;
         },
         [&] {
             if (IsWindow(box))
                 return false;
             mainEnabledAfterBox = IsWindowEnabled(dialog) != FALSE;
             presetEnabledAfterBox = IsWindowEnabled(preset) != FALSE;
             return true;
         },
         postCommand(&preset, IDCANCEL)});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(boxOwner, preset) << "the box belongs to the dialog that asks";
    EXPECT_FALSE(mainEnabledWithBox);
    EXPECT_FALSE(mainEnabledAfterBox) << "the main dialog stays disabled while the Preset dialog is open";
    EXPECT_TRUE(presetEnabledAfterBox);
    EXPECT_TRUE(IsWindowEnabled(dialog)) << "the main dialog is enabled again once the Preset dialog is closed";
    EXPECT_NE(GetFileAttributesA(dataFile("Night.lmp").c_str()), INVALID_FILE_ATTRIBUTES)
        << "Cancel in the question keeps the preset";
}

// The box that showMessage opens inside a script step: a timer of its own,
// which the box's loop runs, notes the box's owner and closes it.
struct BoxCloser {
    HWND mainDialog = nullptr;
    HWND openDialog = nullptr;
    HWND boxOwner = nullptr;
    int ticks = 0;
};
BoxCloser closer;

void CALLBACK closeProgramBox(HWND, UINT, UINT_PTR, DWORD)
{
    HWND box = dialogOtherThan(closer.mainDialog, closer.openDialog);
    if (box) {
        closer.boxOwner = GetWindow(box, GW_OWNER);
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    } else if (++closer.ticks > 500) {
        for (HWND shown : threadDialogs())  // never wait for a person
            PostMessageA(shown, WM_COMMAND, IDCANCEL, 0);
    }
}

// A message of the program itself (here: the help file could not be shown,
// as after the dialog's Help button) while the Preset dialog is open.
TEST_F(DialogMessageBoxesTest, AProgramMessageWhileThePresetDialogIsOpenBelongsToIt)
{
    HWND preset = nullptr;
    bool mainEnabledAfterBox = true;
    closer = BoxCloser{};
    closer.mainDialog = dialog;
    int32_t result = runDialogScript(
        [&] {
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_PRESET, BN_CLICKED), 0);
            return 1;
        },
        {waitForDialog("Preset", &preset), doStep([&] {
             closer.openDialog = preset;
             UINT_PTR timer = SetTimer(nullptr, 0, 20, closeProgramBox);
             showMessage(IDS_MANUAL_NOT_DISPLAYED, MB_ICONSTOP, "Lumaterra.chm");
             KillTimer(nullptr, timer);
             mainEnabledAfterBox = IsWindowEnabled(dialog) != FALSE;
         }),
         postCommand(&preset, IDCANCEL)});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(closer.boxOwner, preset);
    EXPECT_FALSE(mainEnabledAfterBox) << "the main dialog stays disabled while the Preset dialog is open";
    EXPECT_TRUE(IsWindowEnabled(dialog));
}

}  // namespace
