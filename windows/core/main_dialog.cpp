// The main dialog's window procedure (windows/core/main_dialog.h): creation, show,
// the tab switch, OK / Apply / Cancel with their snapshots, the About box,
// help and the program's commands. The view controls are
// windows/core/main_dialog_controls.cpp. Win32 only.
#include "windows/core/main_dialog.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <cstdio>
#include <cstring>

#include "clouds/cloud_download.h"
#include "settings/preferences.h"
#include "settings/settings_files.h"
#include "settings/view_settings.h"
#include "windows/core/app_state.h"
#include "windows/core/front_end_hooks.h"
#include "windows/core/main_dialog_controls.h"
#include "windows/core/main_dialog_rules.h"
#include "windows/core/program.h"
#include "windows/core/render_slots.h"
#include "windows/core/scheduler.h"
#include "windows/core/tray_icon.h"
#include "windows/desktop/desktop_integration.h"
#include "windows/resources/resource_ids.h"
#include "windows/ui/dialog_fields.h"

int32_t mainDialogCreationError = 0;

MainDialogHooks programMainDialogHooks()
{
    return MainDialogHooks{requestRender, checkWallpaper, checkScreenSaver, applyWallpaper, applyScreenSaver, openHelp};
}

MainDialogHooks mainDialogHooks = programMainDialogHooks();

