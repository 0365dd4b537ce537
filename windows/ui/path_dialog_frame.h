// What the Cities, Preset, Camera path and Additional Maps dialogs share: one
// dialog procedure that keeps the dialog's state record with the window from
// WM_INITDIALOG on and hands every later message to the dialog's own
// functions with it, and the runner that opens the dialog on its record.
// Win32 only; user-interface thread only.
#pragma once
#include <windows.h>

#include <cstdint>

// One dialog: its template and its own share of the messages. Each function
// is given the state record that runPathDialog was given.
struct PathDialogKind {
    int templateId;
    void (*init)(HWND dialog, void* state);   // WM_INITDIALOG, after the title font
    void (*load)(HWND dialog, void* state);   // UM_LOAD; may be null
    void (*store)(HWND dialog, void* state);  // UM_STORE; may be null
    void (*command)(HWND dialog, void* state, int id, int code);
    void (*destroy)(HWND dialog, void* state);  // WM_DESTROY; may be null
};

// Runs the dialog modally over owner on its state record: the code it ended
// with (IDOK, IDCANCEL), 0 when it could not be opened.
int32_t runPathDialog(HINSTANCE instance, HWND owner, const PathDialogKind& kind, void* state);
