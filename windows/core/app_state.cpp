// The process state of the Windows program (windows/core/app_state.h). Win32 only.
#include "windows/core/app_state.h"

#include "settings/view_settings.h"

HINSTANCE programInstance = nullptr;
HWND mainDialog = nullptr;
CommandLineFlags commandLine;
uint8_t osVersionCode = 0;
UINT taskbarCreatedMessage = 0;
int32_t screenWidth = 0;
int32_t screenHeight = 0;
HFONT boldDialogFont = nullptr;
int activeCopy = wallpaperCopy;
int32_t startupError = 0;
