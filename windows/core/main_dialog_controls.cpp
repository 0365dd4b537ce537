// The main dialog's view controls (windows/core/main_dialog_controls.h): every
// control of the tabs with the field it shows, the enabling rules, the map
// check, the edits that act at once and the selectors. Win32 only.
#include "windows/core/main_dialog_controls.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <numbers>

#include "mapdata/map_container.h"
#include "render/image_render.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"
#include "windows/core/app_state.h"
#include "windows/core/main_dialog_rules.h"
#include "windows/core/main_dialog_selectors.h"
#include "windows/core/messages.h"
#include "windows/core/option_dialogs.h"
#include "windows/core/render_slots.h"
#include "windows/core/scheduler.h"
#include "windows/resources/resource_ids.h"
#include "windows/ui/dialog_fields.h"
#include "windows/ui/file_lists.h"

// Moves the view settings between the main dialog's controls and the live copy that activeCopy
// selects. Set-up creates the two selectors and fills the lists, and has to come before the first
// load or store. After that, UM_LOAD shows the record and UM_STORE reads the controls back.
// Commands either change the record directly, as typed zoom, origin and viewpoint do, or send a
// store followed by a load. The selectors hold a state of their own, which a load fills from the
// record and a store writes back to it.
AreaSelector screenAreaSelector;
AreaSelector viewpointSelector;

namespace {

constexpr double pi = std::numbers::pi;
constexpr int32_t fallbackMinutes = 10;

// While the record still has this name, checkShownMap does not open the map file again. Empty
// means that no map is shown.
char lastMapName[260] = "";       // the mapName the controls showed last
// Lets readViewpointText tell a new entry from one it has already parsed.
char lastViewpointText[32] = "";  // the viewpoint text last read back

// The reference is to the live record, so assignments through it take effect at once. It stands
// for the copy of the moment: a tab switch has to store before it changes activeCopy.
ViewSettings& shownCopy()
{
    return viewCopies[activeCopy];
}

bool isChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void setCheck(HWND dialog, int id, uint8_t value)
{
    CheckDlgButton(dialog, id, value ? BST_CHECKED : BST_UNCHECKED);
}

// Tells the user's typing from the program's own writing: setting an edit's text raises EN_CHANGE
// too, but normally while the focus is elsewhere.
bool hasFocus(HWND dialog, int id)
{
    HWND focus = GetFocus();
    return focus && focus == GetDlgItem(dialog, id);
}

// The order matters, because the index is what gets stored and compared: the first text is 0, the
// second 1. For the hemispheres, 1 stands for a negative angle.
void fillList(HWND dialog, int id, const char* first, const char* second)
{
    SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(first));
    SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(second));
}

// Minutes with their limits; an entry that is not a number gives 10.
int32_t readMinutes(HWND dialog, int id, int32_t minimum, int32_t maximum)
{
    // lastParseError tells of the latest parse, so it has to be tested before another field is
    // read.
    int32_t value = getItemInt(dialog, id, minimum, maximum);
    return lastParseError != parseOk ? fallbackMinutes : value;
}

// The origin's percent as a fraction; an invalid entry (or one beyond ±500) gives 0.
double readOrigin(HWND dialog, int id)
{
    // The edit holds percents and the record fractions: 25 becomes 0.25.
    double percent = getItemReal(dialog, id, -500, 500);
    return lastParseError != parseOk ? 0 : percent / 100;
}

// The comparison is by characters, not by value: "050" differs from "50" and counts as an edit.
bool textDiffers(HWND dialog, int id, const char* shown)
{
    char text[32] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return std::strcmp(text, shown) != 0;
}

// The zoom edit shows whole percents: while it still shows the record's
// zoom, the finer zoom of the slider is kept.
double readZoom(HWND dialog, double zoom)
{
    char shown[16];
    std::snprintf(shown, sizeof shown, "%d", zoomPercent(zoom));
    if (!textDiffers(dialog, IDC_ZOOM_EDIT, shown))
        return zoom;
    // The edit was changed, so its whole percent replaces the zoom: 150 gives 1.5. An entry that
    // cannot be parsed leaves the zoom as it was.
    int32_t percent = getItemInt(dialog, IDC_ZOOM_EDIT, 1, 500);
    return lastParseError != parseOk ? zoom : percent / 100.0;
}

