// The Preset dialog of preset_dialog.h. Win32 only.
#include "windows/ui/preset_dialog.h"

#include "settings/presets.h"
#include "settings/view_settings.h"
#include "windows/resources/path_dialog_ids.h"
#include "windows/ui/dialog_fields.h"
#include "windows/ui/dialog_hooks.h"
#include "windows/ui/file_lists.h"
#include "windows/ui/path_dialog_frame.h"
#include "windows/ui/program_messages.h"
#include "windows/ui/save_file_dialog.h"

namespace {

struct PresetDialog {
    ViewSettings* active = nullptr;
    const DialogHooks* hooks = nullptr;
    ViewSettings backup = {};
};

PresetDialog& stateOf(void* state)
{
    return *static_cast<PresetDialog*>(state);
}

HWND presetList(HWND dialog)
{
    return GetDlgItem(dialog, IDC_PRESET_FILES);
}

bool selectedPresetName(HWND dialog, char* name, size_t size)
{
    HWND list = presetList(dialog);
    LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR || SendMessageA(list, LB_GETTEXTLEN, index, 0) >= static_cast<LRESULT>(size))
        return false;
    return SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(name)) != LB_ERR;
}

void initDialog(HWND dialog, void* record)
{
    PresetDialog& state = stateOf(record);
    state.backup = *state.active;
    SendMessageA(dialog, UM_LOAD, 0, 0);
}

void loadDialog(HWND dialog, void*)
{
    refillFileList(presetList(dialog), presetExtension);
}

// UM_STORE: applies the selected preset to the active record and shows it
// behind.
void applySelectedPreset(HWND dialog, void* record)
{
    PresetDialog& state = stateOf(record);
    char name[MAX_PATH];
    if (!selectedPresetName(dialog, name, sizeof name))
        return;
    int32_t result = loadPreset(name, *state.active);
    if (result == presetIncompatible)
        askHook(*state.hooks, dialog, presetVersionMessage, MB_ICONEXCLAMATION);
    else if (result == presetDamaged)
        askHook(*state.hooks, dialog, presetDamagedMessage, MB_ICONEXCLAMATION);
    if (state.hooks->reloadMainDialog)
        state.hooks->reloadMainDialog();
}

void savePresetAs(HWND dialog, PresetDialog& state)
{
    char path[MAX_PATH];
    if (chooseSaveFile(dialog, "Lumaterra Presets", presetExtension, path)) {
        ViewSettings record = state.backup;
        if (savePreset(path, record) != 0)
            askHook(*state.hooks, dialog, presetNotSavedMessage, MB_ICONSTOP);
    }
    SendMessageA(dialog, UM_LOAD, 0, 0);
}

void deleteSelectedPreset(HWND dialog, PresetDialog& state)
{
    char name[MAX_PATH];
    if (selectedPresetName(dialog, name, sizeof name) &&
        askHook(*state.hooks, dialog, deleteFileQuestion, MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        deletePresetFile(name);
    SendMessageA(dialog, UM_LOAD, 0, 0);
}

void onCommand(HWND dialog, void* record, int id, int code)
{
    PresetDialog& state = stateOf(record);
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

const PathDialogKind presetDialog = {IDD_PRESETS, initDialog, loadDialog, applySelectedPreset, onCommand, nullptr};

}  // namespace

int32_t showPresetDialog(HINSTANCE instance, HWND owner, ViewSettings& active, const DialogHooks& hooks)
{
    PresetDialog state;
    state.active = &active;
    state.hooks = &hooks;
    return runPathDialog(instance, owner, presetDialog, &state);
}
