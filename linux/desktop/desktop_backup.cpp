// Reading and restoring the user's own wallpaper.
#include "linux/desktop/desktop_backup.h"

#include "linux/desktop/desktop_wallpaper.h"
#include "linux/desktop/spawn.h"

namespace {

// Saves the desktop's wallpaper settings by running its own command-line tools and keeping what
// they print, and puts them back by handing the same values to those tools. Reading fills a
// DesktopBackup with triples of place, key and value, and restoring walks them in order. The text
// form holds one triple per line, split at spaces, so it depends on the readers dropping values
// with a line break and on places and keys without spaces.
struct GsettingsKeys {
    DesktopKind kind;
    const char* schema;
    std::vector<const char*> keys;
};

// A further gsettings desktop needs a row here and a place in canRestoreWallpaper; without the
// second, its backup could be read but restoring would be refused.
const GsettingsKeys gsettingsKeys[] = {
    {desktopGnome, "org.gnome.desktop.background", {"picture-uri", "picture-uri-dark", "picture-options"}},
    {desktopCinnamon, "org.cinnamon.desktop.background", {"picture-uri", "picture-options"}},
    {desktopMate, "org.mate.background", {"picture-filename", "picture-options"}},
};

const char xfceChannel[] = "xfce4-desktop";

std::string withoutLineEnd(std::string text)
{
    // The tools end their output with a line break. Left in place, it would make the single-line
    // tests in the readers reject the value.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // "a\nb\n" gives "a" and "b" with no empty line at the end, while an empty line in the middle
    // is kept. An empty text gives no lines.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool readGsettings(const GsettingsKeys& keys, DesktopBackup* backup)
{
    for (const char* key : keys.keys) {
        std::string value;
        if (runProgram({"gsettings", "get", keys.schema, key}, &value) != 0)
            continue;  // a key this version lacks (the dark one before GNOME 42)
        value = withoutLineEnd(value);
        // A value with an inner line break would break the one-line-per-setting text, so it is
        // left out and the other keys are still kept.
        if (value.find('\n') == std::string::npos)
            backup->settings.push_back({keys.schema, key, value});
    }
    return !backup->settings.empty();
}

bool readXfce(DesktopBackup* backup)
{
    std::string listing;
    if (runProgram({"xfconf-query", "-c", xfceChannel, "-l"}, &listing) != 0)
        return false;
    for (const std::string& property : linesOf(listing)) {
        // XFCE keeps a separate picture and style for each monitor and workspace, so the
        // properties are found by their endings instead of by fixed names.
        if (!endsWith(property, "/last-image") && !endsWith(property, "/image-style"))
            continue;
        std::string value;
        if (runProgram({"xfconf-query", "-c", xfceChannel, "-p", property}, &value) == 0 &&
            withoutLineEnd(value).find('\n') == std::string::npos)
            backup->settings.push_back({xfceChannel, property, withoutLineEnd(value)});
    }
    return !backup->settings.empty();
}

}  // namespace

bool canRestoreWallpaper(DesktopKind kind)
{
    return kind == desktopGnome || kind == desktopCinnamon || kind == desktopMate || kind == desktopXfce;
}

bool readDesktopWallpaper(DesktopKind kind, DesktopBackup* backup)
{
    backup->desktop = kind;
    // Cleared before any tool runs, so a failed read leaves no settings from an earlier one.
    backup->settings.clear();
    if (kind == desktopXfce)
        return programInPath("xfconf-query") && readXfce(backup);
    for (const GsettingsKeys& keys : gsettingsKeys)
        if (keys.kind == kind)
            return programInPath("gsettings") && readGsettings(keys, backup);
    return false;
}

bool showsPictureFrom(const DesktopBackup& backup, const std::string& folder)
{
    // Some settings hold a plain path and others a file URI, so both forms are looked for. The
    // search covers the whole value because gsettings prints quotes around it.
    for (const DesktopSetting& s : backup.settings)
        if (s.value.find(folder + "/Lumaterra-") != std::string::npos ||
            s.value.find(fileUri(folder) + "/Lumaterra-") != std::string::npos)
            return true;
    return false;
}

bool restoreDesktopWallpaper(const DesktopBackup& backup, std::string* problemOut)
{
    if (!canRestoreWallpaper(backup.desktop)) {
        *problemOut = std::string(desktopName(backup.desktop)) + " keeps no wallpaper setting to put back";
        return false;
    }
    for (const DesktopSetting& s : backup.settings) {
        std::vector<std::string> argv;
        if (backup.desktop == desktopXfce) {
            // With -n xfconf-query creates a property that is missing, and for that it needs the
            // type: a number for the style, text for the picture path.
            bool number = endsWith(s.key, "/image-style");
            argv = {"xfconf-query", "-c", s.where, "-p", s.key, "-n", "-t", number ? "int" : "string", "-s", s.value};
        } else {
            argv = {"gsettings", "set", s.where, s.key, s.value};  // the value as gsettings printed it
        }
        std::string errors;
        int status = runProgram(argv, nullptr, &errors);
        if (status != 0) {
            // Only the first line of the tool's errors goes into the message; if that is empty,
            // the exit status stands in.
            std::string cause = withoutLineEnd(errors.substr(0, errors.find('\n')));
            *problemOut = argv[0] + " could not put back " + s.key + ": " +
                          (cause.empty() ? "exit status " + std::to_string(status) : cause);
            // Stops at the first failure; the settings already put back stay so.
            return false;
        }
    }
    return true;
}

std::string backupText(const DesktopBackup& backup)
{
    std::string text = std::string("desktop ") + desktopName(backup.desktop) + "\n";
    for (const DesktopSetting& s : backup.settings)
        text += s.where + " " + s.key + " " + s.value + "\n";
    return text;
}

bool parseBackupText(const std::string& text, DesktopBackup* backup)
{
    std::vector<std::string> lines = linesOf(text);
    if (lines.empty() || lines[0].rfind("desktop ", 0) != 0)
        return false;
    backup->desktop = desktopByName(lines[0].c_str() + 8);
    backup->settings.clear();
    for (size_t k = 1; k < lines.size(); k++) {
        size_t first = lines[k].find(' ');
        // Only the first two spaces divide the line, so a value may hold spaces: in
        // "org.mate.background picture-filename '/pics/my sky.jpg'" the whole quoted path is the
        // value. A line with fewer than two spaces makes the text invalid, with the earlier lines
        // already stored in the backup.
        size_t second = first == std::string::npos ? first : lines[k].find(' ', first + 1);
        if (second == std::string::npos)
            return false;
        backup->settings.push_back(
            {lines[k].substr(0, first), lines[k].substr(first + 1, second - first - 1), lines[k].substr(second + 1)});
    }
    return backup->desktop != desktopUnknown;
}