// An angle pair shows whole degrees: while it still shows the stored angle,
// its fraction of a degree is kept.
bool angleEdited(HWND dialog, int editId, int comboId, double angle)
{
    // This has to give the same text as setItemAngle, or an untouched angle would count as edited.
    // An angle of -0.4 is 22.9 degrees and compares as "23" with the second hemisphere. Reading
    // that 23 back would change the angle to about -0.4014.
    char shown[16];
    std::snprintf(shown, sizeof shown, "%.0f", (angle < 0 ? -angle : angle) * 180 / pi);
    // With nothing selected the index is -1, which matches neither hemisphere and so counts as an
    // edit.
    int hemisphere = static_cast<int>(SendDlgItemMessageA(dialog, comboId, CB_GETCURSEL, 0, 0));
    return textDiffers(dialog, editId, shown) || hemisphere != (angle < 0 ? 1 : 0);
}

double readAngle(HWND dialog, int editId, int comboId, double angle, double limit)
{
    if (!angleEdited(dialog, editId, comboId, angle))
        return angle;
    return getItemAngle(dialog, editId, comboId, -limit, limit);
}

// A mode without a button of its own, including an unknown value, is shown as the selected area.
int radioOfViewMode(uint8_t mode)
{
    switch (mode) {
    case viewFromSun:
        return IDC_VIEW_FROM_SUN;
    case viewCameraPath:
        return IDC_VIEW_CAMERA_PATH;
    case viewRandomPosition:
        return IDC_VIEW_RANDOM;
    default:
        return IDC_VIEW_SELECTED_AREA;
    }
}

// With no radio button checked, the current mode is kept.
uint8_t checkedViewMode(HWND dialog, uint8_t current)
{
    if (isChecked(dialog, IDC_VIEW_SELECTED_AREA))
        return viewSelectedArea;
    if (isChecked(dialog, IDC_VIEW_FROM_SUN))
        return viewFromSun;
    if (isChecked(dialog, IDC_VIEW_CAMERA_PATH))
        return viewCameraPath;
    if (isChecked(dialog, IDC_VIEW_RANDOM))
        return viewRandomPosition;
    return current;
}

// The view option check boxes with their "Advanced..." buttons.
struct ViewOption {
    int checkId;
    int buttonId;
    // A pointer to the member rather than to a variable, so that one table serves both view
    // copies.
    uint8_t ViewSettings::*field;
    int32_t (*openDialog)(HWND owner);
};
// Loading, storing and the enabling of the buttons loop over these rows. A new option also needs a
// row in dialogButtons to open its dialog, and its check box an entry in refreshingButtons to act
// on a click.
const ViewOption viewOptions[] = {
    {IDC_DAY_VIEW, IDC_DAY_VIEW_ADVANCED, &ViewSettings::dayViewEnabled, runDayViewDialog},
    {IDC_NIGHT_VIEW, IDC_NIGHT_VIEW_ADVANCED, &ViewSettings::nightViewEnabled, runNightViewDialog},
    {IDC_CLOUDS, IDC_CLOUDS_ADVANCED, &ViewSettings::cloudsEnabled, runCloudsDialog},
    {IDC_CITIES, IDC_CITIES_ADVANCED, &ViewSettings::citiesEnabled, runCitiesDialog},
    {IDC_BACKGROUND, IDC_BACKGROUND_ADVANCED, &ViewSettings::backgroundEnabled, runBackgroundDialog},
    {IDC_SMOOTHING, IDC_SMOOTHING_ADVANCED, &ViewSettings::smoothingEnabled, runSmoothingDialog},
};

