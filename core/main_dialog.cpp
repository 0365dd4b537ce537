// The main dialog's window procedure (core/main_dialog.h). Win32 only.
#include "core/main_dialog.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "clouds/cloud_download.h"
#include "core/app_state.h"
#include "core/front_end_hooks.h"
#include "core/render_slots.h"
#include "core/scheduler.h"
#include "core/tray_icon.h"
#include "desktop/desktop_integration.h"
#include "resources/resource_ids.h"
#include "settings/preferences.h"
#include "settings/settings_files.h"
#include "settings/view_settings.h"

// Runs the main dialog as a modeless window that OK, Cancel and the close box merely hide, so its
// timer goes on driving schedulerTick while it is out of sight. Buttons, menu commands and closing
// meet in onCommand. The controls and the settings records are tied together by two messages,
// UM_LOAD and UM_STORE, for the copy named by activeCopy; UM_STORE is sent before that copy
// changes or the settings are saved. quitProgram is the regular way out: it saves, destroys the
// window and ends the message loop.
int32_t mainDialogCreationError = 0;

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

void insertTab(HWND tabs, int index, const char* caption)
{
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    // The structure wants a writable pointer, but inserting a tab only reads the caption.
    item.pszText = const_cast<char*>(caption);
    SendMessageA(tabs, TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item));
}

void setWindowIcon(HWND dialog)
{
    // LR_SHARED leaves the icons to the system, so they must not be destroyed here.
    HICON big = static_cast<HICON>(LoadImageA(programInstance, MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, 32, 32, LR_SHARED));
    HICON small = static_cast<HICON>(LoadImageA(programInstance, MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, 16, 16, LR_SHARED));
    SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

BOOL onInitDialog(HWND dialog)
{
    // Set here because CreateDialogParamA has not returned yet, so that code called during the
    // set-up already finds the window.
    mainDialog = dialog;
    setWindowIcon(dialog);
    HWND tabs = GetDlgItem(dialog, IDC_MAIN_TABS);
    insertTab(tabs, 0, "Wallpaper");
    insertTab(tabs, 1, "Screen Saver");
    if (preferences.showTrayIcon) {
        int32_t code = updateTrayIcon(-1);
        if (code != 0) {
            // The code outlives the window, so whoever called createMainDialog can tell why it got
            // no dialog.
            mainDialogCreationError = code;
            DestroyWindow(dialog);
            return FALSE;
        }
    }
    // FALSE returns this window's own copy of the menu, so the added entry affects no other
    // window. Its choice arrives as WM_SYSCOMMAND, not WM_COMMAND.
    HMENU systemMenu = GetSystemMenu(dialog, FALSE);
    AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(systemMenu, MF_STRING, IDM_QUIT, "&Quit Lumaterra");
    if (boldDialogFont)
        SendMessageA(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(boldDialogFont), TRUE);
    SetTimer(dialog, mainTimerId, mainTimerPeriod, nullptr);
    // Posted rather than sent, so the controls are loaded only after the set-up has finished.
    PostMessageA(dialog, UM_LOAD, 0, 0);
    return TRUE;
}

// Every show by the program: the active flags say what is really installed.
void onShow(HWND dialog)
{
    viewCopies[wallpaperCopy].active = checkWallpaper() ? 1 : 0;
    viewCopies[screenSaverCopy].active = checkScreenSaver() ? 1 : 0;
    snapshotAtShow = takeSnapshot();
    snapshotAtApply = snapshotAtShow;
    PostMessageA(dialog, UM_LOAD, 0, 0);
}

// Fills the controls from the copy activeCopy.
void onLoad(HWND dialog)
{
    timerBusy = 1;
    // activeCopy serves directly as the tab index, so the copies must be numbered in the order of
    // the tabs. Selecting a tab this way sends no TCN_SELCHANGE, so onTabChange is not entered
    // again.
    TabCtrl_SetCurSel(GetDlgItem(dialog, IDC_MAIN_TABS), activeCopy);
    timerBusy = 0;
}

// Copies the controls into the copy activeCopy.
void onStore(HWND)
{
}

void onTabChange(HWND dialog)
{
    // The tab control has already switched, but activeCopy still names the old copy; the store
    // message must go out before the next line changes it. SendMessageA returns only once it has
    // been handled.
    SendMessageA(dialog, UM_STORE, 0, 0);
    activeCopy = TabCtrl_GetCurSel(GetDlgItem(dialog, IDC_MAIN_TABS)) == 1 ? screenSaverCopy : wallpaperCopy;
    SendMessageA(dialog, UM_LOAD, 0, 0);
}

void showAbout(HWND dialog)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s V%d.%d.%d", "Lumaterra", programVersionMajor, programVersionMinor,
                  programVersionPatch);
    MessageBoxA(dialog, text, "Lumaterra", MB_ICONINFORMATION);
}

