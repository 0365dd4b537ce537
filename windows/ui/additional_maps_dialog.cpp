// The Additional Maps note of additional_maps_dialog.h. Win32 only.
#include "windows/ui/additional_maps_dialog.h"

#include "windows/resources/path_dialog_ids.h"
#include "windows/ui/dialog_fields.h"
#include "windows/ui/dialog_hooks.h"
#include "windows/ui/hyperlink.h"
#include "windows/ui/path_dialog_frame.h"

// Runs a small modal note whose check box is the reverse of the caller's showInfo byte. The link's
// window lives only as long as the dialog, while this object stays for the next opening.
Hyperlink additionalMapsLink;

namespace {

struct AdditionalMapsDialog {
    // The caller's own byte, read when the dialog opens and written when it closes.
    uint8_t* showInfo = nullptr;
    const DialogHooks* hooks = nullptr;
};

bool classRegistered = false;

AdditionalMapsDialog& stateOf(void* state)
{
    return *static_cast<AdditionalMapsDialog*>(state);
}

void initDialog(HWND dialog, void* record)
{
    createHyperlink(dialog, additionalMapsLink);
    SendDlgItemMessageA(dialog, IDC_MAPS_TITLE, WM_SETFONT, reinterpret_cast<WPARAM>(dialogTitleFont), FALSE);
    CheckDlgButton(dialog, IDC_MAPS_DONT_SHOW, *stateOf(record).showInfo == 0 ? BST_CHECKED : BST_UNCHECKED);
}

void onCommand(HWND dialog, void* record, int id, int)
{
    AdditionalMapsDialog& state = stateOf(record);
    switch (id) {
    // Cancel stores the box just as OK does; only the returned id differs.
    case IDOK:
    case IDCANCEL:
        *state.showInfo = IsDlgButtonChecked(dialog, IDC_MAPS_DONT_SHOW) == BST_CHECKED ? 0 : 1;
        EndDialog(dialog, id);
        break;
    case IDC_DIALOG_HELP:
        helpHook(*state.hooks, "Options.htm");
        break;
    default:
        break;
    }
}

void onDestroy(HWND, void*)
{
    destroyHyperlink(additionalMapsLink);
}

// The first empty slot is the load step: initDialog sets the box itself.
const PathDialogKind additionalMapsDialog = {IDD_ADDITIONAL_MAPS, initDialog, nullptr, nullptr, onCommand, onDestroy};

}  // namespace

int32_t showAdditionalMapsDialog(HINSTANCE instance, HWND owner, uint8_t& showInfo, const DialogHooks& hooks)
{
    // The link's window class is registered once, before the first dialog creates a link.
    if (!classRegistered) {
        registerHyperlinkClass(additionalMapsLink);
        classRegistered = true;
    }
    // May live on the stack because the modal run ends before this function returns.
    AdditionalMapsDialog state;
    state.showInfo = &showInfo;
    state.hooks = &hooks;
    return runPathDialog(instance, owner, additionalMapsDialog, &state);
}