// The buttons that open a dialog over the live copy, then show it again.
struct DialogButton {
    int id;
    int32_t (*openDialog)(HWND owner);
};
const DialogButton dialogButtons[] = {
    {IDC_DAY_VIEW_ADVANCED, runDayViewDialog},
    {IDC_NIGHT_VIEW_ADVANCED, runNightViewDialog},
    {IDC_CLOUDS_ADVANCED, runCloudsDialog},
    {IDC_CITIES_ADVANCED, runCitiesDialog},
    {IDC_BACKGROUND_ADVANCED, runBackgroundDialog},
    {IDC_SMOOTHING_ADVANCED, runSmoothingDialog},
    {IDC_OPTIONS, runOptionsDialog},
    {IDC_PRESET, runPresetDialog},
    {IDC_DEFINE_CAMERA_PATH, runCameraPathDialog},
};

// The controls whose change is stored and shown again at once.
const int refreshingButtons[] = {IDC_BACKGROUND,   IDC_CITIES,
                                 IDC_CLOUDS,       IDC_DAY_VIEW,
                                 IDC_NIGHT_VIEW,   IDC_RANDOM_POSITION,
                                 IDC_RANDOM_SIZE,  IDC_UPDATE_ENABLED,
                                 IDC_ACTIVE,       IDC_KEEP_VIEWPOINT,
                                 IDC_SMOOTHING,    IDC_VIEW_CAMERA_PATH,
                                 IDC_VIEW_RANDOM,  IDC_VIEW_SELECTED_AREA,
                                 IDC_VIEW_FROM_SUN};

void enableItem(HWND dialog, int id, bool enable)
{
    EnableWindow(GetDlgItem(dialog, id), enable ? TRUE : FALSE);
}

// The rules look at the record and not at the controls, so a click has to be stored first; refresh
// does it in that order.
void applyEnablingRules(HWND dialog, const ViewSettings& c)
{
    // The 0 at the end closes each list, since no count is passed along.
    static const int activateItems[] = {IDC_ACTIVATE_MINUTES, IDC_ACTIVATE_SPIN, IDC_ACTIVATE_UNIT, 0};
    static const int updateItems[] = {IDC_UPDATE_MINUTES, IDC_UPDATE_SPIN, IDC_UPDATE_UNIT, 0};
    static const int sunItems[] = {IDC_SUN_LATITUDE, IDC_SUN_NORTH_SOUTH, IDC_SUN_LONGITUDE, IDC_SUN_EAST_WEST, 0};
    enableDialogItems(c.active != 0, dialog, activateItems);
    enableDialogItems(c.updateEnabled != 0, dialog, updateItems);
    enableDialogItems(c.viewMode == viewFromSun, dialog, sunItems);
    enableItem(dialog, IDC_DEFINE_CAMERA_PATH, c.viewMode == viewCameraPath);
    // This compares the numeric order of the modes: a new mode that may keep the viewpoint needs a
    // value above viewSelectedArea.
    enableItem(dialog, IDC_KEEP_VIEWPOINT, c.viewMode > viewSelectedArea);
    for (const ViewOption& option : viewOptions)
        enableItem(dialog, option.buttonId, c.*option.field != 0);
}

// lastViewpointText is left alone here, as it remembers what was read from the edit and not what
// was written to it.
void writeViewpointText(HWND dialog, const ViewSettings& c)
{
    char text[32];
    formatViewpointText(c.viewpointX, c.viewpointY, text, sizeof text);
    SetDlgItemTextA(dialog, IDC_VIEWPOINT_TEXT, text);
}

// True when the viewpoint edit holds a text not read before; the point it
// names is then in the record.
bool readViewpointText(HWND dialog, ViewSettings& c)
{
    char text[32] = "";
    GetDlgItemTextA(dialog, IDC_VIEWPOINT_TEXT, text, sizeof text);
    if (std::strcmp(text, lastViewpointText) == 0)
        return false;
    // Remembered before the parsing, so that the same text is not tried again, whether or not it
    // names a point.
    std::snprintf(lastViewpointText, sizeof lastViewpointText, "%s", text);
    parseViewpointText(text, &c.viewpointX, &c.viewpointY);
    return true;
}

