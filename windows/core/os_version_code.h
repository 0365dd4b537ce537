// The Windows version as the program's 8-bit code: NT 4 = 8, 2000 = 16,
// XP = 32, Server 2003 = 64, any later NT = 120; 95 = 1, 98 = 2, Me = 4,
// another 9x = 7. The tray icon picks its tooltip form by it and the desktop
// integration asks IsWow64Process only from 32 on. Platform-independent.
#pragma once
#include <cstdint>

constexpr uint32_t platformWindows9x = 1;  // VER_PLATFORM_WIN32_WINDOWS
constexpr uint32_t platformWindowsNt = 2;  // VER_PLATFORM_WIN32_NT

uint8_t osVersionCodeFor(uint32_t platformId, uint32_t major, uint32_t minor);

// True for the shells whose tray tooltip has one line (codes 1, 2 and 8).
bool isOldestShell(uint8_t code);
