// The shared dialog procedure of the view option dialogs
// (windows/ui/view_dialog_frame.h): backup and Cancel, OK, Help, the bound values,
// the slider moves, and the live preview timer. Win32 only.
#include "windows/ui/view_dialog_frame.h"

#include <commctrl.h>

#include "windows/resources/view_dialog_ids.h"
#include "windows/ui/program_messages.h"

// Runs a modal dialog over a record of byte-sized settings, driven by the table and function
// pointers of a ViewDialogKind. runViewDialog passes its ViewDialogState through WM_INITDIALOG,
// and later messages find it again in DWLP_USER. UM_LOAD copies the record to the controls and
// UM_STORE copies the sliders back, each doing the bound fields first and then the dialog's own
// function. A store in a live preview dialog raises the changed flag, which the timer turns into
// one render. Edits go straight into the record, so Cancel has to copy the backup back.
int32_t boundFieldValue(const ViewSettings& record, const BoundField& bound)
{
    const uint8_t* field = reinterpret_cast<const uint8_t*>(&record) + bound.offset;
    // The same byte reads differently by signedness: 0xFB is -5 for a signed field and 251 for an
    // unsigned one.
    return bound.isSigned ? static_cast<int8_t>(*field) : *field;
}

// Keeps the low 8 bits, so -5 is stored as 0xFB; a value outside the field's type wraps and is not
// clamped.
void setBoundFieldValue(ViewSettings& record, const BoundField& bound, int32_t value)
{
    uint8_t* field = reinterpret_cast<uint8_t*>(&record) + bound.offset;
    *field = static_cast<uint8_t>(value);
}

// Writes the record only: the controls show the defaults after the next UM_LOAD, and the backup is
// untouched, so Cancel still undoes this.
void restoreDefaultBoundFields(ViewDialogState& state)
{
    const ViewDialogKind& kind = *state.kind;
    for (size_t i = 0; i < kind.fieldCount; ++i)
        setBoundFieldValue(*state.hooks.record, kind.fields[i], boundFieldValue(*state.hooks.defaults, kind.fields[i]));
}

