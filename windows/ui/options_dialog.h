// The Options dialog (resource 510): the program-wide preferences on three
// pages, General, Clouds and Internet, with the cloud download's status and
// the connection test. It edits the live Preferences record; Cancel puts
// back the copy taken when it opened. Win32 only; user-interface thread.
#pragma once
#include <windows.h>

#include <cstdint>

// What the dialog needs of the program around it. Any entry may be left out.
struct OptionsDialogHooks {
    HFONT tabFont = nullptr;                        // the tab captions' font
    void (*showTrayIcon)(bool show) = nullptr;      // add or remove the tray icon at once
    void (*openHelp)(const char* topic) = nullptr;  // a topic of the help file
};

// The page shown: 0 General, 1 Clouds, 2 Internet. Kept from one opening of
// the dialog to the next.
extern int32_t currentOptionsPage;

// Runs the dialog modally over owner; IDOK or IDCANCEL, 0 when it could not
// be opened. Once it is closed the cloud download's closing step is started,
// which takes the cloud settings into use.
int32_t showOptionsDialog(HINSTANCE instance, HWND owner, const OptionsDialogHooks& hooks);
