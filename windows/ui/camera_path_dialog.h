// The Camera path dialog (resource 508): the waypoints of the active view
// record's camera path on a world map with draggable dots and in a list whose
// cells are edited in place, and the camera-path files of the data folder
// (load by double click, save, delete). All editing happens in a working
// copy that OK copies back whole; files are saved and deleted at once.
// Win32 only; user-interface thread only.
#pragma once
#include <windows.h>

#include <cstdint>

#include "windows/ui/camera_path_map.h"

struct DialogHooks;
struct ViewSettings;

// The dialog's map, alive for the run; the camera-path picture is rendered at
// its size and handed to it (hooks.renderCameraImage).
extern CameraPathMap cameraPathMap;

// Runs the dialog modally over owner on the record; IDOK (the record holds
// the edited path) or IDCANCEL (unchanged), 0 when it could not be opened.
int32_t showCameraPathDialog(HINSTANCE instance, HWND owner, ViewSettings& active, const DialogHooks& hooks);
