// Tests of the colour swatch: it shows its colour, a double click opens the
// system colour picker (found by class "#32770" and closed by the test), a
// confirmed colour lands in the holder and is told to the dialog, a cancel
// changes nothing, and all swatches share the picker's custom colours.
#include "tests/windows/ui/ui_test_support.h"

#include <colordlg.h>

#include "windows/ui/color_swatch.h"

namespace {

// What the test does in the picker once it is open.
struct PickerScript {
    COLORREF color = 0;      // typed into the red, green and blue boxes
    bool addCustom = false;  // press "Add to Custom Colors"
    int button = IDOK;       // then this button
    HWND owner = nullptr;
    bool seen = false;
    int ticks = 0;
    bool pickFirstCustom = false;  // instead of typing, click the first custom colour
};
PickerScript script;

void setNumber(HWND picker, int id, int value)
{
    SetDlgItemTextA(picker, id, std::to_string(value).c_str());
}

void CALLBACK drivePicker(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND picker = findOwnedDialog(script.owner);
    if (!picker) {
        if (++script.ticks > 200)  // never wait for a person
            KillTimer(nullptr, timer);
        return;
    }
    KillTimer(nullptr, timer);
    script.seen = true;
    if (script.pickFirstCustom) {
        RECT cells;
        GetWindowRect(GetDlgItem(picker, COLOR_CUSTOM1), &cells);
        MapWindowPoints(nullptr, picker, reinterpret_cast<POINT*>(&cells), 2);
        int x = cells.left + (cells.right - cells.left) / 16, y = cells.top + (cells.bottom - cells.top) / 4;
        SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(picker, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        PostMessageA(picker, WM_COMMAND, MAKEWPARAM(script.button, BN_CLICKED), 0);
        return;
    }
    setNumber(picker, COLOR_RED, GetRValue(script.color));
    setNumber(picker, COLOR_GREEN, GetGValue(script.color));
    setNumber(picker, COLOR_BLUE, GetBValue(script.color));
    if (script.addCustom)
        SendMessageA(picker, WM_COMMAND, MAKEWPARAM(COLOR_ADD, BN_CLICKED), 0);
    PostMessageA(picker, WM_COMMAND, MAKEWPARAM(script.button, BN_CLICKED), 0);
}

class ColorSwatchTest : public TestDialogFixture {
protected:
    // Double-clicks the control (a swatch or the "Change..." button's
    // swatch) with the picker driven by the script; returns once it closed.
    void doubleClick(HWND window, COLORREF color, int button, bool addCustom = false)
    {
        script = PickerScript{color, addCustom, button, dialog};
        UINT_PTR timer = SetTimer(nullptr, 0, 20, drivePicker);
        SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, pointParam(3, 3));
        KillTimer(nullptr, timer);
        pumpMessages();
        EXPECT_EQ(findOwnedDialog(dialog), nullptr);
    }
    int notificationsOf(int id) const
    {
        int count = 0;
        for (const Notification& n : dialogState.notifications)
            count += n.id == id && n.lParam == 0;
        return count;
    }
};

TEST_F(ColorSwatchTest, ShowsItsColourAndTheButtonFaceWithoutOne)
{
    dialogState.colorA = RGB(10, 120, 230);
    ControlPicture swatch = pictureOf(item(IDC_SWATCH_A));
    EXPECT_EQ(swatch.at(swatch.width / 2, swatch.height / 2), RGB(10, 120, 230));
    attachColorSwatch(dialog, IDC_SWATCH_B, nullptr);
    ControlPicture empty = pictureOf(item(IDC_SWATCH_B));
    EXPECT_EQ(empty.at(empty.width / 2, empty.height / 2), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ColorSwatchTest, ConfirmedColourLandsInTheHolderAndIsToldToTheDialog)
{
    dialogState.colorA = RGB(1, 2, 3);
    doubleClick(item(IDC_SWATCH_A), RGB(10, 200, 30), IDOK);
    EXPECT_TRUE(script.seen);
    EXPECT_EQ(dialogState.colorA, RGB(10, 200, 30));
    EXPECT_EQ(notificationsOf(IDC_SWATCH_A), 1);
    EXPECT_EQ(dialogState.colorB, 0u);
}

TEST_F(ColorSwatchTest, CancelChangesNothing)
{
    dialogState.colorA = RGB(1, 2, 3);
    doubleClick(item(IDC_SWATCH_A), RGB(10, 200, 30), IDCANCEL);
    EXPECT_TRUE(script.seen);
    EXPECT_EQ(dialogState.colorA, RGB(1, 2, 3));
    EXPECT_EQ(notificationsOf(IDC_SWATCH_A), 0);
}

TEST_F(ColorSwatchTest, TheChangeButtonOpensThePickerOfItsSwatch)
{
    // The dialog answers the button by sending the swatch a double click.
    script = PickerScript{RGB(90, 80, 70), false, IDOK, dialog};
    UINT_PTR timer = SetTimer(nullptr, 0, 20, drivePicker);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CHANGE_COLOR, BN_CLICKED),
                 reinterpret_cast<LPARAM>(item(IDC_CHANGE_COLOR)));
    KillTimer(nullptr, timer);
    EXPECT_TRUE(script.seen);
    EXPECT_EQ(dialogState.colorA, RGB(90, 80, 70));
    EXPECT_EQ(notificationsOf(IDC_SWATCH_A), 1);
}

TEST_F(ColorSwatchTest, ASwatchWithoutColourOpensNoPicker)
{
    attachColorSwatch(dialog, IDC_SWATCH_B, nullptr);
    doubleClick(item(IDC_SWATCH_B), RGB(5, 5, 5), IDOK);
    EXPECT_FALSE(script.seen);
    EXPECT_EQ(notificationsOf(IDC_SWATCH_B), 0);
}

TEST_F(ColorSwatchTest, SwatchesShareTheCustomColours)
{
    std::fill(std::begin(customColors), std::end(customColors), 0);
    dialogState.colorA = RGB(1, 1, 1);
    doubleClick(item(IDC_SWATCH_A), RGB(200, 100, 50), IDCANCEL, true);
    EXPECT_EQ(customColors[0], RGB(200, 100, 50));
    EXPECT_EQ(dialogState.colorA, RGB(1, 1, 1));
    // The other swatch's picker offers the colour that the first one added.
    script = PickerScript{};
    script.pickFirstCustom = true;
    script.owner = dialog;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, drivePicker);
    SendMessageA(item(IDC_SWATCH_B), WM_LBUTTONDBLCLK, MK_LBUTTON, pointParam(3, 3));
    KillTimer(nullptr, timer);
    EXPECT_TRUE(script.seen);
    EXPECT_EQ(dialogState.colorB, RGB(200, 100, 50));
}

}  // namespace