// The whole field is cleared first, so no bytes of a longer earlier name stay behind the new one.
// At most size - 1 bytes are copied, which keeps the last byte zero and the name ended.
void copyMapName(char* mapNameOut, const char* name)
{
    std::memset(mapNameOut, 0, sizeof ViewSettings::mapName);
    std::memcpy(mapNameOut, name, strnlen(name, sizeof ViewSettings::mapName - 1));
}

// When the map differs from the one shown last: its working map must be a
// surface map, else the name is cleared, the entry goes and the message
// tells once. False when the loading stops here.
bool checkShownMap(HWND dialog, ViewSettings& c)
{
    // One byte longer than the field, so the copy is ended even when the field is filled to its
    // last byte.
    char name[sizeof c.mapName + 1] = {};
    std::memcpy(name, c.mapName, sizeof c.mapName);
    if (std::strcmp(name, lastMapName) == 0)
        return true;
    HWND list = GetDlgItem(dialog, IDC_MAP_LIST);
    if (name[0] == 0) {  // no map chosen: nothing to open, nothing to tell
        SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        lastMapName[0] = 0;
        return true;
    }
    // Starting at -1 searches the whole list for the full text, without regard to letter case.
    // Both outcomes of the check below use the index.
    LRESULT index = SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    if (readWorkingMapSize(c) != mapKindSurface) {
        std::memset(c.mapName, 0, sizeof c.mapName);
        if (index != CB_ERR)
            SendMessageA(list, CB_DELETESTRING, index, 0);
        SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        lastMapName[0] = 0;  // the emptied name is what is shown now: the message comes once
        showMessage(IDS_MAP_FILE_FAILED, MB_ICONSTOP, static_cast<int>(imageMapMissing));
        // loadViewControls leaves at once when it gets false, so the flag that it set has to be
        // cleared here.
        timerBusy = 0;
        return false;
    }
    // A good map that is missing from the list is still accepted; the list then shows no
    // selection.
    SendMessageA(list, CB_SETCURSEL, index == CB_ERR ? static_cast<WPARAM>(-1) : index, 0);
    startMapPreview();
    // Remembered after the check has passed, so that a map counts as shown only once it was opened
    // successfully.
    std::snprintf(lastMapName, sizeof lastMapName, "%s", name);
    return true;
}

// Runs before the map check, so these controls follow the record even when the map fails and the
// load stops.
void loadTimesAndArea(HWND dialog, const ViewSettings& c)
{
    bool screenSaver = activeCopy == screenSaverCopy;
    SetDlgItemTextA(dialog, IDC_ACTIVE, screenSaver ? "Activate after" : "Active");
    for (int id : {IDC_ACTIVATE_MINUTES, IDC_ACTIVATE_SPIN, IDC_ACTIVATE_UNIT})
        ShowWindow(GetDlgItem(dialog, id), screenSaver ? SW_SHOW : SW_HIDE);
    setCheck(dialog, IDC_ACTIVE, c.active);
    setItemInt(dialog, IDC_ACTIVATE_MINUTES, c.activateAfterMinutes);
    setCheck(dialog, IDC_UPDATE_ENABLED, c.updateEnabled);
    setItemInt(dialog, IDC_UPDATE_MINUTES, c.updateMinutes);
    // The cast to float hides the rounding of the product: 0.07 * 100 is 7.000000000000001 as a
    // double but 7 as a float.
    setItemReal(dialog, IDC_ORIGIN_X, static_cast<float>(c.originX * 100));
    setItemReal(dialog, IDC_ORIGIN_Y, static_cast<float>(c.originY * 100));
    setCheck(dialog, IDC_RANDOM_POSITION, c.randomizeAreaPosition);
    setCheck(dialog, IDC_RANDOM_SIZE, c.randomizeAreaSize);
}

