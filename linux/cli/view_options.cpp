// Options shared by the sub-commands.
#include "linux/cli/view_options.h"

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "base/data_folder.h"
#include "base/folders.h"
#include "base/path_format.h"
#include "linux/cli/arguments.h"
#include "linux/cli/field_assignment.h"
#include "linux/cli/leftover_files.h"
#include "mapdata/map_container.h"
#include "mapdata/working_map_list.h"
#include "platform/file_ops.h"
#include "platform/posix/native_path.h"
#include "settings/preferences.h"

// Turns command-line words into changes to a ViewSettings record and to the global folder paths,
// and checks that what they name can be used before any work starts. Apart from pickViewDefaults,
// which leaves an unknown name to its caller, the functions explain a refusal on err and return
// false. Assignments are written straight into the record, so the previous state is put back when
// a later check refuses the new value. setUpFolders has to come before the map and cloud checks,
// because those look in the folders it sets.
bool pickViewDefaults(const char* name, ViewSettings* settings)
{
    if (std::strcmp(name, "wallpaper") == 0)
        *settings = wallpaperDefaults();
    else if (std::strcmp(name, "screensaver") == 0)
        *settings = screenSaverDefaults();
    else if (std::strcmp(name, "preview") == 0)
        *settings = previewTemplate();
    else
        return false;
    return true;
}

namespace {

bool endsWithIgnoringCase(const std::string& text, const char* tail)
{
    size_t length = std::strlen(tail);
    // The length test must come first, since a text shorter than the tail would make the pointer
    // start before the text. For "a.gif" and ".gif" the comparison starts at index 1.
    return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, tail) == 0;
}

