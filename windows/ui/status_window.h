// The Windows display of the status report (base/status_report.h): the open
// status window (the progress dialog, or an options page) shows the status
// line in its control 1120 and the progress in its bar 1079. Win32 only.
#pragma once
#include <windows.h>

#include <atomic>

// The window that shows the status, or none. Written on the user-interface
// thread only; read by the reporting threads.
extern std::atomic<HWND> statusWindow;

// Installs the display into the status report.
void installStatusWindowDisplay();