void loadViewChoices(HWND dialog, const ViewSettings& c)
{
    // TBM_SETPOS sends no WM_HSCROLL, so onZoomSlider does not run and the record's zoom is not
    // replaced by the slider's coarser value.
    SendDlgItemMessageA(dialog, IDC_ZOOM_SLIDER, TBM_SETPOS, TRUE, zoomToSlider(c.zoom));
    setItemInt(dialog, IDC_ZOOM_EDIT, zoomPercent(c.zoom));
    for (const ViewOption& option : viewOptions)
        setCheck(dialog, option.checkId, c.*option.field);
    SendDlgItemMessageA(dialog, IDC_PROJECTION, CB_SETCURSEL, c.projection, 0);
    // The first and last id span a numeric range, and buttons outside it are not cleared. The ids
    // of the four modes have to lie within it, or two buttons could stay checked.
    CheckRadioButton(dialog, IDC_VIEW_CAMERA_PATH, IDC_VIEW_FROM_SUN, radioOfViewMode(c.viewMode));
    setItemAngle(dialog, IDC_SUN_LATITUDE, IDC_SUN_NORTH_SOUTH, c.sunViewLatitudeOffset);
    setItemAngle(dialog, IDC_SUN_LONGITUDE, IDC_SUN_EAST_WEST, c.sunViewLongitudeOffset);
    setCheck(dialog, IDC_KEEP_VIEWPOINT, c.keepViewpointOnScreen);
}

void storeMapChoice(HWND dialog, ViewSettings& c)
{
    HWND list = GetDlgItem(dialog, IDC_MAP_LIST);
    LRESULT index = SendMessageA(list, CB_GETCURSEL, 0, 0);
    // CB_GETLBTEXT takes no buffer size, so a text that does not fit with its end is refused
    // beforehand. With no selection the record keeps its map, so a map missing from the list is
    // not lost.
    if (index == CB_ERR || SendMessageA(list, CB_GETLBTEXTLEN, index, 0) >= static_cast<LRESULT>(sizeof c.mapName))
        return;
    char name[sizeof c.mapName] = "";
    SendMessageA(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(name));
    // The same name keeps its record bytes (whatever follows its end), so
    // that an unchanged map never counts as a change.
    if (std::strncmp(c.mapName, name, sizeof c.mapName) != 0)
        copyMapName(c.mapName, name);
}

// The store has to come first: a load would overwrite what the user has just changed. Both are
// sent, not posted, so the controls and the record agree when this returns.
void refresh(HWND dialog)
{
    SendMessageA(dialog, UM_STORE, 0, 0);
    SendMessageA(dialog, UM_LOAD, 0, 0);
}

void onZoomEdit(HWND dialog, ViewSettings& c)
{
    int32_t percent = getItemInt(dialog, IDC_ZOOM_EDIT, 1, 500);
    if (lastParseError != parseOk)
        return;  // an emptied box while typing keeps the zoom
    // The slider and the preview follow the typed value (250 gives 2.5), but the edit is not
    // written back, which would disturb the typing.
    c.zoom = percent / 100.0;
    SendDlgItemMessageA(dialog, IDC_ZOOM_SLIDER, TBM_SETPOS, TRUE, zoomToSlider(c.zoom));
    startScreenPreview();
}

void onOriginEdit(HWND dialog, ViewSettings& c)
{
    c.originX = readOrigin(dialog, IDC_ORIGIN_X);
    c.originY = readOrigin(dialog, IDC_ORIGIN_Y);
    // The selector has its own copy of the origin, which has to change along with the record.
    screenAreaSelector.originX = c.originX;
    screenAreaSelector.originY = c.originY;
    // The test matters: InvalidateRect with a null window would redraw all windows on the screen.
    if (screenAreaSelector.window)
        InvalidateRect(screenAreaSelector.window, nullptr, FALSE);
    startScreenPreview();
}

void onViewpointEdit(HWND dialog, ViewSettings& c)
{
    if (!readViewpointText(dialog, c))
        return;
    // A store takes the viewpoint from the selector and not from this edit. Without this call the
    // next store would put the old point back.
    loadViewpoint(viewpointSelector, c);
    startScreenPreview();
}

