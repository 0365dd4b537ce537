// The status window display (windows/ui/status_window.h). The updates are sent to
// the window, so a reporting worker waits until the user-interface thread
// has shown them. Win32 only.
#include "windows/ui/status_window.h"

#include <commctrl.h>

#include "base/status_report.h"
#include "windows/resources/resource_ids.h"

std::atomic<HWND> statusWindow{nullptr};

namespace {

void showInStatusWindow(const char* text, int32_t progress)
{
    HWND window = statusWindow.load();
    if (!window)
        return;
    SetDlgItemTextA(window, IDC_STATUS_TEXT, text);
    HWND bar = GetDlgItem(window, IDC_STATUS_PROGRESS);
    if (!bar)
        return;
    EnableWindow(bar, progress >= 0);
    SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(progress >= 0 ? progress : 0), 0);
}

}  // namespace

void installStatusWindowDisplay()
{
    setStatusDisplay(showInStatusWindow);
}
