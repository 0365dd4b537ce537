// What the Camera path, Preset, Cities and Additional Maps dialogs need of
// the program around them: its message boxes, its help file, the camera-path
// picture and the main dialog's refresh. The program fills them in
// (windows/core/program_dialog_hooks.cpp); a test gives its own. Any entry may
// be left out: a missing message box answers IDCANCEL. Win32 only.
#pragma once
#include <windows.h>

#include <cstdint>

struct CameraPathMap;

struct DialogHooks {
    // A string-table message with box flags (16 stop, 48 exclamation, 33 OK
    // and Cancel with a question) in a box owned by the dialog that asks, so
    // that its closing gives the keyboard back to that dialog and leaves the
    // windows below it disabled; returns the button pressed.
    int (*showMessage)(HWND owner, unsigned int stringId, unsigned int flags) = nullptr;
    void (*openHelp)(const char* topic) = nullptr;
    // Renders the camera-path picture at the map's size on the calling thread
    // and hands it to the map.
    int32_t (*renderCameraImage)(CameraPathMap& map) = nullptr;
    // Shows the active view record in the main dialog again (UM_LOAD).
    void (*reloadMainDialog)() = nullptr;
};

// The calls through the hooks, doing nothing for a missing entry.
int askHook(const DialogHooks& hooks, HWND owner, unsigned int stringId, unsigned int flags);
void helpHook(const DialogHooks& hooks, const char* topic);

// String-table entries the dialogs show.
constexpr unsigned int deleteFileQuestion = 19;  // "The selected file will be deleted!..."
constexpr unsigned int presetNotSavedMessage = 20;
constexpr unsigned int presetVersionMessage = 21;
constexpr unsigned int presetDamagedMessage = 22;
constexpr unsigned int cameraPathNotSavedMessage = 23;
