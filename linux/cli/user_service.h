// Starting the daemon with the desktop session: a systemd user unit
// ("lumaterra.service", enabled and started with systemctl --user), or,
// where there is no systemd, an XDG autostart entry ("lumaterra.desktop").
// Both are written whole into the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config).
#pragma once
#include <string>
#include <vector>

enum ServiceKind {
    serviceSystemd,
    serviceAutostart,
};

// systemd when a user manager is running here, else autostart, with why
// there is none in whyOut ("no systemd here (/run/systemd/system is missing)").
ServiceKind availableServiceKind(std::string* whyOut = nullptr);

// The unit's or the entry's file path.
std::string serviceFilePath(ServiceKind kind);

// The file's text for a command line (the program's absolute path first).
std::string serviceFileText(ServiceKind kind, const std::vector<std::string>& command);

// Writes (and with systemd enables and starts) or removes (stopping it
// first) the service. False with the reason in problemOut.
bool installService(ServiceKind kind, const std::vector<std::string>& command, std::string* problemOut);
bool uninstallService(ServiceKind kind, std::string* problemOut);
