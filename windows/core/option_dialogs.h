// The dialogs that the main dialog's buttons open ("Advanced...",
// "Options...", "Preset...", "Define...", the view options): one entry
// point per dialog (windows/core/option_dialogs.cpp). Each runs its dialog
// modally over owner and returns the dialog's result (IDOK, IDCANCEL), 0 when
// nothing opened. Win32 only.
#pragma once
#include <windows.h>

#include <cstdint>

int32_t runDayViewDialog(HWND owner);
int32_t runNightViewDialog(HWND owner);
int32_t runCloudsDialog(HWND owner);
int32_t runBackgroundDialog(HWND owner);
int32_t runSmoothingDialog(HWND owner);
int32_t runCitiesDialog(HWND owner);
int32_t runOptionsDialog(HWND owner);
int32_t runPresetDialog(HWND owner);
int32_t runCameraPathDialog(HWND owner);
int32_t runAdditionalMapsDialog(HWND owner);
