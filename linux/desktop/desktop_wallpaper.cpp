// The desktops' wallpaper interfaces, each called with an argument vector.
#include "linux/desktop/desktop_wallpaper.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "base/data_files.h"
#include "linux/desktop/spawn.h"
#include "mapdata/image_encode.h"

namespace {

// The first line of a helper's error output, for a message.
std::string firstLine(const std::string& text)
{
    size_t start = text.find_first_not_of(" \n");
    if (start == std::string::npos)
        return std::string();
    return text.substr(start, text.find('\n', start) - start);
}

int32_t runTool(const std::vector<std::string>& argv, std::string* problemOut, std::string* outputOut = nullptr)
{
    if (!programInPath(argv[0].c_str())) {
        *problemOut = argv[0] + " is not installed";
        return wallpaperToolMissing;
    }
    std::string errors;
    int status = runProgram(argv, outputOut, &errors);
    if (status == 0)
        return wallpaperSet;
    std::string cause = firstLine(errors);
    *problemOut =
        argv[0] + " " + argv[1] + " failed: " + (cause.empty() ? "exit status " + std::to_string(status) : cause);
    return wallpaperToolFailed;
}

// Why a helper that talks to the session bus cannot, or "" when a bus is there.
std::string sessionBusProblem()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return std::string();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0)
        return std::string();
    return "there is no session bus (DBUS_SESSION_BUS_ADDRESS is unset, as under cron or ssh)";
}

// The text of a GVariant string as gsettings prints it: 'text' or "text"
// with backslash escapes.
std::string gvariantText(std::string printed)
{
    while (!printed.empty() && (printed.back() == '\n' || printed.back() == ' '))
        printed.pop_back();
    if (printed.size() < 2 || (printed[0] != '\'' && printed[0] != '"') || printed.back() != printed[0])
        return printed;
    std::string text;
    for (size_t k = 1; k + 1 < printed.size(); k++) {
        if (printed[k] == '\\' && k + 2 < printed.size())
            k++;
        text += printed[k];
    }
    return text;
}

int32_t setGnome(const WallpaperPicture& p, std::string* problemOut)
{
    std::string uri = fileUri(p.path);
    const char* schema = "org.gnome.desktop.background";
    int32_t code = gsettingsSet(schema, "picture-options", p.spansMonitors ? "spanned" : "zoom", problemOut);
    if (code == 0)
        code = gsettingsSet(schema, "picture-uri", uri, problemOut);
    // The dark key is newer (GNOME 42); where it is missing the light key is enough.
    std::string ignored;
    if (code == 0)
        gsettingsSet(schema, "picture-uri-dark", uri, &ignored);
    return code;
}

int32_t setCinnamon(const WallpaperPicture& p, std::string* problemOut)
{
    const char* schema = "org.cinnamon.desktop.background";
    int32_t code = gsettingsSet(schema, "picture-options", p.spansMonitors ? "spanned" : "zoom", problemOut);
    return code == 0 ? gsettingsSet(schema, "picture-uri", fileUri(p.path), problemOut) : code;
}

int32_t setMate(const WallpaperPicture& p, std::string* problemOut)
{
    const char* schema = "org.mate.background";
    int32_t code = gsettingsSet(schema, "picture-options", p.spansMonitors ? "spanned" : "zoom", problemOut);
    return code == 0 ? gsettingsSet(schema, "picture-filename", p.path, problemOut) : code;
}

int32_t setKde(const WallpaperPicture& p, std::string* problemOut)
{
    if (programInPath("plasma-apply-wallpaperimage"))
        return runTool({"plasma-apply-wallpaperimage", p.path}, problemOut);
    // The URI is percent-encoded, so it holds no quote or backslash that
    // could end the script's string.
    std::string script =
        "var all = desktops(); for (var i = 0; i < all.length; i++) { var d = all[i]; "
        "d.wallpaperPlugin = 'org.kde.image'; d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General']; "
        "d.writeConfig('Image', '" +
        fileUri(p.path) + "'); }";
    if (!programInPath("qdbus") && !programInPath("qdbus6")) {
        *problemOut = "neither plasma-apply-wallpaperimage nor qdbus (qdbus6) is installed";
        return wallpaperToolMissing;
    }
    const char* qdbus = programInPath("qdbus") ? "qdbus" : "qdbus6";
    return runTool({qdbus, "org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript", script},
                   problemOut);
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// XFCE keeps one backdrop per monitor and workspace:
// /backdrop/screen0/monitor<NAME>/workspace<N>/last-image. Every one of them
// gets the picture; with none yet, the first workspace of every monitor.
int32_t setXfce(const WallpaperPicture& p, std::string* problemOut)
{
    std::string listing;
    int32_t code = runTool({"xfconf-query", "-c", "xfce4-desktop", "-l"}, problemOut, &listing);
    if (code != 0)
        return code;
    std::vector<std::string> prefixes;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos)
            end = listing.size();
        std::string property = listing.substr(start, end - start);
        if (endsWith(property, "/last-image"))
            prefixes.push_back(property.substr(0, property.size() - 11));
        start = end + 1;
    }
    if (prefixes.empty())
        for (const Monitor& m : p.monitors)
            prefixes.push_back("/backdrop/screen0/monitor" + m.name + "/workspace0");
    if (prefixes.empty()) {
        *problemOut = "XFCE has no backdrop to set";
        return wallpaperNothingToSet;
    }
    const char* style = p.spansMonitors ? "6" : "5";  // spanning screens, zoomed
    for (const std::string& prefix : prefixes) {
        // "-n -t": created where missing, set where present.
        std::vector<std::string> image = {"xfconf-query", "-c", "xfce4-desktop", "-p", prefix + "/last-image",
                                          "-n",           "-t", "string",        "-s", p.path};
        std::vector<std::string> styleArgs = {"xfconf-query", "-c", "xfce4-desktop", "-p", prefix + "/image-style",
                                              "-n",           "-t", "int",           "-s", style};
        code = runTool(image, problemOut);
        if (code == 0)
            code = runTool(styleArgs, problemOut);
        if (code != 0)
            return code;
    }
    return wallpaperSet;
}

