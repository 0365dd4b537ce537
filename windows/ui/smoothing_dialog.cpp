// The Smoothing dialog (504): the bicubic filter and full scene
// anti-aliasing. No live preview: its choices reach the picture when the main
// dialog renders again after OK. Win32 only; part of windows/ui/view_dialogs.h.
#include "windows/ui/view_dialogs.h"

#include "windows/resources/view_dialog_ids.h"
#include "windows/ui/view_dialog_frame.h"

namespace {

const BoundField smoothingFields[] = {
    BOUND_FIELD(IDC_SMOOTHNESS_SLIDER, IDC_SMOOTHNESS_EDIT, IDC_SMOOTHNESS_SPIN, antiAliasingSmoothness),
};

constexpr int filterButtons[] = {IDC_FILTER_OFF, IDC_FILTER_ZOOMED, IDC_FILTER_ALWAYS};  // filterMode 0, 1, 2
constexpr int smoothnessControls[] = {IDC_SMOOTHNESS_SLIDER, IDC_SMOOTHNESS_EDIT, IDC_SMOOTHNESS_SPIN, 0};

bool isChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void loadSmoothing(HWND dialog, ViewDialogState& state)
{
    const ViewSettings& record = *state.hooks.record;
    for (size_t mode = 0; mode < std::size(filterButtons); ++mode)
        CheckDlgButton(dialog, filterButtons[mode], record.filterMode == mode ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_ANTIALIASING_ENABLED, record.antiAliasingEnabled ? BST_CHECKED : BST_UNCHECKED);
    enableDialogItems(record.antiAliasingEnabled != 0, dialog, smoothnessControls);
}

// With no filter button selected the filter keeps its value.
void storeSmoothing(HWND dialog, ViewDialogState& state)
{
    ViewSettings& record = *state.hooks.record;
    for (size_t mode = 0; mode < std::size(filterButtons); ++mode)
        if (isChecked(dialog, filterButtons[mode]))
            record.filterMode = static_cast<uint8_t>(mode);
    record.antiAliasingEnabled = isChecked(dialog, IDC_ANTIALIASING_ENABLED) ? 1 : 0;
}

bool smoothingCommand(HWND dialog, ViewDialogState&, int id, int code, HWND)
{
    if (id != IDC_ANTIALIASING_ENABLED)
        return false;
    if (code == BN_CLICKED)
        enableDialogItems(isChecked(dialog, id), dialog, smoothnessControls);
    return true;
}

const ViewDialogKind smoothingDialog = {
    IDD_SMOOTHING,    false,   smoothingFields, std::size(smoothingFields), nullptr, loadSmoothing, storeSmoothing,
    smoothingCommand, nullptr,
};

}  // namespace

int32_t showSmoothingDialog(HWND owner, const ViewDialogHooks& hooks)
{
    return runViewDialog(owner, smoothingDialog, hooks);
}
