// The Windows program from start to end: the start-up sequence (command
// line, folders, settings, single instance, maps and cloud maps, start-up
// pictures, wallpaper and screen saver, hidden window, main dialog), the
// message loop and the shutdown sequence that gives the desktop back.
// Win32 only.
#pragma once
#include <windows.h>

// The body of WinMain; always 0.
int runProgram(HINSTANCE instance, const char* commandLineText, int showCommand);

// How long start-up waits between attempts to create the main dialog, and
// how many it makes (1000 ms, 10).
extern DWORD dialogRetryMilliseconds;
extern int dialogAttempts;

// The first part of the shutdown: waits for the render workers (at most
// about 5 s), puts the user's screen saver and wallpaper back, removes the
// tray icon and saves the settings. Runs once; a second call does nothing.
// The shutdown after the message loop calls it, and so does the end of the
// user's session, after which Windows may end the process at any moment.
void giveDesktopBack();
