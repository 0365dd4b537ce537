// The Camera path, Preset, Additional Maps and Cities dialogs with real
// data, for a person (or a screenshot) to look at: each dialog is opened,
// shown before and after a change, and the program waits at every stage
// until the file "go" appears in the picture folder, so that a script can
// take a screenshot first. Not a test. Win32 only.
//
//   lumaterra_path_dialogs_showcase PROGRAM-FOLDER PICTURE-FOLDER [render]
//   PROGRAM-FOLDER holds the city files and the maps; PICTURE-FOLDER is the
//   data folder, holds LMCamImg.bmp (the camera picture; with "render" the
//   program renders it from the thumbnail map as it does for the dialog) and
//   receives "Cities.lmp", the record the Cities dialog made, for rendering.
#include "tests/windows/ui/dialog_script.h"

#include <cstdio>
#include <memory>
#include <string>

#include "base/data_folder.h"
#include "base/folders.h"
#include "cities/city_database.h"
#include "render/random_table.h"
#include "settings/presets.h"
#include "settings/view_settings.h"
#include "windows/core/app_state.h"
#include "windows/core/render_slots.h"
#include "windows/resources/path_dialog_ids.h"
#include "windows/ui/additional_maps_dialog.h"
#include "windows/ui/camera_path_dialog.h"
#include "windows/ui/cities_dialog.h"
#include "windows/ui/image_view.h"
#include "windows/ui/preset_dialog.h"

namespace {

std::string pictures;

// Tells the name of the stage and waits for the go file.
ScriptStep stage(const char* name)
{
    auto announced = std::make_shared<bool>(false);
    return [name, announced] {
        std::string go = pictures + "\\go";
        if (!*announced) {
            std::printf("STAGE %s\n", name);
            std::fflush(stdout);
            *announced = true;
        }
        if (GetFileAttributesA(go.c_str()) == INVALID_FILE_ATTRIBUTES)
            return false;
        DeleteFileA(go.c_str());
        return true;
    };
}

int32_t loadCameraPicture(CameraPathMap& map)
{
    std::printf("MAP %ld x %ld\n", map.area.right - map.area.left + 1, map.area.bottom - map.area.top + 1);
    std::fflush(stdout);
    return loadViewImage((pictures + "\\LMCamImg.bmp").c_str(), map);
}

void select(HWND dialog, int listId, const char* text)
{
    selectListItem(dialog, listId, findListItem(dialog, listId, text));
}

void showCameraPath(const DialogHooks& hooks)
{
    ViewSettings record = wallpaperDefaults();
    loadCameraPath("Around the World in 80 Minutes", record);
    HWND dialog = nullptr;
    runDialogScript([&] { return showCameraPathDialog(GetModuleHandleA(nullptr), testOwner(), record, hooks); },
                    {waitForDialog("Camera path", &dialog), stage("camera-path-before"), doStep([&] {
                         selectListItem(dialog, IDC_WAYPOINTS, 13);  // San Francisco
                         HWND map = cameraPathMap.window;
                         POINT from = cameraPointPixel(cameraPathMap, cameraPathMap.path->cameraPoints[13].latitude,
                                                       cameraPathMap.path->cameraPoints[13].longitude);
                         SendMessageA(map, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
                         SendMessageA(map, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x - 30, from.y + 40));
                         SendMessageA(map, WM_LBUTTONUP, 0, MAKELPARAM(from.x - 30, from.y + 40));
                         SendMessageA(dialog, WM_COMMAND, IDC_WAYPOINT_NEW, 0);
                         select(dialog, IDC_PATH_FILES, "From Pole to Pole");
                     }),
                     stage("camera-path-after"), postCommand(&dialog, IDOK)});
}

void showPresets(const DialogHooks& hooks)
{
    ViewSettings record = wallpaperDefaults();
    HWND dialog = nullptr;
    runDialogScript([&] { return showPresetDialog(GetModuleHandleA(nullptr), testOwner(), record, hooks); },
                    {waitForDialog("Preset", &dialog), stage("preset-before"),
                     doStep([&] { select(dialog, IDC_PRESET_FILES, "Default Globe View"); }),
                     postCommand(&dialog, IDC_PRESET_SAVE_AS), doStep([] {}), stage("preset-save-box"),
                     confirmSaveBox(&dialog, std::string(dataFolder) + "\\My Evening.lmp"), doStep([] {}),
                     doStep([&] { select(dialog, IDC_PRESET_FILES, "My Evening"); }), stage("preset-after"),
                     postCommand(&dialog, IDOK)});
}

void showAdditionalMaps(const DialogHooks& hooks)
{
    uint8_t showInfo = 1;
    HWND dialog = nullptr;
    runDialogScript([&] { return showAdditionalMapsDialog(GetModuleHandleA(nullptr), testOwner(), showInfo, hooks); },
                    {waitForDialog("Additional Maps", &dialog), stage("additional-maps-before"),
                     doStep([&] { CheckDlgButton(dialog, IDC_MAPS_DONT_SHOW, BST_CHECKED); }),
                     stage("additional-maps-after"), postCommand(&dialog, IDOK)});
}

void showCities(const DialogHooks& hooks)
{
    ViewSettings record = wallpaperDefaults();
    record.citiesEnabled = 1;
    record.cityCount = 0;
    HWND dialog = nullptr;
    auto add = [&](const char* country, const char* city) {
        select(dialog, IDC_COUNTRY_LIST, country);
        select(dialog, IDC_CITY_LIST, city);
        SendMessageA(dialog, WM_COMMAND, IDC_CITY_ADD, 0);
    };
    runDialogScript([&] { return showCitiesDialog(GetModuleHandleA(nullptr), testOwner(), record, hooks); },
                    {waitForDialog("Cities", &dialog), doStep([&] { select(dialog, IDC_COUNTRY_LIST, "France"); }),
                     stage("cities-before"), doStep([&] {
                         add("France", "Paris");
                         add("Japan", "Tokyo");
                         select(dialog, IDC_DISPLAY_LIST, "Tokyo, Japan");
                     }),
                     stage("cities-after"), postCommand(&dialog, IDOK)});
    std::printf("CITIES %d: %08x %08x\n", record.cityCount, record.cityEntries[0], record.cityEntries[1]);
    savePreset((pictures + "\\Cities.lmp").c_str(), record);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: lumaterra_path_dialogs_showcase PROGRAM-FOLDER PICTURE-FOLDER\n");
        return 2;
    }
    setProgramFolder(argv[1]);
    pictures = argv[2];
    setDataFolder(pictures.c_str());
    prepareCityFiles();
    writeBuiltInPresets();
    writeBuiltInCameraPaths();
    prepareDialogClasses();
    DialogHooks hooks = recordingHooks();
    recorded.renderCameraImage = loadCameraPicture;
    if (argc > 3 && std::string(argv[3]) == "render") {
        initRandomTable();
        viewCopies[activeCopy] = wallpaperDefaults();
        recorded.renderCameraImage = renderCameraImage;
    }
    showCameraPath(hooks);
    showPresets(hooks);
    showAdditionalMaps(hooks);
    showCities(hooks);
    return 0;
}
