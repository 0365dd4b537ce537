// The frame of the Options dialog (windows/ui/options_dialog.h): the tab control,
// the three pages placed where the template's placeholder lies, OK, Cancel
// and Help. Win32 only.
#include "windows/ui/options_dialog.h"

#include <commctrl.h>

#include "clouds/cloud_download.h"
#include "settings/preferences.h"
#include "windows/resources/options_dialog_ids.h"
#include "windows/ui/dialog_fields.h"
#include "windows/ui/options_pages.h"
#include "windows/ui/program_messages.h"

// Runs a modal tabbed dialog whose pages are modeless child dialogs, all created at opening and
// stacked at one position, so that a tab switch only changes which one is visible. The state of
// one opening lives on the stack of showOptionsDialog and is reached through the dialog's user
// data. Pages write straight into the global preferences; the frame passes OK and Cancel on to
// them before it closes, and Cancel then puts the saved copy back. The page index outlives the
// dialog, so the next opening starts on the same tab.
int32_t currentOptionsPage = 0;

namespace {

constexpr int pageCount = 3;
// This array and the three below run parallel: one index picks template, procedure, caption and
// help topic, and it is also the tab's index. Reorder them together.
constexpr int pageTemplates[pageCount] = {IDD_OPTIONS_GENERAL, IDD_OPTIONS_CLOUDS, IDD_OPTIONS_INTERNET};
constexpr DLGPROC pageProcedures[pageCount] = {generalPageProc, cloudsPageProc, internetPageProc};
constexpr const char* pageCaptions[pageCount] = {"General", "Clouds", "Internet"};
constexpr const char* pageHelpTopics[pageCount] = {"GeneralOptions.htm", "CloudsOptions.htm", "InternetOptions.htm"};

// One opening of the dialog.
struct OptionsFrame {
    HINSTANCE instance;
    OptionsDialogHooks hooks;
    // A null entry is a page that was not created; loops over the pages skip it.
    HWND pages[pageCount];
    Preferences backup;
};

// Null until WM_INITDIALOG has stored the pointer, and some messages arrive before that.
OptionsFrame* frameOf(HWND dialog)
{
    return reinterpret_cast<OptionsFrame*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

// The top-left corner of the placeholder in the dialog's client area; the
// placeholder itself goes.
POINT takePageOrigin(HWND dialog)
{
    POINT origin = {0, 0};
    HWND placeholder = GetDlgItem(dialog, IDC_OPTIONS_PAGE_AREA);
    if (!placeholder)
        return origin;
    RECT area;
    GetWindowRect(placeholder, &area);
    // Screen coordinates so far: with the client area starting at (300, 200), a placeholder at
    // (312, 240) becomes (12, 40).
    origin = {area.left, area.top};
    ScreenToClient(dialog, &origin);
    DestroyWindow(placeholder);
    return origin;
}

// Stores the pages that take their controls on a switch (Clouds, Internet),
// then shows the current page and hides the others.
void showCurrentPage(HWND dialog, OptionsFrame* frame)
{
    // Also catches the -1 that a tab control without a selection returns, so the index stays valid
    // for pageHelpTopics.
    if (currentOptionsPage < 0 || currentOptionsPage >= pageCount)
        currentOptionsPage = 0;
    // Selecting by message sends no TCN_SELCHANGE, so this does not call itself again.
    TabCtrl_SetCurSel(GetDlgItem(dialog, IDC_OPTIONS_TABS), currentOptionsPage);
    for (HWND page : frame->pages)
        if (page)
            SendMessageA(page, UM_STORE, 0, 0);
    for (int i = 0; i < pageCount; i++)
        if (frame->pages[i])
            ShowWindow(frame->pages[i], i == currentOptionsPage ? SW_SHOW : SW_HIDE);
}

void onInitDialog(HWND dialog, OptionsFrame* frame)
{
    SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
    // Must precede the creation of the pages and showCurrentPage, whose UM_STORE can already
    // change the preferences.
    frame->backup = preferences;
    applyDialogTitleFont(dialog);
    HWND tabs = GetDlgItem(dialog, IDC_OPTIONS_TABS);
    if (frame->hooks.tabFont)
        SendMessageA(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(frame->hooks.tabFont), TRUE);
    for (int i = 0; i < pageCount; i++)
        insertTab(tabs, i, pageCaptions[i]);
    POINT origin = takePageOrigin(dialog);
    for (int i = 0; i < pageCount; i++) {
        frame->pages[i] = CreateDialogParamA(frame->instance, MAKEINTRESOURCEA(pageTemplates[i]), dialog,
                                             pageProcedures[i], reinterpret_cast<LPARAM>(&frame->hooks));
        if (!frame->pages[i])
            break;  // the dialog stays open with the pages made so far
        SetWindowPos(frame->pages[i], nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    showCurrentPage(dialog, frame);
}

void sendToPages(OptionsFrame* frame, WPARAM command)
{
    for (HWND page : frame->pages)
        if (page)
            SendMessageA(page, WM_COMMAND, command, 0);
}

void onCommand(HWND dialog, OptionsFrame* frame, int id)
{
    switch (id) {
    case IDOK:
        sendToPages(frame, IDOK);
        EndDialog(dialog, IDOK);
        break;
    case IDCANCEL:
        sendToPages(frame, IDCANCEL);
        // Comes after the pages have handled the command, so that nothing they store survives.
        preferences = frame->backup;
        EndDialog(dialog, IDCANCEL);
        break;
    case IDC_OPTIONS_HELP:
        if (frame->hooks.openHelp)
            frame->hooks.openHelp(pageHelpTopics[currentOptionsPage]);
        break;
    default:
        break;
    }
}

INT_PTR CALLBACK optionsFrameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    OptionsFrame* frame = frameOf(dialog);
    switch (message) {
    case WM_INITDIALOG:
        // The user data is still empty here, so the frame comes from lParam.
        onInitDialog(dialog, reinterpret_cast<OptionsFrame*>(lParam));
        return TRUE;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (frame && header->idFrom == IDC_OPTIONS_TABS && header->code == TCN_SELCHANGE) {
            currentOptionsPage = TabCtrl_GetCurSel(header->hwndFrom);
            showCurrentPage(dialog, frame);
        }
        return TRUE;
    }
    case WM_COMMAND:
        if (frame)
            onCommand(dialog, frame, LOWORD(wParam));
        return TRUE;
    case WM_HELP:
        if (frame)
            onCommand(dialog, frame, IDC_OPTIONS_HELP);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int32_t showOptionsDialog(HINSTANCE instance, HWND owner, const OptionsDialogHooks& hooks)
{
    OptionsFrame frame = {};
    frame.instance = instance;
    frame.hooks = hooks;
    int32_t result = runModalDialog(instance, owner, IDD_OPTIONS, optionsFrameProc, &frame);
    if (result == 0)
        return 0;
    // Reached after Cancel too, with the old preferences already back in place.
    startCloudDownload(cloudCloseOnly);
    return result;
}