// The background picture is read by its extension: ".jpg" as JPEG, ".gif"
// as GIF, anything else as BMP; another kind would be read as a broken BMP
// and leave the background empty without a word, so it is refused here.
bool backgroundPictureReadable(const std::string& path, const char* command, FILE* err)
{
    // An empty path means no picture, so "backgroundImagePath=" can clear the field.
    if (path.empty())
        return true;
    // Only these exact endings pass: "photo.JPG" is accepted, but "photo.jpeg" is refused because
    // its last four characters are "jpeg".
    if (!endsWithIgnoringCase(path, ".bmp") && !endsWithIgnoringCase(path, ".jpg") &&
        !endsWithIgnoringCase(path, ".gif")) {
        // The suggested command swaps the extension, so "sky.png" becomes "sky.jpg". Without a dot
        // the whole path is the stem.
        std::string stem = path.substr(0, path.rfind('.') == std::string::npos ? path.size() : path.rfind('.'));
        badArguments(err, command,
                     "backgroundImagePath takes a BMP, JPEG (.jpg) or GIF picture, not \"%s\" (convert \"%s\" "
                     "\"%s.jpg\" makes one)",
                     path.c_str(), path.c_str(), stem.c_str());
        return false;
    }
    if (!fileExists(path.c_str())) {
        badArguments(err, command, "there is no picture \"%s\" for backgroundImagePath", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool applyViewAssignment(ViewSettings* settings, const char* assignment, const char* command, FILE* err)
{
    // The checks below can only judge values already parsed into the record, so this copy is what
    // keeps a refused assignment from changing it.
    ViewSettings before = *settings;
    AssignmentResult result = assignField(settings, viewSettingsTables(), assignment, false, command, err);
    if (result == assignmentNoSuchField) {
        std::string name(assignment, std::strcspn(assignment, "="));
        badArguments(err, command, "there is no view settings field \"%s\" (lumaterra fields lists them)",
                     name.c_str());
    }
    // Points into the record itself, so it shows the values just assigned, in the order left, top,
    // right, bottom.
    const double* area = settings->screenArea;
    bool setsArea = std::strncmp(assignment, "screenArea=", 11) == 0;
    // The area is checked only when this assignment sets it, so another field is not refused
    // because of an area already in the record. Equal edges fail (0 < 0 is false), and the negated
    // form also refuses NaN.
    if (result == assignmentDone && setsArea && !(area[0] < area[2] && area[1] < area[3])) {
        *settings = before;
        badArguments(err, command,
                     "screenArea takes LEFT,TOP,RIGHT,BOTTOM with left < right and top < bottom, not \"%s\"",
                     std::strchr(assignment, '=') + 1);
        return false;
    }
    // 20 is the length of "backgroundImagePath=", so the path is checked as typed.
    if (result == assignmentDone && std::strncmp(assignment, "backgroundImagePath=", 20) == 0 &&
        !backgroundPictureReadable(assignment + 20, command, err)) {
        *settings = before;
        return false;
    }
    return result == assignmentDone;
}

bool checkMapInstalled(const ViewSettings& settings, const char* command, FILE* err)
{
    // One byte longer than the field and zero-filled, so a mapName that fills its whole array
    // still ends as a C string.
    char name[sizeof settings.mapName + 1] = {};
    std::memcpy(name, settings.mapName, sizeof settings.mapName);
    std::vector<std::string> installed = listWorkingMapNames();
    std::string list;
    for (const std::string& map : installed) {
        if (map == name)
            return true;
        // Collected during the search, and used only when no name matches.
        list += (list.empty() ? "" : ", ") + map;
    }
    if (installed.empty())
        badArguments(err, command, "there is no map \"%s\": %s holds no working maps (lumaterra extract unpacks them)",
                     name, nativePath(programFolder).c_str());
    else
        badArguments(err, command, "there is no map \"%s\" (the installed maps: %s)", name, list.c_str());
    return false;
}

bool applyViewCenter(ViewSettings* settings, const char* text, const char* command, FILE* err)
{
    double latitude, longitude;
    int consumed = 0;
    // %n stores how many characters were read and is not counted in the result. "52.5,13.4" sets
    // consumed to 9, where the text ends; "52.5,13.4x" has an "x" there and is refused. The
    // negated ranges also refuse NaN.
    if (std::sscanf(text, "%lf,%lf%n", &latitude, &longitude, &consumed) != 2 || text[consumed] != '\0' ||
        !(latitude >= -90 && latitude <= 90) || !(longitude >= -180 && longitude <= 180)) {
        badArguments(err, command, "--center takes LAT,LON in degrees (-90..90,-180..180), not \"%s\"", text);
        return false;
    }
    settings->viewMode = 0;
    // The viewpoint is a fraction of the world map from its west and north edges: latitude 45,
    // longitude 90 gives x = 270 / 360 = 0.75 and y = 45 / 180 = 0.25.
    settings->viewpointX = (longitude + 180) / 360;
    settings->viewpointY = (90 - latitude) / 180;
    return true;
}

void warnWhenCloudMapMissing(const ViewSettings& view, const char* command, FILE* err)
{
    if (!view.cloudsEnabled)
        return;
    // The width of the working map itself: the saved record may hold an older one.
    ViewSettings settings = view;
    readWorkingMapSize(settings);
    const char* base = preferences.cloudType == 0 ? "Clouds1" : "Clouds2";
    char path[maxPathLength];
    // An empty file counts as missing. A path too long to build ends the check without a warning.
    if (!formatPath(path, sizeof path, "%s\\%s-%d.%s", dataFolder, base, settings.mapWidth, "map") ||
        fileSize(path) > 0)
        return;
    std::fprintf(err,
                 "lumaterra %s: warning: clouds are on but there is no cloud map %s for the map width %d, so the "
                 "picture has none (lumaterra clouds generate makes them)\n",
                 command, nativePath(path).c_str(), static_cast<int>(settings.mapWidth));
}

bool setUpFolders(const char* program, const char* data, const char* command, FILE* err)
{
    // The install record is needed only when at least one folder was not given. It is read before
    // the given folders are set, so that those replace what it named.
    if ((!program || !data) && !resolveDataFolder()) {
        std::fprintf(err,
                     "lumaterra %s: no install record (Lumaterra.rec beside the program; scripts/fetch-data writes "
                     "one), so give --program-folder and --data-folder\n",
                     command);
        return false;
    }
    if ((program && !setProgramFolder(program)) || (data && !setDataFolder(data))) {
        std::fprintf(err, "lumaterra %s: a folder path is longer than %d characters\n", command, maxPathLength - 1);
        return false;
    }
    // Only the data folder may be created. Testing the program folder first keeps a mistyped one
    // from leaving a new data folder behind.
    if (!folderExists(programFolder)) {
        std::fprintf(err, "lumaterra %s: the program folder %s does not exist\n", command,
                     nativePath(programFolder).c_str());
        return false;
    }
    if (createFolderChain() != 0) {
        std::fprintf(err, "lumaterra %s: cannot create the data folder %s\n", command, nativePath(dataFolder).c_str());
        return false;
    }
    // The commands that make cloud maps clear what an interrupted one left;
    // the others leave alone what may be a generation at work.
    for (const char* generator : {"clouds", "daemon", "wallpaper"})
        if (std::strcmp(command, generator) == 0) {
            removeLeftoverCloudTemporaries();
            removeCloudTemporariesOnInterrupt();
        }
    return true;
}
