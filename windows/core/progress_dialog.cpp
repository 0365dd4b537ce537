// The progress dialog 501 and its worker (windows/core/progress_dialog.h). The worker
// waits until the dialog shows the status, does its job, and asks the dialog
// to end with the code; the dialog itself calls EndDialog, on its own thread.
// Win32 only.
#include "windows/core/progress_dialog.h"

#include <windows.h>
#include <commctrl.h>
#include <process.h>

#include "base/status_report.h"
#include "windows/core/app_state.h"
#include "windows/resources/resource_ids.h"
#include "windows/ui/status_window.h"

namespace {

constexpr UINT UM_JOB_DONE = WM_APP + 10;  // wParam: the job's code

struct ProgressJob {
    int32_t (*job)();
};

INT_PTR CALLBACK progressDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        statusWindow = dialog;
        if (boldDialogFont)
            SendDlgItemMessageA(dialog, IDC_STATUS_TEXT, WM_SETFONT, reinterpret_cast<WPARAM>(boldDialogFont), TRUE);
        SendDlgItemMessageA(dialog, IDC_STATUS_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        return TRUE;
    case PBM_SETPOS:
        SendDlgItemMessageA(dialog, IDC_STATUS_PROGRESS, PBM_SETPOS, wParam, lParam);
        return TRUE;
    case UM_JOB_DONE:
        EndDialog(dialog, static_cast<INT_PTR>(static_cast<int32_t>(wParam)));
        return TRUE;
    case WM_DESTROY:
        statusWindow = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

unsigned __stdcall progressWorker(void* argument)
{
    ProgressJob* job = static_cast<ProgressJob*>(argument);
    HWND dialog = nullptr;
    for (int i = 0; i < 1000 && !(dialog = statusWindow.load()); i++)
        Sleep(10);
    int32_t code = job->job();
    // The dialog may have failed to appear: then there is nobody to tell.
    if (dialog)
        PostMessageA(dialog, UM_JOB_DONE, static_cast<WPARAM>(static_cast<uint32_t>(code)), 0);
    return static_cast<unsigned>(code);
}

}  // namespace

int32_t runWithProgressDialog(int32_t (*job)())
{
    ProgressJob work{job};
    uintptr_t thread = _beginthreadex(nullptr, 0, progressWorker, &work, 0, nullptr);
    if (thread == 0)
        return 3;
    HANDLE handle = reinterpret_cast<HANDLE>(thread);
    INT_PTR shown = DialogBoxParamA(programInstance, MAKEINTRESOURCEA(IDD_PROGRESS), nullptr, progressDialogProc, 0);
    // The worker has ended the dialog, or the dialog never came up: either
    // way its code is the job's.
    WaitForSingleObject(handle, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(handle, &code);
    CloseHandle(handle);
    (void)shown;
    reportStatus("Idle", 0);
    return static_cast<int32_t>(code);
}
