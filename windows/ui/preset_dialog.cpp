// The Preset dialog of preset_dialog.h. Win32 only.
#include "windows/ui/preset_dialog.h"

#include "windows/resources/path_dialog_ids.h"
#include "settings/presets.h"
#include "settings/view_settings.h"
#include "windows/ui/dialog_fields.h"
#include "windows/ui/dialog_hooks.h"
#include "windows/ui/file_lists.h"
#include "windows/ui/program_messages.h"
#include "windows/ui/save_file_dialog.h"

namespace {

struct PresetDialog {
    ViewSettings* active = nullptr;
    const DialogHooks* hooks = nullptr;
    ViewSettings backup = {};
};

PresetDialog* dialogOf(HWND dialog)
{
    return reinterpret_cast<PresetDialog*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

HWND presetList(HWND dialog) { return GetDlgItem(dialog, IDC_PRESET_FILES); }

bool selectedPresetName(HWND dialog, char* name, size_t size)
{
    HWND list = presetList(dialog);
    LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR || SendMessageA(list, LB_GETTEXTLEN, index, 0) >= static_cast<LRESULT>(size))
        return false;
    return SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(name)) != LB_ERR;
}

void loadDialog(HWND dialog)
{
    refillFileList(presetList(dialog), presetExtension);
}

// Applies the selected preset to the active record and shows it behind.
void applySelectedPreset(HWND dialog, PresetDialog& state)
{
    char name[MAX_PATH];
    if (!selectedPresetName(dialog, name, sizeof name))
        return;
    int32_t result = loadPreset(name, *state.active);
    if (result == presetIncompatible)
        askHook(*state.hooks, presetVersionMessage, MB_ICONEXCLAMATION);
    else if (result == presetDamaged)
        askHook(*state.hooks, presetDamagedMessage, MB_ICONEXCLAMATION);
    if (state.hooks->reloadMainDialog)
        state.hooks->reloadMainDialog();
}

void savePresetAs(HWND dialog, PresetDialog& state)
{
    char path[MAX_PATH];
    if (chooseSaveFile(dialog, "Lumaterra Presets", presetExtension, path)) {
        ViewSettings record = state.backup;
        if (savePreset(path, record) != 0)
            askHook(*state.hooks, presetNotSavedMessage, MB_ICONSTOP);
    }
    SendMessageA(dialog, UM_LOAD, 0, 0);
}

void deleteSelectedPreset(HWND dialog, PresetDialog& state)
{
    char name[MAX_PATH];
    if (selectedPresetName(dialog, name, sizeof name) &&
        askHook(*state.hooks, deleteFileQuestion, MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        deletePresetFile(name);
    SendMessageA(dialog, UM_LOAD, 0, 0);
}

void onCommand(HWND dialog, PresetDialog& state, int id, int code)
{
    switch (id) {
    case IDC_PRESET_FILES:
        if (code == LBN_SELCHANGE) {
            SendMessageA(dialog, UM_STORE, 0, 0);
        } else if (code == LBN_DBLCLK) {
            // The list saw the press of the second click; its release must not
            // reach the window that lies under the pointer once this one closes.
            mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        }
        break;
    case IDC_PRESET_LOAD:
    case IDOK:
        EndDialog(dialog, IDOK);
        break;
    case IDCANCEL:
        *state.active = state.backup;
        EndDialog(dialog, IDCANCEL);
        break;
    case IDC_PRESET_SAVE_AS:
        savePresetAs(dialog, state);
        break;
    case IDC_PRESET_DELETE:
        deleteSelectedPreset(dialog, state);
        break;
    case IDC_DIALOG_HELP:
        helpHook(*state.hooks, "MainDialog.htm");
        break;
    default:
        break;
    }
}

INT_PTR CALLBACK PresetDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        PresetDialog& state = *reinterpret_cast<PresetDialog*>(lParam);
        applyDialogTitleFont(dialog);
        state.backup = *state.active;
        SendMessageA(dialog, UM_LOAD, 0, 0);
        return TRUE;
    }
    PresetDialog* state = dialogOf(dialog);
    if (!state)
        return FALSE;
    switch (message) {
    case UM_LOAD:
        loadDialog(dialog);
        return TRUE;
    case UM_STORE:
        applySelectedPreset(dialog, *state);
        return TRUE;
    case WM_COMMAND:
        onCommand(dialog, *state, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int32_t showPresetDialog(HINSTANCE instance, HWND owner, ViewSettings& active, const DialogHooks& hooks)
{
    PresetDialog state;
    state.active = &active;
    state.hooks = &hooks;
    return runModalDialog(instance, owner, IDD_PRESETS, PresetDialogProc, &state);
}
