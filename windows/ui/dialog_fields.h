// The small operations every dialog of the program is built from: the bold
// font of group boxes and default buttons, enabling groups of controls,
// whole numbers, decimal numbers and angles in edit boxes with one parse-error
// state, the binding of a slider, an edit box and a spin control to one
// 8-bit field of a settings record, the tabs of a tab control, and running a
// modal dialog over its state record. Win32 only; user-interface thread only.
#pragma once
#include <windows.h>

#include <cstdint>

// Result of the most recent getItemInt or getItemReal.
enum ParseError : int32_t {
    parseOk = 0,
    parseEmpty = 1,      // the edit box was empty
    parseNotNumber = 2,  // not a number, or (decimal numbers) outside the allowed range
};
extern int32_t lastParseError;
// Set while setItemAngle rewrites an angle edit box: a dialog ignores the
// change notifications of its own rewrite.
extern uint8_t angleUpdateInProgress;

// The font that applyDialogTitleFont gives; start-up sets it once
// (registerUiClasses) and it is never freed by the dialogs.
extern HFONT dialogTitleFont;

// Group boxes and the default push button get the title font, without
// redraw. Every dialog calls it first in WM_INITDIALOG.
void applyDialogTitleFont(HWND dialog);
// EnableWindow for each id of the list; the list ends at the first id that
// is not positive.
void enableDialogItems(bool enable, HWND dialog, const int* ids);

// Adds a tab with the caption at the index of a tab control.
void insertTab(HWND tabs, int index, const char* caption);

// A modal dialog from the template, with `state` as its WM_INITDIALOG
// parameter: the code it ended with (IDOK, IDCANCEL), 0 when it could not
// be shown (never the system's -1).
int32_t runModalDialog(HINSTANCE instance, HWND owner, int templateId, DLGPROC procedure, void* state);

void setItemInt(HWND dialog, int id, int32_t value);
// The box's number clamped to [minimum, maximum] (clamping is no error);
// 0 with lastParseError 1 (empty) or 2 (not a number, text after it).
int32_t getItemInt(HWND dialog, int id, int32_t minimum, int32_t maximum);

// "%.3f" without trailing zeros and without a trailing point: 0.25, 3, 100.
void setItemReal(HWND dialog, int id, float value);
// A decimal number, a decimal comma accepted. Outside [minimum, maximum]:
// lastParseError 2 and the number unclamped; empty or not a number: 0 with
// lastParseError 1 or 2.
double getItemReal(HWND dialog, int id, float minimum, float maximum);

// Whole degrees of |angle| in the edit box (caret kept), the sign as the
// combo's entry: 0 North / East, 1 South / West.
void setItemAngle(HWND dialog, int editId, int comboId, double angle);
// The degrees of the box (its leading number) in radians, negated for combo
// entry 1, clamped to [lower, upper]. Sets no parse error.
double getItemAngle(HWND dialog, int editId, int comboId, double lower, double upper);

// A bound value: one 8-bit field shown by a slider, an edit box and a spin
// control whose buddy is the edit box; slider position = value + offset.
struct BoundRange {
    int32_t minimum;
    int32_t maximum;
    int32_t offset;
};
// The limits of a field of the view record or of the preferences as the
// settings tables give them (settings/record_fields.h: the limits that
// settings --set and the loaders use too), with the slider offset that keeps
// slider positions from 0 (100 for -100..100).
BoundRange viewFieldLimits(const char* name);
BoundRange preferenceFieldLimits(const char* name);

// WM_INITDIALOG: the slider's and the spin's ranges.
void initBoundValue(HWND dialog, int sliderId, int spinId, BoundRange range);
// UM_LOAD: the slider at value + offset, the edit box showing the value.
void loadBoundValue(HWND dialog, int sliderId, int editId, int32_t value, BoundRange range);
// UM_STORE: the slider's position - offset.
int32_t storeBoundValue(HWND dialog, int sliderId, BoundRange range);
// The edit box's change notification: only while the box has the keyboard
// focus, the field becomes getItemInt(minimum..100), the slider follows, and
// UM_STORE is posted to the dialog. The box keeps the text as typed.
void onBoundEditChange(HWND dialog, int editId, int sliderId, int8_t* field, int32_t minimum, int32_t offset);
void onBoundEditChange(HWND dialog, int editId, int sliderId, uint8_t* field, int32_t minimum, int32_t offset);
