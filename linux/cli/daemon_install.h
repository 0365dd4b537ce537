// The daemon's service as "lumaterra daemon --install" and "--uninstall"
// make and remove it, for a front end that is not the command line (the
// settings window): the same unit or autostart entry, the same messages.
#pragma once
#include <cstdio>
#include <string>

#include "linux/desktop/desktop_session.h"

// Installs the service that runs "PROGRAM daemon" (PROGRAM: the absolute
// path of the lumaterra program) with the folders given (null: the install
// record's); with an autostart entry the daemon is started now unless one
// runs. What was done goes to out, a failure to err; an exit status.
int installDaemon(const std::string& program, const char* programFolder, const char* dataFolder, FILE* out, FILE* err);

// Removes the service, stops the running daemon and gives back the user's
// wallpaper (desktop: the session's, or desktopUnknown to find it).
int uninstallDaemon(const char* programFolder, const char* dataFolder, DesktopKind desktop, FILE* out, FILE* err);

// True when a unit or an autostart entry of the daemon is there.
bool daemonInstalled();