void onCommand(HWND dialog, UINT id)
{
    switch (id) {
    case IDOK:
        SendMessageA(dialog, UM_STORE, 0, 0);
        saveSettings(programSettingsHooks());
        ShowWindow(dialog, SW_HIDE);
        break;
    case IDC_APPLY:
        SendMessageA(dialog, UM_STORE, 0, 0);
        saveSettings(programSettingsHooks());
        snapshotAtApply = takeSnapshot();
        break;
    case IDCANCEL:
        ShowWindow(dialog, SW_HIDE);
        break;
    case IDC_HELP_BUTTON:
        openHelp(nullptr);
        break;
    case IDC_ABOUT:
        showAbout(dialog);
        break;
    case IDM_SHOW_OPTIONS:
        // Showing a hidden dialog raises WM_SHOWWINDOW, so onShow refreshes the active flags
        // before the user sees them.
        ShowWindow(dialog, SW_SHOWNORMAL);
        SetForegroundWindow(dialog);
        break;
    case IDM_SCREEN_SAVER:
        // mainDialogProc leaves this system command unhandled, so the default processing starts
        // the screen saver.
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
        requestRender(wallpaperCopy, wallpaperCopy, true);
        break;
    default:
        break;
    }
}

void onTaskbarCreated()
{
    // The shell announces a newly created taskbar, for instance after Explorer restarts, when
    // earlier tray icons are gone.
    updateTrayIcon(preferences.showTrayIcon ? -1 : -2);
}

INT_PTR CALLBACK mainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return onInitDialog(dialog);
    case WM_SHOWWINDOW:
        // lParam is 0 when ShowWindow caused the message; other values mean a change of the owner
        // window or the like. wParam is false on hiding.
        if (wParam && lParam == 0)
            onShow(dialog);
        return FALSE;
    case WM_TIMER:
        schedulerTick();
        return TRUE;
    case WM_COMMAND:
        onCommand(dialog, LOWORD(wParam));
        return TRUE;
    case WM_SYSCOMMAND:
        if (wParam == IDM_QUIT) {
            quitProgram();
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        // Closing counts as Cancel, so the window is hidden and the program keeps running.
        onCommand(dialog, IDCANCEL);
        return TRUE;
    case WM_HELP:
        openHelp(nullptr);
        return TRUE;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == IDC_MAIN_TABS && header->code == TCN_SELCHANGE)
            onTabChange(dialog);
        return TRUE;
    }
    case UM_LOAD:
        onLoad(dialog);
        return TRUE;
    case UM_STORE:
        onStore(dialog);
        return TRUE;
    case UM_TRAY:
        onTrayMessage(static_cast<UINT>(lParam));
        return TRUE;
    case WM_QUERYENDSESSION:
    case WM_QUIT:
        quitProgram();
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_DESTROY:
        KillTimer(dialog, mainTimerId);
        // With mainDialog cleared, a later quitProgram returns at once.
        if (mainDialog == dialog)
            mainDialog = nullptr;
        return FALSE;
    default:
        // The message number is assigned at run time, so it cannot be a case label. The test for 0
        // keeps an unregistered message from matching message 0.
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
    // Clears the code of an earlier attempt. WM_INITDIALOG is handled inside the creating call, so
    // on return the dialog is either set up or already destroyed.
    mainDialogCreationError = 0;
    HWND dialog = CreateDialogParamA(programInstance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, mainDialogProc, 0);
    if (dialog && !IsWindow(dialog))
        dialog = nullptr;  // destroyed while it was set up
    return dialog;
}

void quitProgram()
{
    HWND dialog = mainDialog;
    if (!dialog)
        return;
    // Storing needs the live controls, so both the store and the save come before the window is
    // destroyed.
    SendMessageA(dialog, UM_STORE, 0, 0);
    saveSettings(programSettingsHooks());
    DestroyWindow(dialog);
    PostQuitMessage(0);
}
