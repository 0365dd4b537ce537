// The shared dialog procedure of the path dialogs
// (windows/ui/path_dialog_frame.h). Win32 only.
#include "windows/ui/path_dialog_frame.h"

#include "windows/ui/dialog_fields.h"
#include "windows/ui/program_messages.h"

namespace {

// One open dialog: its kind and its state record.
struct PathDialogRun {
    const PathDialogKind* kind;
    void* state;
};

PathDialogRun* dialogRunOf(HWND dialog)
{
    return reinterpret_cast<PathDialogRun*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

INT_PTR CALLBACK pathDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        const PathDialogRun& run = *reinterpret_cast<PathDialogRun*>(lParam);
        applyDialogTitleFont(dialog);
        run.kind->init(dialog, run.state);
        return TRUE;
    }
    // The messages before WM_INITDIALOG (WM_SETFONT) find no record yet.
    const PathDialogRun* run = dialogRunOf(dialog);
    if (!run)
        return FALSE;
    const PathDialogKind& kind = *run->kind;
    switch (message) {
    case UM_LOAD:
        if (!kind.load)
            return FALSE;
        kind.load(dialog, run->state);
        return TRUE;
    case UM_STORE:
        if (!kind.store)
            return FALSE;
        kind.store(dialog, run->state);
        return TRUE;
    case WM_COMMAND:
        kind.command(dialog, run->state, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_DESTROY:
        if (kind.destroy)
            kind.destroy(dialog, run->state);
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

int32_t runPathDialog(HINSTANCE instance, HWND owner, const PathDialogKind& kind, void* state)
{
    PathDialogRun run = {&kind, state};
    return runModalDialog(instance, owner, kind.templateId, pathDialogProc, &run);
}