// The piece of the picture that a monitor shows, written whole as a PNG
// beside the picture: "<picture>-<k>.png". False when it cannot be.
bool writeMonitorPiece(const WallpaperPicture& p, const Monitor& m, size_t k, std::string* pathOut)
{
    if (!p.rows || m.x < 0 || m.y < 0 || m.width <= 0 || m.height <= 0 || m.x + m.width > p.width ||
        m.y + m.height > p.height)
        return false;
    const uint8_t* corner = p.rows + (static_cast<size_t>(m.y) * p.width + m.x) * 3;
    std::vector<uint8_t> png;
    if (encodePngColor(corner, m.width, m.height, p.width * 3, png) != 0)
        return false;
    *pathOut = p.path.substr(0, p.path.size() - (endsWith(p.path, ".png") ? 4 : 0)) + "-" + std::to_string(k) + ".png";
    return replaceFileWhole(pathOut->c_str(), png.data(), png.size()) == static_cast<int64_t>(png.size());
}

// A picture over several outputs: each output shows its own piece, since
// sway fills every output with the whole picture it is given.
int32_t setSwayOutputs(const WallpaperPicture& p, std::string* problemOut)
{
    // Every output first, so that one connected later shows the picture too;
    // then each known output its own piece.
    int32_t all = runTool({"swaymsg", "output \"*\" bg " + swayQuoted(p.path) + " fill"}, problemOut);
    if (all != 0)
        return all;
    for (size_t k = 0; k < p.monitors.size(); k++) {
        std::string piece;
        if (!writeMonitorPiece(p, p.monitors[k], k, &piece)) {
            *problemOut = "the picture of output " + p.monitors[k].name + " cannot be written";
            return wallpaperToolFailed;
        }
        int32_t code = runTool(
            {"swaymsg", "output " + swayQuoted(p.monitors[k].name) + " bg " + swayQuoted(piece) + " fill"}, problemOut);
        if (code != 0)
            return code;
    }
    return wallpaperSet;
}

// swaymsg joins its arguments into one command, so the path goes in quoted.
int32_t setSway(const WallpaperPicture& p, std::string* problemOut)
{
    const char* mode = "fill";  // each output filled with the picture, cropped to its shape
    if (programInPath("swaymsg") && p.spansMonitors && p.monitors.size() > 1)
        return setSwayOutputs(p, problemOut);
    if (programInPath("swaymsg"))
        return runTool({"swaymsg", "output \"*\" bg " + swayQuoted(p.path) + " " + mode}, problemOut);
    if (!programInPath("swaybg")) {
        *problemOut = "neither swaymsg nor swaybg is installed";
        return wallpaperToolMissing;
    }
    // swaybg stays running to show the picture: started apart, not waited for.
    std::vector<std::string> argv = {"setsid", "-f", "swaybg", "-o", "*", "-i", p.path, "-m", "fill"};
    return runTool(argv, problemOut);
}

}  // namespace

// gsettings set reports success even when the value went nowhere (no
// session bus for dconf): the key is read back, and a value that did not
// stay is a failure with its cause.
int32_t gsettingsSet(const char* schema, const char* key, const std::string& text, std::string* problemOut)
{
    int32_t code = runTool({"gsettings", "set", schema, key, gvariantString(text)}, problemOut);
    if (code != 0)
        return code;
    std::string printed;
    runTool({"gsettings", "get", schema, key}, problemOut, &printed);
    if (gvariantText(printed) == text)
        return wallpaperSet;
    std::string bus = sessionBusProblem();
    *problemOut = std::string("gsettings did not keep ") + schema + " " + key + ": " +
                  (bus.empty() ? "it reads back as " + firstLine(printed) : bus);
    return wallpaperToolFailed;
}

std::string fileUri(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

std::string gvariantString(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\\' || c == '\'')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

std::string swayQuoted(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

int32_t setDesktopWallpaper(DesktopKind kind, const WallpaperPicture& picture, std::string* problemOut)
{
    switch (kind) {
    case desktopGnome:
        return setGnome(picture, problemOut);
    case desktopCinnamon:
        return setCinnamon(picture, problemOut);
    case desktopMate:
        return setMate(picture, problemOut);
    case desktopKde:
        return setKde(picture, problemOut);
    case desktopXfce:
        return setXfce(picture, problemOut);
    case desktopSway:
        return setSway(picture, problemOut);
    case desktopX11: {
        const char* display = std::getenv("DISPLAY");
        int32_t code = setRootWindowPicture(display, picture);
        if (code != 0)
            *problemOut = std::string("the X display ") + (display ? display : "(none)") + " cannot be opened";
        return code;
    }
    case desktopUnknown:
        break;
    }
    *problemOut = "no desktop was found";
    return wallpaperNothingToSet;
}
