// What the tray icon shows, worked out without the shell: the icon of a
// progress value and the tooltip text. Platform-independent; the Windows
// side is windows/core/tray_icon.h.
#pragma once
#include <cstdint>
#include <string>

enum TrayAction : int32_t { trayAdd = 0, trayModify = 1, trayRemove = 2 };  // NIM_ADD, NIM_MODIFY, NIM_DELETE

// -1 adds, -2 removes (both with 100); 0..100 is a progress value; any
// other value counts as 100.
TrayAction trayActionFor(int32_t code);
int32_t trayProgressFor(int32_t code);

// The icon resource of a progress value: 202 + progress x 12 / 100, and 201 at 100.
int32_t trayIconIdFor(int32_t progress);

// "Lumaterra\nClouds: <when>" ("Lumaterra - Clouds: <when>" on the oldest
// shells), at most 63 characters. <when> is "Random" for random clouds, else
// the last download of the chosen cloud type as local time, or "n/a".
std::string trayTooltip(bool oldestShell, int32_t cloudDataMode, int32_t cloudType, int64_t clouds1LastDownload,
                        int64_t clouds2LastDownload);
