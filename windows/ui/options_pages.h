// The three pages of the Options dialog (windows/ui/options_dialog.h): child dialog
// procedures that the frame creates with the dialog's hooks as their
// parameter. Each handles UM_STORE (its controls into the Preferences) and
// the frame's commands IDOK (store) and IDCANCEL; below them, the field
// helpers the pages share. Win32 only.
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

// The user name and password boxes (IDC_USER_NAME, IDC_PASSWORD) of the
// Clouds and Internet pages: shown from, and stored into, 64-byte fields.
void showCredentials(HWND page, const char* userName, const char* password);
void storeCredentials(HWND page, char (&userName)[64], char (&password)[64]);

// The frame's commands, alike on every page: IDOK stores the controls with
// `storeControls` and ends the page, IDCANCEL ends it. False for any other id.
bool endPageOnFrameCommand(HWND page, int id, void (*storeControls)(HWND page));
