// The view option dialogs opened from the program's main dialog with real
// maps, each shown as it opens and again after a change, with the screen
// preview of the main dialog rendered for that change, so that a person or
// a screenshot can look at them. Not a test.
//
// usage: lumaterra_view_dialogs_in_program PROGRAM-FOLDER DATA-FOLDER HANDSHAKE-FOLDER
//   For each step it writes HANDSHAKE-FOLDER\<n>-<name>.ready once the
//   previews are shown, and goes on when <n>.shot appears (at most 60 s).
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "base/data_folder.h"
#include "core/app_state.h"
#include "core/front_end_hooks.h"
#include "core/main_dialog.h"
#include "core/messages.h"
#include "core/render_slots.h"
#include "core/startup_jobs.h"
#include "platform/file_ops.h"
#include "render/random_table.h"
#include "render/render_job.h"
#include "resources/resource_ids.h"
#include "resources/view_dialog_ids.h"
#include "settings/preferences.h"
#include "settings/settings_files.h"
#include "settings/view_settings.h"
#include "ui/ui_classes.h"

namespace {

std::string handshake;
HWND mainWindow = nullptr;
// Counts across all dialogs, two steps each: day-opened is 1, day-changed 2, night-opened 3, and
// so on up to 10.
int stepNumber = 0;

// Also runs inside driveDialog while an option dialog is open; pumping here is what keeps that
// dialog and the main one alive meanwhile.
void waitFor(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        pumpMessages();
        Sleep(10);
    }
}

// Long enough for the dialog's preview timer, then until the preview is done.
void waitForPreviews()
{
    waitFor(800);
    // Bounded at about 30 seconds, after which the step is shown as it is.
    for (int i = 0; i < 3000 && (mapPreview.busy || screenPreview.busy); i++)
        waitFor(10);
    waitFor(300);
}

void showStep(const char* name)
{
    // Comes before the ready file, so that a shot taken on that signal shows finished previews.
    waitForPreviews();
    ++stepNumber;
    std::string ready = handshake + "\\" + std::to_string(stepNumber) + "-" + name + ".ready";
    std::string shot = handshake + "\\" + std::to_string(stepNumber) + ".shot";
    if (FILE* f = std::fopen(ready.c_str(), "w"))
        std::fclose(f);
    for (int i = 0; i < 6000 && !fileExists(shot.c_str()); i++)
        waitFor(10);
}

// Sends real key messages to the control instead of setting its position: a slider then moves by
// itself and notifies its dialog, while a position set by message would go unnoticed. VK_END takes
// it to the end of its range.
void pressKey(HWND dialog, int id, int key)
{
    HWND control = GetDlgItem(dialog, id);
    SetFocus(control);
    SendMessageA(control, WM_KEYDOWN, key, 0);
    SendMessageA(control, WM_KEYUP, key, 0);
}

// Replaces the whole text. An edit control reports this to its parent with EN_CHANGE, as it does
// for typing.
void typeInto(HWND dialog, int id, const char* text)
{
    SetFocus(GetDlgItem(dialog, id));
    SetDlgItemTextA(dialog, id, text);
}

// One dialog to show: the main dialog's button that opens it, the exact caption by which its
// window is found, the stem of its file names, and the change made between its two shots.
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
         // A click toggles the box, so whether stars end up on or off depends on the settings that
         // were loaded.
         SendDlgItemMessageA(d, IDC_STARS_ENABLED, BM_CLICK, 0, 0);
         pressKey(d, IDC_STARS_DENSITY_SLIDER, VK_END);
     }},
    {IDC_SMOOTHING_ADVANCED, "Smoothing", "smoothing",
     [](HWND d) { SendDlgItemMessageA(d, IDC_ANTIALIASING_ENABLED, BM_CLICK, 0, 0); }},
};
// A timer procedure receives no pointer of its own, so main passes the step through this variable,
// set before the timer starts.
const Step* current = nullptr;

// Called every 50 ms from the message loop of the open dialog until that dialog is found and
// visible; then it runs both shots and closes it. main cannot do this itself, as it is blocked in
// SendMessageA.
void CALLBACK driveDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    // #32770 is the window class Windows gives to standard dialogs; the caption tells them apart.
    HWND dialog = FindWindowA("#32770", current->title);
    if (!dialog || !IsWindowVisible(dialog))
        return;
    // Must come before showStep, which pumps messages: a timer still running would enter this
    // function again in the middle of the step.
    KillTimer(nullptr, timer);
    std::string name = current->name;
    showStep((name + "-opened").c_str());
    current->change(dialog);
    // Takes the focus away from the changed control, so an edit field gets its focus-loss
    // notification before the second shot.
    SetFocus(GetDlgItem(dialog, IDOK));
    showStep((name + "-changed").c_str());
    // Closes the dialog through Cancel, which lets the blocked call in main return and the next
    // step begin.
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

MainDialogCalls quietCalls()
{
    MainDialogCalls calls = programMainDialogCalls();
    calls.requestRender = [](int32_t, int32_t, bool) { return 0; };
    calls.checkWallpaper = [] { return true; };
    calls.checkScreenSaver = [] { return true; };
    calls.applyWallpaper = [](int32_t) { return 0; };
    calls.applyScreenSaver = [](int32_t) {};
    // Keeps a help request from opening anything during the run.
    calls.openHelp = [](const char*) {};
    return calls;
}

bool setUp(const char* programPath, const char* dataPath)
{
    if (!setProgramFolder(programPath) || !setDataFolder(dataPath))
        return false;
    programInstance = GetModuleHandleA(nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    initRandomTable();
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = 340;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
    metrics.lfMessageFont.lfWeight = FW_BOLD;
    boldDialogFont = CreateFontIndirectA(&metrics.lfMessageFont);
    registerUiClasses(boldDialogFont);
    if (extractAllMapsAtStartup() != 0 || prepareCloudMapsAtStartup() != 0)
        return false;
    screenWidth = 1280;
    screenHeight = 1024;
    setDesktopSize(screenWidth, screenHeight);
    loadSettings(programSettingsHooks());
    // Changed only after loadSettings, which would otherwise put the stored value back.
    preferences.showTrayIcon = 0;
    mainDialogCalls = quietCalls();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PROGRAM-FOLDER DATA-FOLDER HANDSHAKE-FOLDER\n", argv[0]);
        return 2;
    }
    handshake = argv[3];
    if (!setUp(argv[1], argv[2])) {
        std::fprintf(stderr, "the folders or the maps could not be prepared\n");
        return 1;
    }
    mainWindow = createMainDialog();
    if (!mainWindow)
        return 1;
    KillTimer(mainWindow, mainTimerId);
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    // Lets the main dialog's first previews finish, so the busy flags seen later belong to the
    // option dialogs.
    waitForPreviews();
    for (const Step& step : steps) {
        current = &step;
        // Without a window the id 0 is ignored and Windows picks a new one, which driveDialog
        // receives and uses to stop the timer.
        SetTimer(nullptr, 0, 50, driveDialog);
        // Returns only when the dialog has closed, so the timer has to be running before this
        // call.
        SendMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(step.buttonId, BN_CLICKED), 0);
    }
    DestroyWindow(mainWindow);
    // Leaves a preview that is still rendering time to end before the process does.
    waitForPreviews();
    return 0;
}
