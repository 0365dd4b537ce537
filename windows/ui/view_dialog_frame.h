// What the view option dialogs share: the table of bound values of each
// dialog, its state while it is open (the backup, the changed flag, the
// colour holders), and one dialog procedure that answers the common messages
// and hands the rest to the dialog's own functions. Win32 only; used by the
// windows/ui/*_dialog.cpp files of the view dialogs.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "windows/ui/dialog_fields.h"
#include "windows/ui/view_dialogs.h"

// One 8-bit field of the view record shown by a slider, an edit box and a spin.
struct BoundField {
    int sliderId;
    int editId;
    int spinId;
    uint16_t offset;  // of the field in ViewSettings
    bool isSigned;
    BoundRange range;
};
// The field's limits come from the settings tables.
#define BOUND_FIELD(slider, edit, spin, field)                                                                         \
    BoundField                                                                                                         \
    {                                                                                                                  \
        slider, edit, spin, offsetof(ViewSettings, field), std::is_signed_v<decltype(ViewSettings::field)>,            \
            viewFieldLimits(#field)                                                                                    \
    }

int32_t boundFieldValue(const ViewSettings& record, const BoundField& bound);
void setBoundFieldValue(ViewSettings& record, const BoundField& bound, int32_t value);

struct ViewDialogKind;

// The state of the open dialog; it lives in runViewDialog.
struct ViewDialogState {
    const ViewDialogKind* kind = nullptr;
    ViewDialogHooks hooks;
    ViewSettings backup = {};  // the whole record as it was when the dialog opened
    uint8_t changed = 0;       // something was stored since the last preview tick
    ColorRef colors[2] = {};   // the values the dialog's own colour swatches show and edit
};

// One dialog: its template, its bound values and its own share of the messages.
struct ViewDialogKind {
    int templateId;
    bool livePreview;
    const BoundField* fields;
    size_t fieldCount;
    void (*init)(HWND dialog, ViewDialogState& state);   // after the ranges, before the first UM_LOAD
    void (*load)(HWND dialog, ViewDialogState& state);   // the controls that are not bound values
    void (*store)(HWND dialog, ViewDialogState& state);  // likewise, after the bound values
    // WM_COMMAND that the frame does not answer; true when handled.
    bool (*command)(HWND dialog, ViewDialogState& state, int id, int code, HWND control);
    // WM_VSCROLL (a spin control released, moved); may be null.
    void (*verticalScroll)(HWND dialog, ViewDialogState& state, int code, HWND control);
};

// Runs the dialog modally over owner: IDOK, IDCANCEL, 0 when it could not
// be opened.
int32_t runViewDialog(HWND owner, const ViewDialogKind& kind, const ViewDialogHooks& hooks);

// Puts every bound field of the dialog back to its default value.
void restoreDefaultBoundFields(ViewDialogState& state);
