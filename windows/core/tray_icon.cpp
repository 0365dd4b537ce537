// The tray icon, its menu and the help file (windows/core/tray_icon.h). Win32 only.
#include "windows/core/tray_icon.h"

#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/folders.h"
#include "base/path_format.h"
#include "platform/file_ops.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"
#include "windows/core/app_state.h"
#include "windows/core/messages.h"
#include "windows/core/os_version_code.h"
#include "windows/core/tray_icon_state.h"
#include "windows/resources/resource_ids.h"

namespace {

// The last update, so that a repeat is skipped. Raced by the render
// threads at worst into one repeated or skipped cosmetic update.
std::atomic<int32_t> lastIcon{0};
std::atomic<int32_t> lastAction{0};
// The window the icon was added for: the shell knows the icon by it, also
// after the main dialog is gone.
std::atomic<HWND> trayOwner{nullptr};

DWORD shellAction(TrayAction action)
{
    switch (action) {
    case trayAdd:
        return NIM_ADD;
    case trayRemove:
        return NIM_DELETE;
    default:
        return NIM_MODIFY;
    }
}

HICON loadIcon(int32_t id, int size)
{
    return static_cast<HICON>(LoadImageA(programInstance, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_SHARED));
}

}  // namespace

// The class icons, large and small: the dialog sets no icon of its own, so
// the title bar and the task switcher show these, progress frames included.
void showWindowIcon(HWND window, int32_t iconId)
{
    SetClassLongPtrA(window, GCLP_HICON, reinterpret_cast<LONG_PTR>(loadIcon(iconId, 32)));
    SetClassLongPtrA(window, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(loadIcon(iconId, 16)));
    // A new class icon alone leaves the caption as it was painted; marking
    // the frame invalid has it painted anew by the window's own thread.
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

int32_t updateTrayIcon(int32_t code)
{
    TrayAction action = trayActionFor(code);
    int32_t iconId = trayIconIdFor(action == trayModify ? code : 100);
    int32_t actionCode = static_cast<int32_t>(shellAction(action)) + 1;  // 0 stays "none yet"
    // Only a progress frame shown already is skipped: an add always reaches
    // the shell, which after a restart of Explorer has forgotten the icon.
    if (action == trayModify && iconId == lastIcon && actionCode == lastAction)
        return 0;
    int32_t result = 0;
    if (preferences.showTrayIcon || action != trayModify) {
        NOTIFYICONDATAA data;
        std::memset(&data, 0, sizeof data);
        data.cbSize = sizeof data;
        if (action == trayAdd)
            trayOwner = mainDialog;
        data.hWnd = action == trayAdd ? mainDialog : trayOwner.load();
        data.uID = trayIconId;
        data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        data.uCallbackMessage = UM_TRAY;
        data.hIcon = loadIcon(iconId, 16);
        std::string tip = trayTooltip(isOldestShell(osVersionCode), preferences.cloudDataMode, preferences.cloudType,
                                      dynamicState.clouds1LastDownload, dynamicState.clouds2LastDownload);
        std::snprintf(data.szTip, sizeof data.szTip, "%s", tip.c_str());
        if (!Shell_NotifyIconA(shellAction(action), &data))
            result = trayRefused;
    }
    if (mainDialog)
        showWindowIcon(mainDialog, iconId);
    // A refused update is not remembered, so that trying again (start-up
    // retries the add once a second) really asks the shell again.
    if (result == 0) {
        lastIcon = iconId;
        lastAction = actionCode;
    }
    return result;
}

void onTrayMessage(UINT mouseMessage)
{
    if (mouseMessage == WM_LBUTTONDOWN || mouseMessage == WM_LBUTTONDBLCLK) {
        PostMessageA(mainDialog, WM_COMMAND, IDM_SHOW_OPTIONS, 0);
        return;
    }
    if (mouseMessage != WM_RBUTTONDOWN)
        return;
    HMENU menu = LoadMenuA(programInstance, MAKEINTRESOURCEA(IDM_TRAY));
    if (!menu)
        return;
    HMENU items = GetSubMenu(menu, 0);
    auto enableAt = [items](UINT position, bool enabled) {
        EnableMenuItem(items, position, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    };
    enableAt(0, viewCopies[wallpaperCopy].active != 0);
    enableAt(1, preferences.cloudDataMode != 0);
    enableAt(3, viewCopies[screenSaverCopy].active != 0);
    SetMenuDefaultItem(items, 4, TRUE);
    POINT cursor;
    GetCursorPos(&cursor);
    SetForegroundWindow(mainDialog);  // so that the menu closes on a click elsewhere
    TrackPopupMenuEx(items, TPM_LEFTBUTTON, cursor.x, cursor.y, mainDialog, nullptr);
    DestroyMenu(menu);
}

void openHelp(const char* topic)
{
    char path[maxPathLength];
    if (!formatPath(path, sizeof path, "%s\\%s", programFolder, "Lumaterra.chm"))
        return;
    GetShortPathNameA(path, path, sizeof path);
    char viewer[MAX_PATH] = "";
    if (reinterpret_cast<INT_PTR>(FindExecutableA(path, nullptr, viewer)) == SE_ERR_NOASSOC) {
        showMessage(IDS_MANUAL_NOT_DISPLAYED, MB_ICONSTOP, "Lumaterra.chm");
        return;
    }
    if (!fileExists(path)) {
        showMessage(IDS_MANUAL_NOT_FOUND, MB_ICONSTOP, path);
        return;
    }
    std::string target = path;
    if (topic && topic[0])
        target += std::string("::/") + topic;
    std::string quoted = "\"" + target + "\"";
    if (reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", viewer, quoted.c_str(), nullptr, SW_SHOWNORMAL)) <= 32)
        showMessage(IDS_MANUAL_NOT_DISPLAYED, MB_ICONSTOP, "Lumaterra.chm");
}
