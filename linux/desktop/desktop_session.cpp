// Desktop detection and the monitor list.
#include "linux/desktop/desktop_session.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "linux/desktop/spawn.h"
#include "linux/desktop/x11_library.h"

namespace {

// Works out which desktop is running and where its monitors lie. The environment is read once into
// a SessionEnvironment, and detectDesktop decides from that struct alone, going from the session's
// stated names to indirect signs. Monitors come from swaymsg under sway, and from the X server
// otherwise or when swaymsg yields nothing. spanMonitors then turns their positions into offsets
// within one picture that covers them all.
struct DesktopWord {
    const char* word;
    DesktopKind kind;
};

// Words of XDG_CURRENT_DESKTOP and DESKTOP_SESSION, in lower case.
const DesktopWord desktopWords[] = {
    {"gnome", desktopGnome},         {"ubuntu", desktopGnome}, {"unity", desktopGnome},
    {"pantheon", desktopGnome},      {"budgie", desktopGnome}, {"kde", desktopKde},
    {"plasma", desktopKde},          {"xfce", desktopXfce},    {"cinnamon", desktopCinnamon},
    {"x-cinnamon", desktopCinnamon}, {"mate", desktopMate},    {"sway", desktopSway},
    {"wlroots", desktopSway},
};

// Indexed by DesktopKind, so the order must follow that enum; desktopByName also walks it by
// number.
const char* names[] = {"", "gnome", "cinnamon", "mate", "kde", "xfce", "sway", "x11"};

std::string lowerCase(std::string text)
{
    // Changes ASCII letters only, whatever the locale: "A" (65) becomes "a" (97), and other bytes
    // stay as they are.
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return text;
}

std::string environmentWord(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable becomes an empty text, because a std::string must not be built from null.
    // Callers therefore treat unset and empty alike.
    return value ? value : "";
}

// The first word of a colon-separated list that names a desktop.
DesktopKind desktopOfList(const std::string& list)
{
    std::string words = lowerCase(list);
    size_t start = 0;
    // For "ubuntu:GNOME" the first word already decides. The loop also runs with start at the very
    // end, so an empty list yields one empty word, which matches no row.
    while (start <= words.size()) {
        size_t end = words.find(':', start);
        if (end == std::string::npos)
            end = words.size();
        std::string word = words.substr(start, end - start);
        for (const DesktopWord& w : desktopWords)
            if (word == w.word)
                return w.kind;
        start = end + 1;
    }
    return desktopUnknown;
}

// The value of "key": number in a flat piece of JSON text, from a position.
bool jsonNumber(const std::string& text, size_t from, size_t to, const char* key, double* valueOut)
{
    // The quotes keep a short key such as "x" from matching inside a longer one.
    std::string quoted = std::string("\"") + key + "\"";
    size_t at = text.find(quoted, from);
    // A match at or past the end belongs to a later object, so the key counts as missing and
    // valueOut keeps its old value.
    if (at == std::string::npos || at >= to)
        return false;
    // The number is read from just after the colon; strtod skips blanks and stops at the comma, so
    // "x": 1920, gives 1920.
    at = text.find(':', at);
    if (at == std::string::npos)
        return false;
    *valueOut = std::strtod(text.c_str() + at + 1, nullptr);
    return true;
}

std::string jsonText(const std::string& text, size_t from, size_t to, const char* key)
{
    std::string quoted = std::string("\"") + key + "\"";
    size_t at = text.find(quoted, from);
    if (at == std::string::npos || at >= to)
        return "";
    // Takes the text between the next two quotes after the colon, with escapes left as written. If
    // either quote is missing, the result is empty.
    size_t open = text.find('"', text.find(':', at));
    size_t close = open == std::string::npos ? open : text.find('"', open + 1);
    return close == std::string::npos ? "" : text.substr(open + 1, close - open - 1);
}

// Where each object of a JSON array begins and ends ("{" to "}"), strings
// and nested objects skipped.
std::vector<std::pair<size_t, size_t>> arrayObjects(const std::string& json)
{
    std::vector<std::pair<size_t, size_t>> objects;
    // Counts braces and brackets together. The array itself is depth 1, so a "{" met at depth 1
    // starts an element, while a nested "rect" opens at depth 2 and is passed over. [{"rect":{}}]
    // gives the single range 1 to 12, its end one past the brace.
    int depth = 0;
    size_t begin = 0;
    bool inString = false;
    for (size_t i = 0; i < json.size(); i++) {
        char c = json[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\')
                i++;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (c == '{' && depth == 1)
                begin = i;
            depth++;
        } else if (c == '}' || c == ']') {
            depth--;
            if (c == '}' && depth == 1)
                objects.emplace_back(begin, i + 1);
        }
    }
    return objects;
}

// Sway's active outputs from "swaymsg -t get_outputs -r": one object per
// output, whose "rect" holds the logical position and size.
std::vector<Monitor> swayOutputs()
{
    std::vector<Monitor> monitors;
    std::string json;
    if (runProgram({"swaymsg", "-t", "get_outputs", "-r"}, &json) != 0)
        return monitors;
    for (const auto& [at, end] : arrayObjects(json)) {
        size_t rect = json.find("\"rect\"", at);
        size_t active = json.find("\"active\"", at);
        double x, y, w, h, scale = 1;
        // An output counts as inactive only when " false" follows the colon; one without the key
        // is taken as active.
        bool inactive = active < end && json.compare(json.find(':', active) + 1, 6, " false") == 0;
        if (inactive || rect >= end || !jsonNumber(json, rect, end, "x", &x) || !jsonNumber(json, rect, end, "y", &y) ||
            !jsonNumber(json, rect, end, "width", &w) || !jsonNumber(json, rect, end, "height", &h))
            continue;
        // The result is ignored on purpose: without a "scale" key the value stays 1.
        jsonNumber(json, at, end, "scale", &scale);
        if (scale <= 0)
            scale = 1;
        // Multiplying by the scale turns logical units into pixels: 1280 x 720 at scale 1.5
        // becomes 1920 x 1080. Sizes are rounded to the nearest pixel, positions are cut toward
        // zero.
        Monitor m{jsonText(json, at, end, "name"), static_cast<int32_t>(x * scale), static_cast<int32_t>(y * scale),
                  static_cast<int32_t>(w * scale + 0.5), static_cast<int32_t>(h * scale + 0.5)};
        if (m.width > 0 && m.height > 0)
            monitors.push_back(m);
    }
    return monitors;
}

std::vector<Monitor> x11Monitors(const SessionEnvironment& session)
{
    std::vector<Monitor> monitors;
    const X11Library* x = x11Library();
    // Given null, Xlib opens the display named by DISPLAY. Without the library or a display the
    // list stays empty.
    Display* display = x ? x->openDisplay(session.display.empty() ? nullptr : session.display.c_str()) : nullptr;
    if (!display)
        return monitors;
    Window root = DefaultRootWindow(display);
    int count = 0;
    int eventBase, errorBase;
    // RandR has to be queried before its other calls are used. If it is missing, info stays null
    // and the whole screen is used below.
    XRRMonitorInfo* info = x->randrQueryExtension && x->randrQueryExtension(display, &eventBase, &errorBase)
                               ? x->randrGetMonitors(display, root, True, &count)
                               : nullptr;
    for (int k = 0; info && k < count; k++) {
        // Xlib allocates the name, so it is freed once the monitor holds its own copy.
        char* name = info[k].name != None ? x->getAtomName(display, info[k].name) : nullptr;
        monitors.push_back({name ? name : "screen", info[k].x, info[k].y, info[k].width, info[k].height});
        if (name)
            x->free(name);
    }
    if (info)
        x->randrFreeMonitors(info);
    // The whole X screen then stands as one monitor, so an open display always yields at least one
    // entry.
    if (monitors.empty()) {
        int screen = DefaultScreen(display);
        monitors.push_back({"screen", 0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)});
    }
    x->closeDisplay(display);
    return monitors;
}

}  // namespace

