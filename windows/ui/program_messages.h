// The program's own window messages: what a dialog is asked to do with its
// settings record, and what a picture control is told about a new picture.
// Win32 only; values are written out so that any front-end file can include
// this header without <windows.h> (WM_APP is 0x8000).
#pragma once

constexpr unsigned int programMessageBase = 0x8000;  // WM_APP

// Sent or posted to a dialog: fill every control from the settings record.
constexpr unsigned int UM_LOAD = programMessageBase + 1;
// Sent or posted to a dialog: copy every control's value into the record.
constexpr unsigned int UM_STORE = programMessageBase + 2;
// Sent or posted to an image view (not to a dialog): a picture of
// LOWORD(wParam) x HIWORD(wParam) pixels was loaded; fit the window to it.
constexpr unsigned int UM_IMAGESIZE = programMessageBase + 1;
