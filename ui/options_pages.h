// The three pages of the Options dialog (ui/options_dialog.h): child dialog
// procedures that the frame creates with the dialog's hooks as their
// parameter. Each handles UM_STORE (its controls into the Preferences) and
// the frame's commands IDOK (store) and IDCANCEL. Win32 only.
#pragma once
#include <windows.h>

#include <cstdint>

INT_PTR CALLBACK generalPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK cloudsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK internetPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// The text of an edit box into a field of `capacity` bytes, always ended.
void storeItemText(HWND page, int id, char* field, int capacity);
// A check box ticked: 1, else 0.
uint8_t isItemChecked(HWND page, int id);