namespace {

ViewDialogState* dialogStateOf(HWND dialog)
{
    return reinterpret_cast<ViewDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

bool insideRect(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Moves the dialog beside the window to keep visible: to its left, right,
// below or above, the first place that lies wholly in the work area.
void placeClearOf(HWND dialog, HWND keepVisible)
{
    RECT keep, box;
    if (!keepVisible || !IsWindowVisible(keepVisible) || !GetWindowRect(keepVisible, &keep) ||
        !GetWindowRect(dialog, &box))
        return;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(keepVisible, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& work = monitor.rcWork;
    const LONG width = box.right - box.left, height = box.bottom - box.top, gap = 8;
    // The dialog keeps its own height on the screen where it can, shifted into the work area: with
    // a work area of 0 to 1040, a top of 900 and a height of 300 give 740. A dialog taller than
    // the work area ends up above its top, so every place fails the test below and the dialog is
    // not moved.
    LONG sideY = box.top < work.top ? work.top : box.top;
    if (sideY + height > work.bottom)
        sideY = work.bottom - height;
    LONG aboveX = box.left < work.left ? work.left : box.left;
    if (aboveX + width > work.right)
        aboveX = work.right - width;
    const POINT places[] = {
        {keep.left - gap - width, sideY},
        {keep.right + gap, sideY},
        {aboveX, keep.bottom + gap},
        {aboveX, keep.top - gap - height},
    };
    for (POINT place : places) {
        RECT moved = {place.x, place.y, place.x + width, place.y + height};
        if (insideRect(moved, work)) {
            SetWindowPos(dialog, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
    }
}

BOOL onInitDialog(HWND dialog, ViewDialogState& state)
{
    // Must come before the UM_LOAD below, which is sent back to this dialog procedure and is
    // ignored while DWLP_USER is null.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    state.changed = 0;
    applyDialogTitleFont(dialog);
    // Taken before any control is filled or dialog function runs, so that Cancel can undo whatever
    // they write.
    state.backup = *state.hooks.record;
    const ViewDialogKind& kind = *state.kind;
    for (size_t i = 0; i < kind.fieldCount; ++i)
        initBoundValue(dialog, kind.fields[i].sliderId, kind.fields[i].spinId, kind.fields[i].range);
    if (kind.init)
        kind.init(dialog, state);
    // Sent, not posted, so the controls are filled before the dialog is shown.
    SendMessageA(dialog, UM_LOAD, 0, 0);
    if (kind.livePreview)
        SetTimer(dialog, previewTimerId, state.hooks.previewPeriod, nullptr);
    placeClearOf(dialog, state.hooks.keepVisible);
    return TRUE;
}

void onLoad(HWND dialog, ViewDialogState& state)
{
    const ViewDialogKind& kind = *state.kind;
    for (size_t i = 0; i < kind.fieldCount; ++i) {
        const BoundField& bound = kind.fields[i];
        loadBoundValue(dialog, bound.sliderId, bound.editId, boundFieldValue(*state.hooks.record, bound), bound.range);
    }
    if (kind.load)
        kind.load(dialog, state);
}

// Reads bound values from the sliders, not from the edit boxes. The flag is raised only with a
// live preview, since no timer would clear it otherwise.
void onStore(HWND dialog, ViewDialogState& state)
{
    const ViewDialogKind& kind = *state.kind;
    for (size_t i = 0; i < kind.fieldCount; ++i) {
        const BoundField& bound = kind.fields[i];
        setBoundFieldValue(*state.hooks.record, bound, storeBoundValue(dialog, bound.sliderId, bound.range));
    }
    if (kind.store)
        kind.store(dialog, state);
    if (kind.livePreview)
        state.changed = 1;
}

// The edit box of a bound value changed: typed, or written by UM_LOAD (which
// onBoundEditChange leaves alone because the box has no focus then).
bool onBoundEditText(HWND dialog, ViewDialogState& state, int editId)
{
    const ViewDialogKind& kind = *state.kind;
    for (size_t i = 0; i < kind.fieldCount; ++i) {
        const BoundField& bound = kind.fields[i];
        if (bound.editId != editId)
            continue;
        // The address inside the live record, not a copy, so a typed value needs no UM_STORE. The
        // cast to int8_t below keeps the sign of signed fields.
        uint8_t* field = reinterpret_cast<uint8_t*>(state.hooks.record) + bound.offset;
        if (bound.isSigned)
            onBoundEditChange(dialog, editId, bound.sliderId, reinterpret_cast<int8_t*>(field), bound.range.minimum,
                              bound.range.offset);
        else
            onBoundEditChange(dialog, editId, bound.sliderId, field, bound.range.minimum, bound.range.offset);
        return true;
    }
    return false;
}

void onCommand(HWND dialog, ViewDialogState& state, int id, int code, HWND control)
{
    switch (id) {
    case IDOK:
        // Sent so that the store is complete before the dialog ends; a posted message could come
        // too late.
        SendMessageA(dialog, UM_STORE, 0, 0);
        EndDialog(dialog, IDOK);
        return;
    case IDCANCEL:
        *state.hooks.record = state.backup;
        EndDialog(dialog, IDCANCEL);
        return;
    case IDC_VIEW_HELP:
        if (state.hooks.openHelp)
            state.hooks.openHelp(viewOptionsHelpTopic);
        return;
    default:
        break;
    }
    // A bound edit box is finished here; other notifications, and changes in other edit boxes, go
    // on to the dialog's own command function.
    if (code == EN_CHANGE && onBoundEditText(dialog, state, id))
        return;
    if (state.kind->command)
        state.kind->command(dialog, state, id, code, control);
}

// Any number of stores between two ticks costs one render, and a tick without a store costs none.
void onTimer(ViewDialogState& state, UINT_PTR timer)
{
    if (timer != previewTimerId || !state.changed)
        return;
    if (state.hooks.renderPreview)
        state.hooks.renderPreview();
    state.changed = 0;
}

INT_PTR CALLBACK viewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return onInitDialog(dialog, *reinterpret_cast<ViewDialogState*>(lParam));
    // Null for messages that arrive before WM_INITDIALOG, such as WM_SETFONT; these get the
    // default handling.
    ViewDialogState* state = dialogStateOf(dialog);
    if (!state)
        return FALSE;
    switch (message) {
    case UM_LOAD:
        onLoad(dialog, *state);
        return TRUE;
    case UM_STORE:
        onStore(dialog, *state);
        return TRUE;
    case WM_HSCROLL:
        // Posted in this order, the store takes the new slider position into the record first, and
        // the load then shows that value in the edit box. Swapped, the load would put the slider
        // back to the old value.
        PostMessageA(dialog, UM_STORE, 0, 0);
        PostMessageA(dialog, UM_LOAD, 0, 0);
        return TRUE;
    case WM_VSCROLL:
        if (state->kind->verticalScroll)
            state->kind->verticalScroll(dialog, *state, LOWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_COMMAND:
        onCommand(dialog, *state, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_TIMER:
        onTimer(*state, wParam);
        return TRUE;
    case WM_DESTROY:
        KillTimer(dialog, previewTimerId);
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

int32_t runViewDialog(HWND owner, const ViewDialogKind& kind, const ViewDialogHooks& hooks)
{
    if (!hooks.record || !hooks.defaults)
        return 0;
    // Can live on the stack because the modal call returns only after the dialog has closed. The
    // hooks are copied, but kind is kept by address.
    ViewDialogState state;
    state.kind = &kind;
    state.hooks = hooks;
    return runModalDialog(GetModuleHandleA(nullptr), owner, kind.templateId, viewDialogProc, &state);
}
