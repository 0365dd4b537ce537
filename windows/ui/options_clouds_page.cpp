// The Clouds page of the Options dialog (windows/ui/options_pages.h): cloud type and
// source, the download interval, "Download Now", the satellite download's
// authorization, and the cloud status: the last download and check and the
// status report, whose window the page is while it is open. Win32 only.
#include "windows/ui/options_pages.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "base/status_report.h"
#include "clouds/cloud_download.h"
#include "settings/preferences.h"
#include "windows/resources/options_dialog_ids.h"
#include "windows/resources/resource_ids.h"
#include "windows/ui/dialog_fields.h"
#include "windows/ui/program_messages.h"
#include "windows/ui/status_window.h"

namespace {

constexpr int32_t shortestInterval = 3;

const int intervalControls[] = {IDC_CLOUD_INTERVAL, IDC_CLOUD_INTERVAL_UNIT, 0};
const int authorizationControls[] = {IDC_AUTHORIZATION_LABEL, IDC_USER_NAME_LABEL, IDC_USER_NAME,
                                     IDC_PASSWORD_LABEL,      IDC_PASSWORD,        0};
// The radio button of each cloudDataMode.
constexpr int modeButtons[] = {IDC_CLOUD_RANDOM, IDC_CLOUD_EVERY, IDC_CLOUD_MANUAL};

// Before anything happened in this run, the status line tells how the last
// download ended (its one line has no room for more).
void showLastTry(HWND page)
{
    char text[statusTextCapacity];
    int32_t progress;
    readStatus(text, &progress);
    std::string outcome, replaced;
    if (std::strcmp(text, "Idle") != 0 || !readLastCloudTry(&outcome, &replaced))
        return;
    std::string line = "Last try: " + outcome;
    SetDlgItemTextA(page, IDC_STATUS_TEXT, line.c_str());
}

void onInitDialog(HWND page)
{
    applyDialogTitleFont(page);
    statusWindow = page;
    SendDlgItemMessageA(page, IDC_STATUS_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    reportStatus(nullptr, 0);
    showLastTry(page);
    HWND types = GetDlgItem(page, IDC_CLOUD_TYPE);
    SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Synthetic (60 KB)"));
    SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Satellite Photo (1 MB)"));
    SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(preferences.cloudType), 0);
    for (int32_t mode = 0; mode < 3; mode++)
        CheckDlgButton(page, modeButtons[mode], preferences.cloudDataMode == mode ? BST_CHECKED : BST_UNCHECKED);
    setItemInt(page, IDC_CLOUD_INTERVAL, preferences.downloadIntervalHours);
    showCredentials(page, preferences.cloudUserName, preferences.cloudPassword);
    SendMessageA(page, UM_LOAD, 0, 0);
}

// The enabled states by the stored settings, and the times of the last
// download and check of the selected cloud type.
void onLoad(HWND page)
{
    int32_t mode = preferences.cloudDataMode;
    enableDialogItems(mode == 1, page, intervalControls);
    EnableWindow(GetDlgItem(page, IDC_DOWNLOAD_NOW), mode == 2);
    enableDialogItems(preferences.cloudType == 1 && mode != 0, page, authorizationControls);
    bool satellite = preferences.cloudType == 1;
    int64_t lastCheck = satellite ? dynamicState.clouds2LastCheck : dynamicState.clouds1LastCheck;
    int64_t lastDownload = satellite ? dynamicState.clouds2LastDownload : dynamicState.clouds1LastDownload;
    SetDlgItemTextA(page, IDC_LAST_CHECK, formatStatusTime(lastCheck).c_str());
    SetDlgItemTextA(page, IDC_LAST_DOWNLOAD, formatStatusTime(lastDownload).c_str());
}

void onStore(HWND page)
{
    LRESULT type = SendDlgItemMessageA(page, IDC_CLOUD_TYPE, CB_GETCURSEL, 0, 0);
    if (type != CB_ERR)
        preferences.cloudType = static_cast<int32_t>(type);
    for (int32_t mode = 0; mode < 3; mode++)
        if (isItemChecked(page, modeButtons[mode]))
            preferences.cloudDataMode = mode;
    // The field's lower limit lets the hidden hourly value through.
    BoundRange limits = preferenceFieldLimits("downloadIntervalHours");
    int32_t hours = getItemInt(page, IDC_CLOUD_INTERVAL, limits.minimum, limits.maximum);
    if (hours != hiddenHourlyInterval && hours < shortestInterval)
        hours = shortestInterval;
    preferences.downloadIntervalHours = hours;
    storeCredentials(page, preferences.cloudUserName, preferences.cloudPassword);
}

void downloadNow(HWND page)
{
    SendMessageA(page, UM_STORE, 0, 0);
    bool forced = (GetAsyncKeyState(VK_CONTROL) & 0x8000) && (GetAsyncKeyState(VK_SHIFT) & 0x8000);
    startCloudDownload(forced ? cloudForced : cloudManual);  // one running already: nothing to add
}

void onCommand(HWND page, int id, int code)
{
    if (endPageOnFrameCommand(page, id, onStore))
        return;
    switch (id) {
    case IDC_CLOUD_RANDOM:
    case IDC_CLOUD_EVERY:
    case IDC_CLOUD_MANUAL:
        if (code == BN_CLICKED) {
            SendMessageA(page, UM_STORE, 0, 0);
            SendMessageA(page, UM_LOAD, 0, 0);
        }
        break;
    case IDC_CLOUD_TYPE:
        SendMessageA(page, UM_STORE, 0, 0);
        SendMessageA(page, UM_LOAD, 0, 0);
        break;
    case IDC_DOWNLOAD_NOW:
        downloadNow(page);
        break;
    default:
        break;
    }
}

}  // namespace

INT_PTR CALLBACK cloudsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        onInitDialog(page);
        return TRUE;
    case UM_LOAD:
        onLoad(page);
        return TRUE;
    case UM_STORE:
        onStore(page);
        return TRUE;
    case WM_COMMAND:
        onCommand(page, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_DESTROY:
        statusWindow = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}
