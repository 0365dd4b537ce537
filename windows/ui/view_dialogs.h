// The view option dialogs: Day view, Night view, Clouds, Background and
// Smoothing. Each is modal, edits the given view record in place (so that
// the screen preview can follow every change half a second later) and puts
// the record back as it was when the user cancels. Win32 only; the templates
// are windows/resources/view_dialogs.rc, linked into the running program.
#pragma once
#include <windows.h>

#include <cstdint>

#include "settings/view_settings.h"

// The timer of the dialogs with a live preview: while something changed,
// each tick renders the screen preview again.
constexpr UINT_PTR previewTimerId = 4369;
constexpr UINT previewTimerPeriod = 500;  // milliseconds
constexpr const char* viewOptionsHelpTopic = "ViewOptions.htm";

// What a view dialog works on and with; the program gives its active view
// copy, its built-in wallpaper defaults, its screen preview and its help.
struct ViewDialogHooks {
    ViewSettings* record = nullptr;          // the active view record, edited in place
    const ViewSettings* defaults = nullptr;  // what "Defaults" puts back
    int32_t (*renderPreview)() = nullptr;    // renders the screen preview again
    void (*openHelp)(const char* topic) = nullptr;
    UINT previewPeriod = previewTimerPeriod;  // tests that tick the timer themselves lengthen it
    // A window the dialog opens clear of where the screen has room beside it
    // (the main dialog's screen preview, so that the user sees the changes);
    // null, or no room: the dialog opens in the middle of the screen.
    HWND keepVisible = nullptr;
};

// Each runs its dialog over owner and returns IDOK or IDCANCEL, 0 when it
// could not be opened (or the hooks give no record).
int32_t showDayViewDialog(HWND owner, const ViewDialogHooks& hooks);
int32_t showNightViewDialog(HWND owner, const ViewDialogHooks& hooks);
int32_t showCloudsDialog(HWND owner, const ViewDialogHooks& hooks);
int32_t showBackgroundDialog(HWND owner, const ViewDialogHooks& hooks);
int32_t showSmoothingDialog(HWND owner, const ViewDialogHooks& hooks);