void onAngleChange(HWND dialog, int id, const ViewSettings& c)
{
    // A refresh writes the angle edits again, which raises EN_CHANGE again. These tests, and the
    // comparison with the stored angle below, keep that from starting another refresh.
    if (angleUpdateInProgress || !hasFocus(dialog, id))
        return;
    bool latitude = id == IDC_SUN_LATITUDE || id == IDC_SUN_NORTH_SOUTH;
    bool edited = latitude ? angleEdited(dialog, IDC_SUN_LATITUDE, IDC_SUN_NORTH_SOUTH, c.sunViewLatitudeOffset)
                           : angleEdited(dialog, IDC_SUN_LONGITUDE, IDC_SUN_EAST_WEST, c.sunViewLongitudeOffset);
    if (edited)
        refresh(dialog);
}

void onViewpointSelector(HWND dialog, LPARAM state, ViewSettings& c)
{
    // State 1 takes the short way, which updates just the viewpoint and its text; other states
    // store and reload the whole tab.
    if (state != 1) {
        refresh(dialog);
        return;
    }
    // While the user types in the viewpoint edit, its text is not replaced from the selector.
    if (hasFocus(dialog, IDC_VIEWPOINT_TEXT))
        return;
    storeViewpoint(viewpointSelector, c);
    writeViewpointText(dialog, c);
    // Picking a point means that the selected area is wanted. The load moves the radio button and
    // the enabling along, and is needed just once, as the mode then matches.
    if (c.viewMode != viewSelectedArea) {
        c.viewMode = viewSelectedArea;
        SendMessageA(dialog, UM_LOAD, 0, 0);
    }
}

// In state 1 the percents are merely displayed; the refresh of the other states brings the origin
// into the record.
void onScreenAreaSelector(HWND dialog, LPARAM state)
{
    if (state != 1) {
        refresh(dialog);
        return;
    }
    setItemInt(dialog, IDC_ORIGIN_X, fractionPercent(screenAreaSelector.originX));
    setItemInt(dialog, IDC_ORIGIN_Y, fractionPercent(screenAreaSelector.originY));
}

bool opensDialog(HWND dialog, int id)
{
    for (const DialogButton& button : dialogButtons) {
        if (button.id != id)
            continue;
        // What was typed so far goes into the record that the dialog edits.
        SendMessageA(dialog, UM_STORE, 0, 0);
        // The load after it shows what the dialog changed, so openDialog must not return before
        // the dialog has closed.
        button.openDialog(dialog);
        SendMessageA(dialog, UM_LOAD, 0, 0);
        return true;
    }
    return false;
}

bool isRefreshingButton(int id)
{
    for (int button : refreshingButtons)
        if (button == id)
            return true;
    return false;
}

// Window rectangle of a child in the dialog's client coordinates.
RECT childRect(HWND dialog, int id)
{
    RECT r = {};
    HWND child = GetDlgItem(dialog, id);
    GetWindowRect(child, &r);
    // From the null window means from screen coordinates; the count of 2 treats the rectangle as
    // its two corner points.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The frame of the template stays as decoration; its id goes to the selector.
void giveIdAway(HWND dialog, int id)
{
    // GetDlgItem returns the first child with an id. If the frame kept its own, later calls could
    // find it instead of the selector, so this comes after childRect and before the creation.
    SetWindowLongPtrA(GetDlgItem(dialog, id), GWLP_ID, static_cast<LONG_PTR>(-1));
}

}  // namespace

