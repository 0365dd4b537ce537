// The test dialog's procedure and state: a dialog that follows the program's
// pattern (UM_LOAD fills the controls from a view settings record, UM_STORE
// copies them back, bound sliders, swatches, selectors, camera-path map,
// hyperlink and in-place edit) so that tests and the showcase drive real
// windows. Win32 only.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "settings/view_settings.h"
#include "windows/ui/area_selector.h"
#include "windows/ui/camera_path_map.h"
#include "windows/ui/hyperlink.h"
#include "windows/ui/in_place_edit.h"

// The limits and fall-backs of the test dialog's number fields, as the
// program's main dialog has them.
constexpr int minutesMinimum = 0, minutesMaximum = 1000, minutesFallback = 10;
constexpr float originMinimum = -500, originMaximum = 500;

struct Notification {
    int id;
    LPARAM lParam;
};

struct TestDialogState {
    ViewSettings record = {};
    ColorRef colorA = 0;
    ColorRef colorB = 0;
    std::vector<Notification> notifications;  // WM_COMMAND of the custom controls
    std::vector<std::string> committed;       // texts of the in-place edit's command
    int storeCount = 0;
    std::vector<uint8_t> angleFlagsSeen;  // angleUpdateInProgress at each change of the latitude box
};

extern TestDialogState dialogState;
extern AreaSelector screenSelector;
extern AreaSelector viewpointSelector;
extern CameraPathMap cameraMap;
extern Hyperlink link;
extern InPlaceEdit inPlaceEdit;

// Registers the classes (once), creates the modeless dialog from the
// template and sends it UM_LOAD. Null on failure.
HWND openTestDialog();
// Destroys it; the controls' objects are back at their first state.
void closeTestDialog(HWND dialog);
// Dispatches the thread's waiting messages (the posted UM_STORE / UM_LOAD).
void pumpMessages();