SessionEnvironment readSessionEnvironment()
{
    return {environmentWord("XDG_CURRENT_DESKTOP"), environmentWord("DESKTOP_SESSION"), environmentWord("SWAYSOCK"),
            environmentWord("WAYLAND_DISPLAY"), environmentWord("DISPLAY")};
}

DesktopKind detectDesktop(const SessionEnvironment& session)
{
    DesktopKind kind = desktopOfList(session.currentDesktop);
    if (kind == desktopUnknown)
        kind = desktopOfList(session.sessionDesktop);
    if (kind == desktopUnknown && !session.swaySocket.empty())
        kind = desktopSway;
    // A Wayland session often sets DISPLAY too, for Xwayland, so plain X11 is assumed only when
    // WAYLAND_DISPLAY is empty.
    if (kind == desktopUnknown && session.waylandDisplay.empty() && !session.display.empty())
        kind = desktopX11;
    return kind;
}

DesktopKind desktopByName(const char* name)
{
    std::string word = lowerCase(name);
    for (int k = desktopGnome; k <= desktopX11; k++)
        if (word == names[k])
            return static_cast<DesktopKind>(k);
    return desktopUnknown;
}

const char* desktopName(DesktopKind kind)
{
    return names[kind];
}

const char* desktopNames()
{
    return "gnome, kde, xfce, cinnamon, mate, sway, x11";
}

std::vector<Monitor> listMonitors(DesktopKind kind, const SessionEnvironment& session)
{
    if (kind == desktopSway) {
        std::vector<Monitor> outputs = swayOutputs();
        // When swaymsg fails or lists no usable output, the X server is asked instead.
        if (!outputs.empty())
            return outputs;
    }
    return x11Monitors(session);
}

void spanMonitors(std::vector<Monitor>& monitors, int32_t* widthOut, int32_t* heightOut)
{
    if (monitors.empty()) {
        *widthOut = *heightOut = 0;
        return;
    }
    // Positions may be negative. With 1920 x 1080 at (-1920, 0) and 2560 x 1440 at (0, 0), left is
    // -1920 and right 2560, so the span is 4480 x 1440.
    int32_t left = monitors[0].x, top = monitors[0].y, right = left, bottom = top;
    for (const Monitor& m : monitors) {
        left = std::min(left, m.x);
        top = std::min(top, m.y);
        right = std::max(right, m.x + m.width);
        bottom = std::max(bottom, m.y + m.height);
    }
    // Shifts the monitors only once the final left and top are known, so the outermost edges land
    // on 0. In the example above they move to x = 0 and x = 1920.
    for (Monitor& m : monitors) {
        m.x -= left;
        m.y -= top;
    }
    *widthOut = right - left;
    *heightOut = bottom - top;
}
