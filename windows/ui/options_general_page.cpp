// The General page of the Options dialog (windows/ui/options_pages.h): start with
// Windows and its delay, the main dialog and tray icon at start, idle
// priority, the old picture at start, the wallpaper guard, multi-monitor
// pictures, the time bias and terminator shift, and a clock of the system's
// UTC. Win32 only.
#include "windows/ui/options_pages.h"

#include <commctrl.h>

#include <cstdio>

#include "settings/preferences.h"
#include "windows/resources/options_dialog_ids.h"
#include "windows/ui/dialog_fields.h"
#include "windows/ui/options_dialog.h"

namespace {

constexpr UINT clockPeriodMilliseconds = 1000;

const int delayControls[] = {IDC_DELAY_LABEL, IDC_DELAY_EDIT, IDC_DELAY_SPIN, IDC_DELAY_UNIT, 0};

// The check boxes and the fields they show.
struct CheckBoxField {
    int id;
    uint8_t Preferences::*field;
};
constexpr CheckBoxField checkBoxes[] = {
    {IDC_START_WITH_WINDOWS, &Preferences::startWithWindows},
    {IDC_SHOW_MAIN_DIALOG, &Preferences::showMainDialogOnManualStart},
    {IDC_LOW_PRIORITY, &Preferences::lowThreadPriority},
    {IDC_SHOW_TRAY_ICON, &Preferences::showTrayIcon},
    {IDC_SHOW_OLD_IMAGE, &Preferences::showOldImageAtStartup},
    {IDC_DISABLE_WALLPAPER, &Preferences::disableWallpaperIfChanged},
    {IDC_MULTI_MONITOR, &Preferences::multiMonitor},
};

void setSpinRange(HWND page, int id, int32_t minimum, int32_t maximum)
{
    SendDlgItemMessageA(page, id, UDM_SETRANGE32, static_cast<WPARAM>(minimum), static_cast<LPARAM>(maximum));
}

void showUtcClock(HWND page)
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
    SetDlgItemTextA(page, IDC_UTC_CLOCK, text);
}

// The number boxes with a spin, each limited as its preferences field.
struct LimitedEdit {
    int editId;
    int spinId;
    const char* field;
};
const LimitedEdit limitedEdits[] = {
    {IDC_DELAY_EDIT, IDC_DELAY_SPIN, "startDelaySeconds"},
    {IDC_TIME_BIAS_EDIT, IDC_TIME_BIAS_SPIN, "timeBiasMinutes"},
    {IDC_TERMINATOR_EDIT, IDC_TERMINATOR_SPIN, "terminatorShiftMinutes"},
};

int32_t getLimitedInt(HWND page, const LimitedEdit& edit)
{
    BoundRange limits = preferenceFieldLimits(edit.field);
    return getItemInt(page, edit.editId, limits.minimum, limits.maximum);
}

void onInitDialog(HWND page, const OptionsDialogHooks* hooks)
{
    SetWindowLongPtrA(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hooks));
    applyDialogTitleFont(page);
    for (const LimitedEdit& edit : limitedEdits) {
        BoundRange limits = preferenceFieldLimits(edit.field);
        setSpinRange(page, edit.spinId, limits.minimum, limits.maximum);
    }
    enableDialogItems(preferences.startWithWindows != 0, page, delayControls);
    EnableWindow(GetDlgItem(page, IDC_MULTI_MONITOR), GetSystemMetrics(SM_CXVIRTUALSCREEN) != 0);
    for (const CheckBoxField& box : checkBoxes)
        CheckDlgButton(page, box.id, preferences.*box.field ? BST_CHECKED : BST_UNCHECKED);
    setItemInt(page, IDC_DELAY_EDIT, preferences.startDelaySeconds);
    setItemInt(page, IDC_TIME_BIAS_EDIT, preferences.timeBiasMinutes);
    setItemInt(page, IDC_TERMINATOR_EDIT, preferences.terminatorShiftMinutes);
    SetTimer(page, IDT_OPTIONS_CLOCK, clockPeriodMilliseconds, nullptr);
    PostMessageA(page, WM_TIMER, IDT_OPTIONS_CLOCK, 0);
}

// The frame's OK: every control into its field, and the tray icon added or
// removed at once.
void storeControls(HWND page)
{
    for (const CheckBoxField& box : checkBoxes)
        preferences.*box.field = isItemChecked(page, box.id);
    preferences.startDelaySeconds = getLimitedInt(page, limitedEdits[0]);
    preferences.timeBiasMinutes = getLimitedInt(page, limitedEdits[1]);
    preferences.terminatorShiftMinutes = getLimitedInt(page, limitedEdits[2]);
    const OptionsDialogHooks* hooks =
        reinterpret_cast<const OptionsDialogHooks*>(GetWindowLongPtrA(page, GWLP_USERDATA));
    if (hooks && hooks->showTrayIcon)
        hooks->showTrayIcon(preferences.showTrayIcon != 0);
}

void onCommand(HWND page, int id)
{
    if (endPageOnFrameCommand(page, id, storeControls))
        return;
    if (id == IDC_START_WITH_WINDOWS)
        enableDialogItems(isItemChecked(page, IDC_START_WITH_WINDOWS) != 0, page, delayControls);
}

}  // namespace

INT_PTR CALLBACK generalPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        onInitDialog(page, reinterpret_cast<const OptionsDialogHooks*>(lParam));
        return TRUE;
    case WM_TIMER:
        if (wParam == IDT_OPTIONS_CLOCK)
            showUtcClock(page);
        return TRUE;
    case WM_COMMAND:
        onCommand(page, LOWORD(wParam));
        return TRUE;
    case WM_DESTROY:
        KillTimer(page, IDT_OPTIONS_CLOCK);
        return FALSE;
    default:
        return FALSE;
    }
}
