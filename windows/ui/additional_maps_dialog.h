// The Additional Maps note (resource 603): a link to the maker's web site
// where more maps can be had, shown when the main dialog's map list opens,
// with "Don't show this information again". Win32 only; user-interface
// thread only.
#pragma once
#include <windows.h>

#include <cstdint>

struct DialogHooks;
struct Hyperlink;

// The dialog's link, alive for the run, so that a used link stays purple.
extern Hyperlink additionalMapsLink;

// Runs the note modally over owner. On OK or close, showInfo becomes 0 when
// the box is ticked, else 1. IDOK or IDCANCEL, 0 when it could not be opened.
int32_t showAdditionalMapsDialog(HINSTANCE instance, HWND owner, uint8_t& showInfo, const DialogHooks& hooks);