namespace {

// The records as they were when the dialog was last shown, and as they were
// when it was last shown or applied: what OK, Apply and Cancel compare with.
struct SettingsSnapshot {
    ViewSettings copies[2];
    Preferences preferences;
};
SettingsSnapshot snapshotAtShow;
SettingsSnapshot snapshotAtApply;

SettingsSnapshot takeSnapshot()
{
    SettingsSnapshot s;
    s.copies[0] = viewCopies[0];
    s.copies[1] = viewCopies[1];
    s.preferences = preferences;
    return s;
}

// A selector that cannot be made fails the creation with this code.
constexpr int32_t selectorNotCreated = 1;

BOOL onInitDialog(HWND dialog)
{
    mainDialog = dialog;
    showWindowIcon(dialog, IDI_PROGRAM);
    HWND tabs = GetDlgItem(dialog, IDC_MAIN_TABS);
    insertTab(tabs, 0, "Wallpaper");
    insertTab(tabs, 1, "Screen Saver");
    if (preferences.showTrayIcon) {
        int32_t code = updateTrayIcon(-1);
        if (code != 0) {
            mainDialogCreationError = code;
            DestroyWindow(dialog);
            return FALSE;
        }
    }
    if (!setUpViewControls(dialog)) {
        mainDialogCreationError = selectorNotCreated;
        DestroyWindow(dialog);
        return FALSE;
    }
    HMENU systemMenu = GetSystemMenu(dialog, FALSE);
    AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(systemMenu, MF_STRING, IDM_QUIT, "&Quit Lumaterra");
    if (boldDialogFont)
        SendMessageA(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(boldDialogFont), TRUE);
    applyDialogTitleFont(dialog);
    TabCtrl_SetCurSel(tabs, activeCopy);
    SetTimer(dialog, mainTimerId, mainTimerPeriod, nullptr);
    PostMessageA(dialog, UM_LOAD, 0, 0);
    return TRUE;
}

// Every show by the program: the active flags say what is really installed.
void onShow(HWND dialog)
{
    viewCopies[wallpaperCopy].active = mainDialogHooks.checkWallpaper() ? 1 : 0;
    viewCopies[screenSaverCopy].active = mainDialogHooks.checkScreenSaver() ? 1 : 0;
    snapshotAtShow = takeSnapshot();
    snapshotAtApply = snapshotAtShow;
    PostMessageA(dialog, UM_LOAD, 0, 0);
}

// The map check stores the working map's size in the live copy. That size
// comes from the map file, not from the user: when the map is the one of the
// snapshots they learn it too, so that Cancel or OK right after the first
// show (when the settings have not held it yet) renders nothing.
void takeOverMapSize(SettingsSnapshot& snapshot)
{
    const ViewSettings& live = viewCopies[activeCopy];
    ViewSettings& shown = snapshot.copies[activeCopy];
    if (std::strcmp(shown.mapName, live.mapName) != 0)
        return;
    shown.mapWidth = live.mapWidth;
    shown.mapHeight = live.mapHeight;
}

void onLoad(HWND dialog)
{
    TabCtrl_SetCurSel(GetDlgItem(dialog, IDC_MAIN_TABS), activeCopy);
    loadViewControls(dialog);
    takeOverMapSize(snapshotAtShow);
    takeOverMapSize(snapshotAtApply);
}

void onTabChange(HWND dialog)
{
    SendMessageA(dialog, UM_STORE, 0, 0);
    activeCopy = TabCtrl_GetCurSel(GetDlgItem(dialog, IDC_MAIN_TABS)) == 1 ? screenSaverCopy : wallpaperCopy;
    SendMessageA(dialog, UM_LOAD, 0, 0);
}

INT_PTR CALLBACK aboutProc(HWND box, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        char text[64];
        std::snprintf(text, sizeof text, "%s V%d.%d.%d", "Lumaterra", programVersionMajor, programVersionMinor,
                      programVersionPatch);
        SetDlgItemTextA(box, IDC_ABOUT_VERSION, text);
        applyDialogTitleFont(box);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(box, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void showAbout(HWND dialog)
{
    runModalDialog(programInstance, dialog, IDD_ABOUT, aboutProc, nullptr);
}

// Puts in or takes out our wallpaper and screen saver where the check
// boxes now differ from the snapshot.
void applyChangedActiveFlags(const SettingsSnapshot& before)
{
    const ViewSettings& wallpaper = viewCopies[wallpaperCopy];
    const ViewSettings& screenSaver = viewCopies[screenSaverCopy];
    if (wallpaper.active != before.copies[wallpaperCopy].active)
        mainDialogHooks.applyWallpaper(wallpaper.active);
    if (screenSaver.active != before.copies[screenSaverCopy].active)
        mainDialogHooks.applyScreenSaver(screenSaver.active);
}

int32_t changedPictures(const SettingsSnapshot& before)
{
    if (prefsAffectRendering(before.preferences, preferences))
        return 2;
    return compareViewCopies(viewCopies, before.copies);
}

// OK: store, save, hide; render anew what changed since the last apply.
void onOk(HWND dialog)
{
    SendMessageA(dialog, UM_STORE, 0, 0);
    saveSettings(programSettingsHooks());
    ShowWindow(dialog, SW_HIDE);
    mainDialogHooks.requestRender(changedPictures(snapshotAtApply), activeCopy, true);
    applyChangedActiveFlags(snapshotAtApply);
}

// Apply: store, install or remove, save, and always render the shown copy
// again; the screen-saver tab then shows the screen saver.
void onApply(HWND dialog)
{
    SendMessageA(dialog, UM_STORE, 0, 0);
    applyChangedActiveFlags(snapshotAtApply);
    saveSettings(programSettingsHooks());
    snapshotAtApply = takeSnapshot();
    int32_t which = prefsAffectRendering(snapshotAtShow.preferences, preferences) ? 2 : activeCopy;
    mainDialogHooks.requestRender(which, activeCopy, true);
    if (activeCopy == screenSaverCopy)
        PostMessageA(dialog, WM_COMMAND, IDM_SCREEN_SAVER, 0);
}

// Cancel: hide, put back what the dialog showed at its show, and render
// again what an Apply had rendered since.
void onCancel(HWND dialog)
{
    ShowWindow(dialog, SW_HIDE);
    int32_t which = changedPictures(snapshotAtShow);
    viewCopies[wallpaperCopy] = snapshotAtShow.copies[wallpaperCopy];
    viewCopies[screenSaverCopy] = snapshotAtShow.copies[screenSaverCopy];
    preferences = snapshotAtShow.preferences;
    SendMessageA(dialog, UM_LOAD, 0, 0);
    if (which >= 0)
        mainDialogHooks.requestRender(which, activeCopy, true);
    saveSettings(programSettingsHooks());
}

void onCommand(HWND dialog, UINT id, UINT code, LPARAM lParam)
{
    switch (id) {
    case IDOK:
        onOk(dialog);
        break;
    case IDC_APPLY:
        onApply(dialog);
        break;
    case IDCANCEL:
        onCancel(dialog);
        break;
    case IDC_HELP_BUTTON:
        mainDialogHooks.openHelp(nullptr);
        break;
    case IDC_ABOUT:
        showAbout(dialog);
        break;
    case IDM_SHOW_OPTIONS:
        ShowWindow(dialog, SW_SHOWNORMAL);
        SetForegroundWindow(dialog);
        break;
    case IDM_SCREEN_SAVER:
        if (viewCopies[screenSaverCopy].active)
            SendMessageA(dialog, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
        break;
    case IDM_DOWNLOAD_CLOUDS:
        startCloudDownload(cloudManual);
        break;
    case IDM_QUIT:
        quitProgram();
        break;
    case IDM_UPDATE_WALLPAPER:
        mainDialogHooks.requestRender(wallpaperCopy, wallpaperCopy, true);
        break;
    default:
        onViewControlCommand(dialog, static_cast<int>(id), static_cast<int>(code), lParam);
        break;
    }
}

bool isGroupBox(HWND window)
{
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    return lstrcmpiA(className, "Button") == 0 && (GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// True when the control's centre lies inside one of the dialog's group boxes.
bool insideGroupBox(HWND dialog, HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT box;
        if (child != control && isGroupBox(child) && GetWindowRect(child, &box) && PtInRect(&box, centre))
            return true;
    }
    return false;
}

// Labels, check boxes and the slider that lie on the tab's body, which the
// visual styles paint in the window colour, take that colour too instead of
// the dialog's grey; inside the group boxes (grey) and in edit boxes the
// colours stay.
INT_PTR onControlColour(HWND dialog, HWND control, HDC dc)
{
    char className[16] = "";
    GetClassNameA(control, className, sizeof className);
    if (!IsAppThemed() || lstrcmpiA(className, "Edit") == 0 || isGroupBox(control) || insideGroupBox(dialog, control))
        return FALSE;
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(IsWindowEnabled(control) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
}

// The session ends: Windows may end the process as soon as WM_ENDSESSION
// returns, so the desktop is given back here and not after the message loop.
void endSession(HWND dialog)
{
    SendMessageA(dialog, UM_STORE, 0, 0);
    giveDesktopBack();
    quitProgram();
}

void onTaskbarCreated()
{
    updateTrayIcon(preferences.showTrayIcon ? -1 : -2);
}

INT_PTR CALLBACK mainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return onInitDialog(dialog);
    case WM_SHOWWINDOW:
        if (wParam && lParam == 0)
            onShow(dialog);
        return FALSE;
    case WM_TIMER:
        schedulerTick();
        return TRUE;
    case WM_COMMAND:
        onCommand(dialog, LOWORD(wParam), HIWORD(wParam), lParam);
        return TRUE;
    case WM_CTLCOLORSTATIC:
        return onControlColour(dialog, reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam));
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, IDC_ZOOM_SLIDER))
            onZoomSlider(dialog);
        return TRUE;
    case WM_SYSCOMMAND:
        if (wParam == IDM_QUIT) {
            quitProgram();
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        onCancel(dialog);
        return TRUE;
    case WM_HELP:
        mainDialogHooks.openHelp(nullptr);
        return TRUE;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom != IDC_MAIN_TABS || header->code != TCN_SELCHANGE)
            return FALSE;
        onTabChange(dialog);
        return TRUE;
    }
    case UM_LOAD:
        onLoad(dialog);
        return TRUE;
    case UM_STORE:
        storeViewControls(dialog);
        return TRUE;
    case UM_TRAY:
        onTrayMessage(static_cast<UINT>(lParam));
        return TRUE;
    case UM_REPORT_USAGE:
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, reportUsage(wParam));
        return TRUE;
    case WM_QUERYENDSESSION:
        // The session may end; what ending needs comes with WM_ENDSESSION.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            endSession(dialog);
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        return TRUE;
    case WM_QUIT:
        quitProgram();
        return TRUE;
    case WM_DESTROY:
        KillTimer(dialog, mainTimerId);
        tearDownViewControls();
        if (mainDialog == dialog)
            mainDialog = nullptr;
        return FALSE;
    default:
        if (taskbarCreatedMessage != 0 && message == taskbarCreatedMessage) {
            onTaskbarCreated();
            return TRUE;
        }
        return FALSE;
    }
}

}  // namespace

HWND createMainDialog()
{
    mainDialogCreationError = 0;
    HWND dialog = CreateDialogParamA(programInstance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, mainDialogProc, 0);
    if (dialog && !IsWindow(dialog))
        dialog = nullptr;  // destroyed while it was set up
    return dialog;
}

LRESULT reportUsage(WPARAM counter)
{
    switch (counter) {
    case usageWallpaperRenders:
        return renderSlots[wallpaperCopy].finished;
    case usageScreenPreviews:
        return screenPreview.finished;
    default:
        return countUsage(static_cast<UsageCounter>(counter));
    }
}

void quitProgram()
{
    HWND dialog = mainDialog;
    if (!dialog)
        return;
    SendMessageA(dialog, UM_STORE, 0, 0);
    saveSettings(programSettingsHooks());
    DestroyWindow(dialog);
    PostQuitMessage(0);
}