// On false the caller destroys the dialog, and its WM_DESTROY cleans up through
// tearDownViewControls, so nothing is undone here.
bool setUpViewControls(HWND dialog)
{
    RECT frame = childRect(dialog, IDC_SCREEN_AREA);
    PixelBox box = fitScreenAreaBox(frame.left, frame.top, frame.right, frame.bottom, screenWidth, screenHeight);
    // The right and bottom edges are the last pixels inside the box: left 10 and width 160 give
    // right 169.
    RECT area = {box.left, box.top, box.left + box.width - 1, box.top + box.height - 1};
    giveIdAway(dialog, IDC_SCREEN_AREA);
    if (createAreaSelector(screenAreaSelector, area, selectScreenArea, IDC_SCREEN_AREA, dialog) != 0)
        return false;
    frame = childRect(dialog, IDC_VIEWPOINT_AREA);
    // The selector sits inside the frame: one from 100 to 300 across gives 103 to 295.
    area = {frame.left + 3, frame.top + 3, frame.right - 5, frame.bottom - 5};
    giveIdAway(dialog, IDC_VIEWPOINT_AREA);
    if (createAreaSelector(viewpointSelector, area, selectViewpoint, IDC_VIEWPOINT_AREA, dialog) != 0)
        return false;
    fillMapList(dialog);
    SendDlgItemMessageA(dialog, IDC_ZOOM_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, zoomSliderMaximum));
    // UDM_SETRANGE wants the maximum in the low word and the minimum in the high word, so this is
    // 1 to 1000. These ranges match the limits that storeViewControls passes to readMinutes.
    SendDlgItemMessageA(dialog, IDC_ACTIVATE_SPIN, UDM_SETRANGE, 0, MAKELPARAM(1000, 1));
    SendDlgItemMessageA(dialog, IDC_UPDATE_SPIN, UDM_SETRANGE, 0, MAKELPARAM(1000, 0));
    fillList(dialog, IDC_PROJECTION, "Globe", "Map");
    fillList(dialog, IDC_SUN_EAST_WEST, "East", "West");
    fillList(dialog, IDC_SUN_NORTH_SOUTH, "North", "South");
    // The remembered texts may come from an earlier dialog. An equal map name would then skip the
    // check, and the new list would show no selection.
    forgetShownMap();
    return true;
}

// Also runs after a set-up that failed halfway, when a selector may not have been created.
void tearDownViewControls()
{
    destroyImageView(screenAreaSelector);
    destroyImageView(viewpointSelector);
}

void forgetShownMap()
{
    lastMapName[0] = 0;
    lastViewpointText[0] = 0;
}

// timerBusy is 1 during the load and is cleared on both ways out: at the end here, or in
// checkShownMap when the map fails.
void loadViewControls(HWND dialog)
{
    timerBusy = 1;
    ViewSettings& c = shownCopy();
    loadTimesAndArea(dialog, c);
    if (!checkShownMap(dialog, c))
        return;  // the remaining controls keep what they showed
    loadViewChoices(dialog, c);
    applyEnablingRules(dialog, c);
    // The selectors take over this copy's values before the preview starts. After a tab switch
    // they still hold the other copy's, which the next store would write into this one.
    loadScreenArea(screenAreaSelector, c);
    loadViewpoint(viewpointSelector, c);
    writeViewpointText(dialog, c);
    startScreenPreview();
    if (viewpointSelector.window)
        InvalidateRect(viewpointSelector.window, nullptr, FALSE);
    timerBusy = 0;
}

// Controls without a usable value leave their field alone where possible: no map selected, no
// radio button checked, an unreadable zoom. Minutes and origins fall back to fixed values instead.
void storeViewControls(HWND dialog)
{
    ViewSettings& c = shownCopy();
    c.active = isChecked(dialog, IDC_ACTIVE) ? 1 : 0;
    if (activeCopy == screenSaverCopy)  // the only tab that shows it
        c.activateAfterMinutes = readMinutes(dialog, IDC_ACTIVATE_MINUTES, 1, 1000);
    c.updateEnabled = isChecked(dialog, IDC_UPDATE_ENABLED) ? 1 : 0;
    c.updateMinutes = readMinutes(dialog, IDC_UPDATE_MINUTES, 0, 1000);
    c.originX = readOrigin(dialog, IDC_ORIGIN_X);
    c.originY = readOrigin(dialog, IDC_ORIGIN_Y);
    c.randomizeAreaPosition = isChecked(dialog, IDC_RANDOM_POSITION) ? 1 : 0;
    c.randomizeAreaSize = isChecked(dialog, IDC_RANDOM_SIZE) ? 1 : 0;
    storeMapChoice(dialog, c);
    c.zoom = readZoom(dialog, c.zoom);
    for (const ViewOption& option : viewOptions)
        c.*option.field = isChecked(dialog, option.checkId) ? 1 : 0;
    // Without a selection the result is CB_ERR, which is neither projection, so the stored one
    // stays.
    LRESULT projection = SendDlgItemMessageA(dialog, IDC_PROJECTION, CB_GETCURSEL, 0, 0);
    if (projection == projectionGlobe || projection == projectionMap)
        c.projection = static_cast<uint8_t>(projection);
    c.viewMode = checkedViewMode(dialog, c.viewMode);
    // The limits are in radians: 90 degrees either way for the latitude, 180 for the longitude.
    c.sunViewLatitudeOffset = readAngle(dialog, IDC_SUN_LATITUDE, IDC_SUN_NORTH_SOUTH, c.sunViewLatitudeOffset, pi / 2);
    c.sunViewLongitudeOffset = readAngle(dialog, IDC_SUN_LONGITUDE, IDC_SUN_EAST_WEST, c.sunViewLongitudeOffset, pi);
    c.keepViewpointOnScreen = isChecked(dialog, IDC_KEEP_VIEWPOINT) ? 1 : 0;
    // The selectors come last, so what they write wins over the fields set above. The viewpoint
    // edit is not read here, because onViewpointEdit has already passed typed points to the
    // selector.
    storeScreenArea(screenAreaSelector, c);
    storeViewpoint(viewpointSelector, c);
}

