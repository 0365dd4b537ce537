// The Additional Maps note of additional_maps_dialog.h. Win32 only.
#include "windows/ui/additional_maps_dialog.h"

#include "windows/resources/path_dialog_ids.h"
#include "windows/ui/dialog_fields.h"
#include "windows/ui/dialog_hooks.h"
#include "windows/ui/hyperlink.h"

Hyperlink additionalMapsLink;

namespace {

struct AdditionalMapsDialog {
    uint8_t* showInfo = nullptr;
    const DialogHooks* hooks = nullptr;
};

bool classRegistered = false;

void initDialog(HWND dialog, const AdditionalMapsDialog& state)
{
    applyDialogTitleFont(dialog);
    createHyperlink(dialog, additionalMapsLink);
    SendDlgItemMessageA(dialog, IDC_MAPS_TITLE, WM_SETFONT, reinterpret_cast<WPARAM>(dialogTitleFont), FALSE);
    CheckDlgButton(dialog, IDC_MAPS_DONT_SHOW, *state.showInfo == 0 ? BST_CHECKED : BST_UNCHECKED);
}

INT_PTR CALLBACK AdditionalMapsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        initDialog(dialog, *reinterpret_cast<AdditionalMapsDialog*>(lParam));
        return TRUE;
    }
    auto* state = reinterpret_cast<AdditionalMapsDialog*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    if (!state)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
            *state->showInfo = IsDlgButtonChecked(dialog, IDC_MAPS_DONT_SHOW) == BST_CHECKED ? 0 : 1;
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        case IDC_DIALOG_HELP:
            helpHook(*state->hooks, "Options.htm");
            return TRUE;
        default:
            return FALSE;
        }
    case WM_DESTROY:
        destroyHyperlink(additionalMapsLink);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int32_t showAdditionalMapsDialog(HINSTANCE instance, HWND owner, uint8_t& showInfo, const DialogHooks& hooks)
{
    if (!classRegistered) {
        registerHyperlinkClass(additionalMapsLink);
        classRegistered = true;
    }
    AdditionalMapsDialog state;
    state.showInfo = &showInfo;
    state.hooks = &hooks;
    return runModalDialog(instance, owner, IDD_ADDITIONAL_MAPS, AdditionalMapsDialogProc, &state);
}
