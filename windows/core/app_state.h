// Process state of the Windows program that start-up sets and the other
// parts of the program read: the module, the main dialog, the screen size,
// the Windows version, the bold dialog font and the start-up error. Owned by
// the main thread; written during start-up only unless said otherwise.
// Win32 only.
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/version.h"
#include "windows/core/command_line.h"
#include "windows/ui/program_messages.h"

extern HINSTANCE programInstance;
extern HWND mainDialog;               // null until the dialog exists, and after it is destroyed
extern CommandLineFlags commandLine;  // minimize, startedWithWindows, quitRequested
extern uint8_t osVersionCode;
extern UINT taskbarCreatedMessage;  // RegisterWindowMessageA("TaskbarCreated")
extern int32_t screenWidth;         // the size of the wallpaper and screen-saver pictures
extern int32_t screenHeight;
extern HFONT boldDialogFont;  // the message font at weight 700, for tab captions
// The view copy that the main dialog's tabs show and edit (wallpaperCopy or
// screenSaverCopy); the wallpaper's at start-up.
extern int activeCopy;
extern int32_t startupError;  // shown after the shutdown when not 0

// Program messages of the dialogs: UM_LOAD and UM_STORE (windows/ui/program_messages.h)
// and the tray icon's callback.
constexpr UINT UM_TRAY = WM_APP + 3;

// Timer of the main dialog.
constexpr UINT_PTR mainTimerId = 4096;
constexpr UINT mainTimerPeriod = 1000;

// The version shown in the About box.
constexpr int programVersionMajor = LUMATERRA_VERSION_MAJOR;
constexpr int programVersionMinor = LUMATERRA_VERSION_MINOR;
constexpr int programVersionPatch = LUMATERRA_VERSION_PATCH;