// True means that the id belongs to a view control, even if this notification needed no action.
// The edits for zoom, origin and viewpoint react only with the focus, so that a load that fills
// them does not come back here as typing.
bool onViewControlCommand(HWND dialog, int id, int code, LPARAM lParam)
{
    ViewSettings& c = shownCopy();
    switch (id) {
    case IDC_SCREEN_AREA:
        onScreenAreaSelector(dialog, lParam);
        return true;
    case IDC_VIEWPOINT_AREA:
        onViewpointSelector(dialog, lParam, c);
        return true;
    case IDC_MAP_LIST:
        if (code == CBN_DROPDOWN && preferences.showAdditionalMapsInfo)
            runAdditionalMapsDialog(dialog);
        else if (code == CBN_SELCHANGE)
            refresh(dialog);
        return true;
    case IDC_PROJECTION:
        if (code == CBN_SELCHANGE)
            refresh(dialog);
        return true;
    case IDC_ZOOM_EDIT:
        if (code == EN_CHANGE && hasFocus(dialog, id))
            onZoomEdit(dialog, c);
        return true;
    case IDC_ORIGIN_X:
    case IDC_ORIGIN_Y:
        if (code == EN_CHANGE && hasFocus(dialog, id))
            onOriginEdit(dialog, c);
        return true;
    case IDC_VIEWPOINT_TEXT:
        if (code == EN_CHANGE && hasFocus(dialog, id))
            onViewpointEdit(dialog, c);
        return true;
    case IDC_SUN_LATITUDE:
    case IDC_SUN_LONGITUDE:
        // No focus test here, as onAngleChange makes it for the edits and the hemisphere lists
        // alike.
        if (code == EN_CHANGE)
            onAngleChange(dialog, id, c);
        return true;
    case IDC_SUN_NORTH_SOUTH:
    case IDC_SUN_EAST_WEST:
        if (code == CBN_SELCHANGE)
            onAngleChange(dialog, id, c);
        return true;
    default:
        break;
    }
    if (isRefreshingButton(id)) {
        // Other notifications of these buttons are swallowed without a refresh.
        if (code == BN_CLICKED)
            refresh(dialog);
        return true;
    }
    return opensDialog(dialog, id);
}

void onZoomSlider(HWND dialog)
{
    ViewSettings& c = shownCopy();
    auto position = static_cast<int32_t>(SendDlgItemMessageA(dialog, IDC_ZOOM_SLIDER, TBM_GETPOS, 0, 0));
    c.zoom = sliderToZoom(position);
    // The edit now shows the percent of this zoom, so a later store finds it unchanged in readZoom
    // and keeps the slider's finer value.
    setItemInt(dialog, IDC_ZOOM_EDIT, zoomPercent(c.zoom));
    // The high bit is set while the left button is down, so a drag updates just the zoom and its
    // edit. A move by keyboard reloads right away.
    if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000))
        PostMessageA(dialog, UM_LOAD, 0, 0);  // renews the screen preview once the drag ends
}
