// The in-place edit: an edit box laid over one cell of a list box. Enter or
// leaving the box commits its text to the dialog by the command 1999, Escape
// discards it. At most one is open at a time. Win32 only; user-interface
// thread only.
//
// Use: put the cell's text into the object's text, beginInPlaceEdit; the
// target dialog handles WM_COMMAND(1999, 0) and reads the committed text from
// the object. The list box should have WS_CLIPCHILDREN, so that its own
// painting leaves the box alone.
#pragma once
#include <windows.h>

#include <cstdint>

constexpr int32_t inPlaceEditCommand = 1999;

struct InPlaceEdit {
    HWND window = nullptr;  // none while no cell is edited
    HWND target = nullptr;  // the dialog that receives the command
    int32_t commandId = inPlaceEditCommand;
    WNDPROC oldProc = nullptr;
    char text[260] = {};  // in: the cell's text; out: the committed text
};

// Opens the edit box on the cell (client coordinates of the parent list box)
// with the object's text and the keyboard focus. 0, also when an edit is open
// already (nothing changes then); 1 when the box cannot be created.
int32_t beginInPlaceEdit(const RECT& cell, HWND target, InPlaceEdit& edit, HWND parent);
// Destroys the box, when one exists, without committing.
void endInPlaceEdit(InPlaceEdit& edit);

LRESULT CALLBACK InPlaceEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
