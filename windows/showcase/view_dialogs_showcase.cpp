// The view option dialogs, one at a time, left open for a while so that a
// person or a screenshot can look at them: as they open on the built-in
// wallpaper defaults, or after a scripted change. Not a test.
//
// usage: lumaterra_view_dialogs_showcase DIALOG SECONDS [changed]
//   DIALOG is day, night, clouds, background or smoothing.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "windows/resources/view_dialog_ids.h"
#include "windows/ui/program_messages.h"
#include "windows/ui/ui_classes.h"
#include "windows/ui/view_dialogs.h"

namespace {

// Shows one view dialog chosen on the command line and closes it again without a user. main fills
// the shared variables here and starts a thread timer, then blocks in the dialog's modal loop.
// That loop dispatches the timer to tick, which finds the dialog by its title, applies the
// scripted change once if it was asked for, and cancels the dialog when closeAt has passed. The
// variables are global because a timer callback gets no pointer of its own.
ViewSettings record;
// Serves twice: to find the dialog's window and to pick its change, so it must equal the dialog's
// caption exactly.
const char* dialogTitle = "";
bool showChanged = false;
DWORD closeAt = 0;

int32_t noPreview()
{
    return 0;
}

HWND findDialog()
{
    // "#32770" is the window class of the system's dialogs; null until the dialog exists.
    return FindWindowA("#32770", dialogTitle);
}

void pump()
{
    MSG message;
    // Empties the queue without waiting, so that messages a control posted are handled before the
    // next scripted step. A timer message may be among them, so tick can be entered again from
    // here.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void typeInto(HWND dialog, int id, const char* text)
{
    SetFocus(GetDlgItem(dialog, id));
    SetDlgItemTextA(dialog, id, text);
    pump();
}

void moveSlider(HWND dialog, int id, int key)
{
    HWND slider = GetDlgItem(dialog, id);
    SetFocus(slider);
    // A key makes the trackbar tell its parent about the move, which setting the position by
    // message would not do. Home goes to the least value, End to the greatest.
    SendMessageA(slider, WM_KEYDOWN, key, 0);
    SendMessageA(slider, WM_KEYUP, key, 0);
    pump();
}

// A change of the kind a user makes in each dialog.
void changeSomething(HWND dialog)
{
    if (std::strcmp(dialogTitle, "Day view") == 0) {
        moveSlider(dialog, IDC_DAY_BRIGHTNESS_SLIDER, VK_HOME);
        typeInto(dialog, IDC_ATMOSPHERE_THICKNESS_EDIT, "85");
    } else if (std::strcmp(dialogTitle, "Night view") == 0) {
        moveSlider(dialog, IDC_NIGHT_CONTRAST_SLIDER, VK_END);
        typeInto(dialog, IDC_TRANSITION_POLAR_EDIT, "1440");
    } else if (std::strcmp(dialogTitle, "Clouds") == 0) {
        typeInto(dialog, IDC_CLOUD_OPACITY_EDIT, "55");
        moveSlider(dialog, IDC_CLOUD_DENSITY_SLIDER, VK_HOME);
    } else if (std::strcmp(dialogTitle, "Background") == 0) {
        // The clicks come before the typing because backgroundCommand enables the path and star
        // controls on a click, and a disabled control cannot take the focus. A click toggles the
        // box.
        SendDlgItemMessageA(dialog, IDC_BACKGROUND_IMAGE_ENABLED, BM_CLICK, 0, 0);
        SendDlgItemMessageA(dialog, IDC_STARS_ENABLED, BM_CLICK, 0, 0);
        typeInto(dialog, IDC_BACKGROUND_IMAGE_PATH, "C:\\Pictures\\Milky Way.jpg");
        moveSlider(dialog, IDC_STARS_DENSITY_SLIDER, VK_END);
    } else if (std::strcmp(dialogTitle, "Smoothing") == 0) {
        SendDlgItemMessageA(dialog, IDC_FILTER_ALWAYS, BM_CLICK, 0, 0);
        SendDlgItemMessageA(dialog, IDC_ANTIALIASING_ENABLED, BM_CLICK, 0, 0);
        typeInto(dialog, IDC_SMOOTHNESS_EDIT, "75");
    }
    // Takes the focus from the control changed last, so that it is left as a user would leave it.
    SetFocus(GetDlgItem(dialog, IDOK));
}

void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = findDialog();
    if (!dialog)
        return;
    if (showChanged) {
        // Cleared before the change, since pump may run tick again in the middle of it.
        showChanged = false;
        changeSomething(dialog);
    }
    if (GetTickCount() >= closeAt)
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s day|night|clouds|background|smoothing SECONDS [changed]\n", argv[0]);
        return 2;
    }
    struct Choice {
        const char* name;
        const char* title;
        int32_t (*show)(HWND, const ViewDialogHooks&);
    };
    const Choice choices[] = {{"day", "Day view", showDayViewDialog},
                              {"night", "Night view", showNightViewDialog},
                              {"clouds", "Clouds", showCloudsDialog},
                              {"background", "Background", showBackgroundDialog},
                              {"smoothing", "Smoothing", showSmoothingDialog}};
    const Choice* chosen = nullptr;
    for (const Choice& c : choices)
        if (std::strcmp(argv[1], c.name) == 0)
            chosen = &c;
    if (!chosen) {
        std::fprintf(stderr, "unknown dialog %s\n", argv[1]);
        return 2;
    }
    // The trackbar and up-down classes must exist before a dialog that uses them is created, or
    // its creation fails.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    metrics.lfMessageFont.lfWeight = FW_BOLD;
    registerUiClasses(CreateFontIndirectA(&metrics.lfMessageFont));

    record = wallpaperDefaults();
    dialogTitle = chosen->title;
    showChanged = argc > 3 && std::strcmp(argv[3], "changed") == 0;
    // "5" closes 5000 ms from now; text that is no number counts as 0, and the first tick that
    // finds the dialog closes it.
    closeAt = GetTickCount() + static_cast<DWORD>(std::atoi(argv[2]) * 1000);
    // With no window the timer belongs to this thread, and the dialog's own message loop runs tick
    // every 200 ms.
    SetTimer(nullptr, 0, 200, tick);
    ViewDialogHooks hooks;
    // The dialog works on a copy, apart from the defaults it is also given.
    hooks.record = &record;
    hooks.defaults = &wallpaperDefaults();
    hooks.renderPreview = noPreview;
    return chosen->show(nullptr, hooks) == 0 ? 1 : 0;
}
