// The view controls of the main dialog: filling them from the copy
// activeCopy (UM_LOAD), reading them back (UM_STORE), their enabling rules,
// the edits that act at once, the zoom slider and the two selectors'
// notifications. Used by the dialog's procedure (windows/core/main_dialog.cpp).
// Win32 only; main thread only.
#pragma once
#include <windows.h>

// WM_INITDIALOG: the selectors in place of their frames, the lists, the
// ranges. False when a selector cannot be created.
bool setUpViewControls(HWND dialog);
// WM_DESTROY: the selectors' windows go with the dialog.
void tearDownViewControls();

void loadViewControls(HWND dialog);
void storeViewControls(HWND dialog);

// A WM_COMMAND of a view control (the selectors tell their state in
// lParam); false when the id is not one of them.
bool onViewControlCommand(HWND dialog, int id, int code, LPARAM lParam);
// WM_HSCROLL of the zoom slider.
void onZoomSlider(HWND dialog);

// Forgets the map the controls showed last, so that the next UM_LOAD checks
// the map again (a new start of the dialog).
void forgetShownMap();
