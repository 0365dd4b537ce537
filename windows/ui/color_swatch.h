// The colour swatch: a static control of a dialog template (WS_BORDER, no
// text) that shows one colour and opens the system colour picker on a double
// click; all swatches of the run share the picker's 16 custom colours.
// Win32 only.
#pragma once
#include <windows.h>

#include <cstdint>

#include "settings/view_settings.h"

// The picker's custom colours: all black at start, kept for the run.
extern COLORREF customColors[16];

// Gives the dialog's static control the swatch's window procedure and the
// colour it shows and edits (red, green, blue, 0), or none. The colour stays
// the dialog's and must outlive the control.
void attachColorSwatch(HWND dialog, int id, ColorRef* color);

// WM_PAINT fills the swatch with its colour (the button face without one);
// WM_LBUTTONDBLCLK opens the picker owned by the swatch and, when the user
// confirms, stores the colour, repaints and sends WM_COMMAND(id, 0) to the
// parent. Every other message goes to DefWindowProcA.
LRESULT CALLBACK ColorSwatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
