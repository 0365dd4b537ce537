// The notification-area icon of the Windows program: added and removed with
// the main dialog, and a progress display during renders (twelve frames,
// also shown as the main dialog's class icon); its menu; and the help file.
// Win32 only; the frame and tooltip rules are windows/core/tray_icon_state.h.
#pragma once
#include <windows.h>

#include <cstdint>

constexpr UINT trayIconId = 32771;
constexpr int32_t trayRefused = 4;

// -1 add, -2 remove, 0..100 progress (100 idle; other values count as 100).
// 0, or 4 when the shell refused the icon. Any thread may call it.
int32_t updateTrayIcon(int32_t code);

// Gives the window's class the icon resource iconId, large and small.
void showWindowIcon(HWND window, int32_t iconId);

// The tray icon's callback: a left click shows the main dialog, the right
// button opens the tray menu.
void onTrayMessage(UINT mouseMessage);

// Opens "Lumaterra.chm" of the program folder, at a topic when one is given,
// in the viewer registered for it; strings 28 and 29 when that cannot be done.
void openHelp(const char* topic);
