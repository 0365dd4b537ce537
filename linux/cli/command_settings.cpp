// "lumaterra settings": shows a saved view record (the wallpaper's or the
// screen saver's, as "Options0"/"Options1" of the data folder hold it) and
// changes it: a preset loaded into it, fields set by name; then every
// settings record is saved as the program saves them.
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "base/data_folder.h"
#include "linux/cli/arguments.h"
#include "linux/cli/city_names.h"
#include "linux/cli/field_assignment.h"
#include "linux/cli/render_messages.h"
#include "linux/cli/saved_views.h"
#include "linux/cli/view_options.h"
#include "platform/posix/native_path.h"
#include "settings/presets.h"

namespace {

const char settingsUsage[] =
    "usage: lumaterra settings [wallpaper|screensaver] [--preset NAME|FILE] [--defaults]\n"
    "                          [--set FIELD=VALUE]... [--city \"NAME, COUNTRY\"]...\n"
    "                          [--no-city [\"NAME, COUNTRY\"]]... [--save-preset NAME] [--list]\n"
    "                          [--program-folder DIR] [--data-folder DIR]\n"
    "Shows the saved view of the wallpaper (or the screen saver), field by field.\n"
    "--defaults starts it again from the built-in view, --preset loads a preset\n"
    "into it, --set changes a field (lumaterra fields lists them with their\n"
    "ranges); any change is saved. --list names the fields.\n"
    "--city adds a label with the city's name and local time and turns the labels\n"
    "on (a name alone, \"Paris\", where only one city has it; lumaterra cities lists\n"
    "them); --no-city NAME takes one off, --no-city alone takes them all off.\n"
    "--save-preset saves the view, with the changes, as a preset of that name in\n"
    "the data folder (the built-in presets are written anew at every start, so\n"
    "their names are taken).\n";

void printView(const ViewSettings& record, FILE* out)
{
    RecordTables tables = viewSettingsTables();
    for (size_t k = 0; k < tables.fields.count; k++) {
        const RecordField& field = tables.fields.fields[k];
        // A field may have no range at all and is then shown. Those marked runTime are left out,
        // so the listing holds the fields that belong to the saved view.
        const FieldRange* range = fieldRange(field);
        if (range && range->runTime)
            continue;
        std::fprintf(out, "%s=%s\n", field.name, displayRecordField(&record, field).c_str());
    }
}

// A --city (add) or --no-city (remove; no name: all), in the order given.
struct CityChange {
    bool add;
    // Points into argv. For --no-city the next argument is taken as the name unless it starts with
    // "--", so "--no-city --list" has no name and leaves this null, while "--no-city Paris" takes
    // off one label.
    const char* name;
};

struct SettingsOptions {
    // An index into viewCopies, which also decides the built-in view for --defaults and the file
    // named in an error message.
    int copy = wallpaperCopy;
    bool defaults = false;
    const char* preset = nullptr;
    std::vector<const char*> assignments;
    std::vector<CityChange> cities;
    const char* savePresetName = nullptr;
    SharedOptions shared;
};

// -1 to go on, else the exit status.
int parseSettingsOptions(int argc, char** argv, SettingsOptions& o, FILE* out, FILE* err)
{
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(settingsUsage, out);
            return exitSuccess;
        }
        // Acts at once, as --help does: arguments before it have no effect, and those after it are
        // not looked at.
        if (std::strcmp(argv[i], "--list") == 0) {
            // runFieldsCommand takes writable strings like those of main, so a local array is used
            // and not a literal; the list ends with null, which the count of 1 leaves out.
            char view[] = "view";
            char* args[] = {view, nullptr};
            return runFieldsCommand(1, args, out, err);
        }
        // The view's name is recognised only as the first argument; anywhere else "screensaver"
        // ends up as an unknown argument.
        if (i == 0 && viewCopyIndex(argv[i]) >= 0)
            o.copy = viewCopyIndex(argv[i]);
        else if (std::strcmp(argv[i], "--defaults") == 0)
            o.defaults = true;
        else if (optionWithValue(argc, argv, i, "--preset"))
            o.preset = argv[++i];
        else if (optionWithValue(argc, argv, i, "--set"))
            o.assignments.push_back(argv[++i]);
        else if (optionWithValue(argc, argv, i, "--save-preset"))
            o.savePresetName = argv[++i];
        else if (optionWithValue(argc, argv, i, "--city"))
            o.cities.push_back({true, argv[++i]});
        else if (std::strcmp(argv[i], "--no-city") == 0)
            o.cities.push_back({false, i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0 ? argv[++i] : nullptr});
        else if (parseSharedOption(argc, argv, i, takesFolders, o.shared, "settings", err) == 0)
            return unknownArgument(err, "settings", argv[i]);
    }
    return -1;
}

