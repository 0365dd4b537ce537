// The daemon's systemd user unit and XDG autostart entry.
#include "linux/cli/user_service.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "base/data_files.h"
#include "linux/desktop/spawn.h"

namespace {

// The XDG rules let only an absolute XDG_CONFIG_HOME count, so an unset, empty or relative one
// falls back to .config in the home folder.
std::string configFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return config;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

// One argument in systemd's quoting: double quotes, C escapes, and '%'
// doubled so that no specifier is expanded.
std::string systemdArgument(const std::string& word)
{
    // For example, the word 50% "a" becomes "50%% \"a\"" with its outer quotes. Quoting each word
    // also keeps a path with spaces in one piece.
    std::string quoted = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

// One argument of a desktop entry's Exec key: double quotes with '"', '`',
// '$' and '\' escaped, '%' doubled. The file's own string escaping then
// doubles each backslash again.
std::string desktopEntryArgument(const std::string& word)
{
    std::string quoted = "\"";
    for (char c : word) {
        if (c == '\\') {
            // The literal stands for four backslashes: the Exec quoting turns one into two, and
            // the string escaping of the file doubles these.
            quoted += "\\\\\\\\";
            continue;
        }
        // Two backslashes go before the character. Reading the file's string leaves one, and that
        // one escapes the character inside the quotes.
        if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\";
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

// Makes each folder above the last name of the path: for "/home/a/.config/x" it tries "/home",
// "/home/a" and "/home/a/.config". The search starts at 1 to pass over the leading slash. Results
// are ignored, since most of these folders exist already; one that could not be made shows up when
// the file is written.
bool makeFolders(const std::string& path)
{
    for (size_t at = 1; (at = path.find('/', at)) != std::string::npos; at++)
        mkdir(path.substr(0, at).c_str(), 0755);
    return true;
}

bool writeText(const std::string& path, const std::string& text, std::string* problemOut)
{
    makeFolders(path);
    if (replaceFileWhole(path.c_str(), text.data(), text.size()) == static_cast<int64_t>(text.size()))
        return true;
    *problemOut = "cannot write " + path;
    return false;
}

// The arguments must not be empty, because the first one names the action in the message. They are
// passed on as separate words.
bool systemctl(const std::vector<std::string>& arguments, std::string* problemOut)
{
    std::vector<std::string> argv = {"systemctl", "--user"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int status = runProgram(argv);
    if (status == 0)
        return true;
    *problemOut = "systemctl --user " + arguments[0] + " failed (exit status " + std::to_string(status) + ")";
    return false;
}

}  // namespace

ServiceKind availableServiceKind(std::string* whyOut)
{
    struct stat info;
    std::string why;
    // The tests build on each other: systemd must be running as the system's init, then its tool
    // must be found, and only then is it run to see whether a user session answers. The first that
    // fails gives the reason.
    if (stat("/run/systemd/system", &info) != 0 || !S_ISDIR(info.st_mode))
        why = "no systemd here (/run/systemd/system is missing)";
    else if (!programInPath("systemctl"))
        why = "systemctl is not installed";
    else if (runProgram({"systemctl", "--user", "show-environment"}) != 0)
        why = "no systemd user session (systemctl --user cannot reach it)";
    // The caller may pass null when the reason does not matter. When systemd can be used, the text
    // is set to empty.
    if (whyOut)
        *whyOut = why;
    return why.empty() ? serviceSystemd : serviceAutostart;
}

std::string serviceFilePath(ServiceKind kind)
{
    return kind == serviceSystemd ? configFolder() + "/systemd/user/lumaterra.service"
                                  : configFolder() + "/autostart/lumaterra.desktop";
}

std::string serviceFileText(ServiceKind kind, const std::vector<std::string>& command)
{
    std::string line;
    for (const std::string& word : command)
        line +=
            (line.empty() ? "" : " ") + (kind == serviceSystemd ? systemdArgument(word) : desktopEntryArgument(word));
    // PartOf stops the daemon together with the graphical session, and WantedBy is what "enable"
    // uses to start it with the next one. Restart=on-failure leaves a daemon that ended normally
    // at rest.
    if (kind == serviceSystemd)
        return "[Unit]\n"
               "Description=Lumaterra: the Earth as the Sun lights it now as the desktop wallpaper\n"
               "PartOf=graphical-session.target\n"
               "After=graphical-session.target\n"
               "\n"
               "[Service]\n"
               "ExecStart=" +
               line +
               "\n"
               "Restart=on-failure\n"
               "\n"
               "[Install]\n"
               "WantedBy=graphical-session.target\n";
    // NoDisplay keeps the entry out of the application menus; it does not stop the autostart.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Lumaterra\n"
           "Comment=The Earth as the Sun lights it now as the desktop wallpaper\n"
           "Exec=" +
           line +
           "\n"
           "Terminal=false\n"
           "NoDisplay=true\n";
}

bool installService(ServiceKind kind, const std::vector<std::string>& command, std::string* problemOut)
{
    // The file must be in place before systemctl runs: daemon-reload makes systemd read the new
    // unit, and enable --now then links and starts it. If either step fails, the written file
    // stays.
    if (!writeText(serviceFilePath(kind), serviceFileText(kind, command), problemOut))
        return false;
    // The desktop reads an autostart entry at login, so nothing is started now.
    if (kind == serviceAutostart)
        return true;
    return systemctl({"daemon-reload"}, problemOut) && systemctl({"enable", "--now", "lumaterra.service"}, problemOut);
}

bool uninstallService(ServiceKind kind, std::string* problemOut)
{
    std::string path = serviceFilePath(kind);
    if (kind == serviceSystemd) {
        std::string ignored;
        // The service is stopped and its links are removed while the unit file is still there to
        // describe them. A failure is ignored, since a unit that was not enabled or a session out
        // of reach is no reason to keep the file.
        systemctl({"disable", "--now", "lumaterra.service"}, &ignored);
    }
    // A file that was not there counts as removed, so uninstalling twice succeeds; only one that
    // still exists afterwards is a failure.
    if (std::remove(path.c_str()) != 0 && access(path.c_str(), F_OK) == 0) {
        *problemOut = "cannot remove " + path;
        return false;
    }
    if (kind == serviceSystemd) {
        std::string ignored;
        // Lets systemd drop the deleted unit from memory. The file is gone already, so the outcome
        // does not change the result.
        systemctl({"daemon-reload"}, &ignored);
    }
    return true;
}
