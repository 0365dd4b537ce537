// The view option dialogs opened from the program's main dialog with real
// maps, each shown as it opens and again after a change, with the screen
// preview of the main dialog rendered for that change, so that a person or
// a screenshot can look at them. Not a test.
//
// usage: lumaterra_view_dialogs_in_program PROGRAM-FOLDER DATA-FOLDER HANDSHAKE-FOLDER
//   For each step it writes HANDSHAKE-FOLDER\<n>-<name>.ready once the
//   previews are shown, and goes on when <n>.shot appears (at most 60 s).
#include "windows/showcase/showcase_program.h"

#include "windows/resources/resource_ids.h"
#include "windows/resources/view_dialog_ids.h"

namespace {

std::string handshake;
HWND mainWindow = nullptr;
int stepNumber = 0;

// Long enough for the dialog's preview timer to fire.
constexpr DWORD previewTimerWait = 800;

void showStep(const char* name)
{
    waitForPreviews(previewTimerWait);
    handOverForShot(handshake, ++stepNumber, name);
}

void pressKey(HWND dialog, int id, int key)
{
    HWND control = GetDlgItem(dialog, id);
    SetFocus(control);
    SendMessageA(control, WM_KEYDOWN, key, 0);
    SendMessageA(control, WM_KEYUP, key, 0);
}

void typeInto(HWND dialog, int id, const char* text)
{
    SetFocus(GetDlgItem(dialog, id));
    SetDlgItemTextA(dialog, id, text);
}

struct Step {
    int buttonId;
    const char* title;
    const char* name;
    void (*change)(HWND dialog);
};
const Step steps[] = {
    {IDC_DAY_VIEW_ADVANCED, "Day view", "day",
     [](HWND d) {
         pressKey(d, IDC_DAY_BRIGHTNESS_SLIDER, VK_END);
         typeInto(d, IDC_ATMOSPHERE_THICKNESS_EDIT, "100");
     }},
    {IDC_NIGHT_VIEW_ADVANCED, "Night view", "night",
     [](HWND d) {
         pressKey(d, IDC_NIGHT_BRIGHTNESS_SLIDER, VK_END);
         typeInto(d, IDC_TRANSITION_EQUATOR_EDIT, "600");
     }},
    {IDC_CLOUDS_ADVANCED, "Clouds", "clouds", [](HWND d) { typeInto(d, IDC_CLOUD_OPACITY_EDIT, "20"); }},
    {IDC_BACKGROUND_ADVANCED, "Background", "background",
     [](HWND d) {
         SendDlgItemMessageA(d, IDC_STARS_ENABLED, BM_CLICK, 0, 0);
         pressKey(d, IDC_STARS_DENSITY_SLIDER, VK_END);
     }},
    {IDC_SMOOTHING_ADVANCED, "Smoothing", "smoothing",
     [](HWND d) { SendDlgItemMessageA(d, IDC_ANTIALIASING_ENABLED, BM_CLICK, 0, 0); }},
};
const Step* current = nullptr;

void CALLBACK driveDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = FindWindowA("#32770", current->title);
    if (!dialog || !IsWindowVisible(dialog))
        return;
    KillTimer(nullptr, timer);
    std::string name = current->name;
    showStep((name + "-opened").c_str());
    current->change(dialog);
    SetFocus(GetDlgItem(dialog, IDOK));
    showStep((name + "-changed").c_str());
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

MainDialogHooks quietHooks()
{
    MainDialogHooks calls = quietShowcaseHooks();
    calls.openHelp = [](const char*) {};
    return calls;
}

}  // namespace

int main(int argc, char** argv)
{
    if (int failed = openShowcaseMainDialog(argc, argv, quietHooks(), handshake, mainWindow))
        return failed;
    waitForPreviews(previewTimerWait);
    for (const Step& step : steps) {
        current = &step;
        SetTimer(nullptr, 0, 50, driveDialog);
        SendMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(step.buttonId, BN_CLICKED), 0);
    }
    DestroyWindow(mainWindow);
    waitForPreviews(previewTimerWait);
    return 0;
}
