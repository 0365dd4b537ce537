// The Internet page of the Options dialog (windows/ui/options_pages.h): the proxy
// server with its port, tunnel and authorization, and the connection test,
// which runs on the user-interface thread and shows its outcome in the
// page's status line. Win32 only.
#include "windows/ui/options_pages.h"

#include "net/http_client.h"
#include "settings/preferences.h"
#include "windows/resources/options_dialog_ids.h"
#include "windows/resources/resource_ids.h"
#include "windows/ui/dialog_fields.h"
#include "windows/ui/program_messages.h"
#include "windows/ui/status_window.h"

namespace {

const int proxyControls[] = {IDC_PROXY_HOST_LABEL, IDC_PROXY_HOST,   IDC_PROXY_PORT_LABEL,
                             IDC_PROXY_PORT,       IDC_PROXY_TUNNEL, 0};
const int credentialControls[] = {IDC_USER_NAME_LABEL, IDC_USER_NAME, IDC_PASSWORD_LABEL, IDC_PASSWORD, 0};

void onInitDialog(HWND page)
{
    applyDialogTitleFont(page);
    CheckDlgButton(page, IDC_PROXY_NONE, preferences.proxyMode == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, IDC_PROXY_USE, preferences.proxyMode == 1 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextA(page, IDC_PROXY_HOST, preferences.proxyHost);
    setItemInt(page, IDC_PROXY_PORT, preferences.proxyPort);
    CheckDlgButton(page, IDC_PROXY_TUNNEL, preferences.proxySslTunnel ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, IDC_PROXY_NEEDS_AUTH, preferences.proxyNeedsAuth ? BST_CHECKED : BST_UNCHECKED);
    showCredentials(page, preferences.proxyUserName, preferences.proxyPassword);
    SendMessageA(page, UM_STORE, 0, 0);
}

// The controls into the Preferences, then the enabled states by them: the
// authorization needs the tunnel, its user name and password need both.
void onStore(HWND page)
{
    if (isItemChecked(page, IDC_PROXY_NONE))
        preferences.proxyMode = 0;
    else if (isItemChecked(page, IDC_PROXY_USE))
        preferences.proxyMode = 1;
    storeItemText(page, IDC_PROXY_HOST, preferences.proxyHost, sizeof preferences.proxyHost);
    BoundRange ports = preferenceFieldLimits("proxyPort");
    preferences.proxyPort = getItemInt(page, IDC_PROXY_PORT, ports.minimum, ports.maximum);
    preferences.proxySslTunnel = isItemChecked(page, IDC_PROXY_TUNNEL);
    preferences.proxyNeedsAuth = isItemChecked(page, IDC_PROXY_NEEDS_AUTH);
    storeCredentials(page, preferences.proxyUserName, preferences.proxyPassword);
    bool proxy = preferences.proxyMode == 1;
    bool tunnel = proxy && preferences.proxySslTunnel;
    enableDialogItems(proxy, page, proxyControls);
    EnableWindow(GetDlgItem(page, IDC_PROXY_NEEDS_AUTH), tunnel);
    enableDialogItems(tunnel && preferences.proxyNeedsAuth, page, credentialControls);
}

void showStatusNow(HWND page, const char* text)
{
    SetDlgItemTextA(page, IDC_STATUS_TEXT, text);
    UpdateWindow(GetDlgItem(page, IDC_STATUS_TEXT));  // the test keeps this thread busy
}

// The page shows the test's status while it runs; afterwards the status
// window is the one it was, so that a download's report still reaches the
// Clouds page.
void testNow(HWND page)
{
    SendMessageA(page, UM_STORE, 0, 0);
    HWND previous = statusWindow.load();
    statusWindow = page;
    showStatusNow(page, "Testing internect connection...");
    int32_t result = testConnection();
    if (result == 0)
        showStatusNow(page, "Test successful!");
    if (statusWindow.load() == page)
        statusWindow = previous;
}

void onCommand(HWND page, int id, int code)
{
    if (endPageOnFrameCommand(page, id, onStore))
        return;
    switch (id) {
    case IDC_PROXY_NONE:
    case IDC_PROXY_USE:
    case IDC_PROXY_TUNNEL:
    case IDC_PROXY_NEEDS_AUTH:
        if (code == BN_CLICKED)
            SendMessageA(page, UM_STORE, 0, 0);
        break;
    case IDC_TEST_NOW:
        testNow(page);
        break;
    default:
        break;
    }
}

}  // namespace

INT_PTR CALLBACK internetPageProc(HWND page, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        onInitDialog(page);
        return TRUE;
    case UM_STORE:
        onStore(page);
        return TRUE;
    case WM_COMMAND:
        onCommand(page, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}