// True for a name a preset of the user's can have; else false with a message.
bool acceptablePresetName(const char* name, FILE* err)
{
    // Compared without regard to case, so "map only" is refused like "Map Only"; the message shows
    // the built-in spelling.
    for (const char* builtIn : {"Default Map View", "Default Globe View", "Map Only"})
        if (strcasecmp(name, builtIn) == 0) {
            badArguments(err, "settings",
                         "\"%s\" is a built-in preset, written anew at every start: save under another name", builtIn);
            return false;
        }
    // The name becomes part of a path in savePresetNamed, so separators and the colon are refused,
    // as is a leading dot, which would hide the file. An empty name would leave only the
    // extension.
    if (*name == '\0' || std::strpbrk(name, "/\\:") || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 ||
        name[0] == '.') {
        badArguments(err, "settings", "a preset name is a file name without a folder, not \"%s\"", name);
        return false;
    }
    return true;
}

// Saves the record as the data folder's preset NAME.lmp; false with a message.
bool savePresetNamed(const char* name, ViewSettings record, FILE* err)
{
    // The name goes into the path unchecked here; the caller has to pass it through
    // acceptablePresetName first.
    std::string path = nativePath(dataFolder) + "/" + name + ".lmp";
    if (savePreset(path.c_str(), record) != 0) {
        // The cause may come back empty; the message then ends after "cannot be saved" without a
        // colon.
        std::string cause = whyFileNotWritten(path, sizeof(ViewSettings));
        std::fprintf(err, "lumaterra settings: the preset %s cannot be saved%s\n", path.c_str(),
                     cause.empty() ? "" : (": " + cause).c_str());
        return false;
    }
    return true;
}

}  // namespace

int runSettingsCommand(int argc, char** argv, FILE* out, FILE* err)
{
    SettingsOptions o;
    int status = parseSettingsOptions(argc, argv, o, out, err);
    if (status >= 0)
        return status;
    // Checked before the folders are set up and long before the save, so a bad preset name cannot
    // leave the saved view changed by a command that then fails.
    if (o.savePresetName && !acceptablePresetName(o.savePresetName, err))
        return exitBadArguments;
    if (!setUpFolders(o.shared.programFolder, o.shared.dataFolder, "settings", err))
        return exitFailure;
    loadSavedSettings();
    // All changes are made on this copy. viewCopies keeps the loaded view until every step has
    // passed, so an early return saves nothing.
    ViewSettings record = viewCopies[o.copy];
    // The base comes first: a preset, fields and labels are then laid over the built-in view of
    // the chosen copy, whatever their position on the command line.
    if (o.defaults)
        record = o.copy == wallpaperCopy ? wallpaperDefaults() : screenSaverDefaults();
    if (o.preset && !loadPresetInto(o.preset, &record, "settings", err))
        return exitBadArguments;
    for (const char* assignment : o.assignments)
        if (!applyViewAssignment(&record, assignment, "settings", err))
            return exitBadArguments;
    // The map is checked only when its name differs from the loaded view's, so a view whose map is
    // no longer installed can still have its other fields changed. It works because viewCopies has
    // not been overwritten yet.
    if (std::memcmp(record.mapName, viewCopies[o.copy].mapName, sizeof record.mapName) != 0 &&
        !checkMapInstalled(record, "settings", err))
        return exitBadArguments;
    // The order given matters: "--no-city --city Paris" ends with Paris added to an emptied list,
    // while "--city Paris --no-city" takes off every label.
    for (const CityChange& c : o.cities)
        if (!(c.add ? addCityLabel(&record, c.name, "settings", err)
                    : removeCityLabel(&record, c.name, "settings", err)))
            return exitBadArguments;
    // --save-preset alone is no change: it writes the preset and leaves the settings files
    // untouched. A --set to the value a field already has does count, and saves.
    bool changed = o.defaults || o.preset || !o.assignments.empty() || !o.cities.empty();
    if (changed) {
        // saveViewCopy is given only the index, so the record has to be in viewCopies before the
        // call.
        viewCopies[o.copy] = record;
        if (!saveViewCopy(o.copy)) {
            std::string file = nativePath(dataFolder) + (o.copy == wallpaperCopy ? "/Options0.dcf" : "/Options1.dcf");
            std::string cause = whyFileNotWritten(file, 2 * sizeof(ViewSettings));
            std::fprintf(err, "lumaterra settings: %s cannot be written%s; the saved view stays as it was\n",
                         file.c_str(), cause.empty() ? "" : (": " + cause).c_str());
            return exitFailure;
        }
    }
    // Done after the view has been saved, so if only the preset fails, the changes to the saved
    // view remain although the command reports failure.
    if (o.savePresetName && !savePresetNamed(o.savePresetName, record, err))
        return exitFailure;
    printView(record, out);
    return exitSuccess;
}
