// The main dialog as a real window under Wine, driven by messages: every
// kind of field between record and control, the zoom slider, the viewpoint
// text, the angle pairs, the enabling rules, the tab switch, what OK, Apply
// and Cancel render again, the map check, the mouse on the two selectors,
// and the two previews with what they show.
#include <windows.h>
#include <commctrl.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "mapdata/image_codec.h"
#include "platform/file_ops.h"
#include "render/image_render.h"
#include "render/render_job.h"
#include "render/view_setup.h"
#include "tests/file_bytes.h"
#include "tests/windows/core/app_test_support.h"
#include "windows/core/app_state.h"
#include "windows/core/main_dialog.h"
#include "windows/core/main_dialog_rules.h"
#include "windows/core/messages.h"
#include "windows/resources/resource_ids.h"
#include "windows/ui/ui_classes.h"

namespace {

constexpr double pi = std::numbers::pi;

// What the dialog asked of the rest of the program.
struct Asked {
    // The numbers mean 0 for the wallpaper, 1 for the screen saver, 2 for both and -1 for a
    // request that has nothing to render.
    std::vector<int32_t> renders;  // the which of every requestRender
    std::vector<int32_t> wallpaperInstalls;
    std::vector<int32_t> screenSaverInstalls;
    int helpOpened = 0;
    // These two are answers and not records: a test sets them before the dialog is shown, and the
    // hooks hand them out as what is installed.
    bool wallpaperOurs = false;
    bool screenSaverOurs = false;
};
// Shared by the hooks, which capture nothing, and the tests that read it. SetUp empties it, so a
// test sees just its own calls.
Asked asked;

// Hooks that note the call and report success, so that no wallpaper or screen saver is really
// rendered or installed. The two previews do not go through them and are rendered for real.
MainDialogHooks recordingHooks()
{
    MainDialogHooks calls;
    calls.requestRender = [](int32_t which, int32_t, bool) {
        asked.renders.push_back(which);
        return 0;
    };
    calls.checkWallpaper = [] { return asked.wallpaperOurs; };
    calls.checkScreenSaver = [] { return asked.screenSaverOurs; };
    calls.applyWallpaper = [](int32_t install) {
        asked.wallpaperInstalls.push_back(install);
        return 0;
    };
    calls.applyScreenSaver = [](int32_t mode) { asked.screenSaverInstalls.push_back(mode); };
    calls.openHelp = [](const char*) { asked.helpOpened++; };
    return calls;
}

// A surface map whose colour tells where on the Earth a pixel lies: the red
// channel the longitude, the green the latitude, blue squares every 30°.
std::vector<uint8_t> landmarkMap(int32_t width, int32_t height)
{
    // The pixels come first, three bytes each in the order blue, green, red, row after row without
    // padding. Three numbers of four bytes follow, lowest byte first: 1, the width and the height.
    // A map of 600 x 300 thus takes 540000 + 12 bytes.
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++) {
            // Twelve columns over 360 degrees and six rows over 180 make the squares 30 degrees
            // wide and high; the parity of column plus row alternates them.
            int32_t cellX = x * 12 / width, cellY = y * 6 / height;
            bytes.push_back((cellX + cellY) % 2 ? 230 : 30);          // blue
            bytes.push_back(static_cast<uint8_t>(y * 255 / height));  // green
            bytes.push_back(static_cast<uint8_t>(x * 255 / width));   // red
        }
    for (int32_t v : {1, width, height})
        for (int i = 0; i < 4; i++)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return bytes;
}

std::string itemText(HWND dialog, int id)
{
    char text[64] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// The fixture for a live dialog. A test fills viewCopies and asked first, then calls open(), and
// from there acts through the helpers, which raise the messages a user's action would. The records
// are globals, so a test can write them directly too, but must then send UM_LOAD to bring them
// into the controls; UM_STORE goes the other way.
class MainDialogTest : public AppFolders {
public:
    void SetUp() override
    {
        AppFolders::SetUp();
        // The same picture in two sizes, the second half as wide and high. "Tiny" is the entry the
        // map list is expected to show, and 600 the width the records are expected to learn.
        ASSERT_TRUE(writeWholeFile(programFile("Tiny.map").c_str(), landmarkMap(600, 300)));
        ASSERT_TRUE(writeWholeFile(programFile("Tiny.min").c_str(), landmarkMap(300, 150)));
        asked = Asked{};
        mainDialogHooks = recordingHooks();
        preferences.showTrayIcon = 0;
        // A screen of 2:1, on which the tests of the two selectors and of the screen preview build
        // their expected shapes and sizes.
        screenWidth = 800;
        screenHeight = 400;
        setDesktopSize(screenWidth, screenHeight);
        for (ViewSettings& copy : viewCopies) {
            copy.atmosphereEnabled = 0;
            copy.smoothingEnabled = 0;
            copy.backgroundEnabled = 0;
        }
        registerProgramUiClasses();
    }
    void TearDown() override
    {
        // The dialog goes before the base class winds up. The preview results are globals and are
        // cleared, so that a failed preview does not carry over into the next test.
        closeMainDialog(dialog);
        mapPreview.result = 0;
        screenPreview.result = 0;
        AppFolders::TearDown();
    }

    // Creates the dialog on the wallpaper tab and shows it as the program does.
    void open()
    {
        dialog = createMainDialog();
        ASSERT_NE(dialog, nullptr);
        KillTimer(dialog, mainTimerId);  // the scheduler has tests of its own
        ShowWindow(dialog, SW_SHOWNORMAL);
        pumpFor(20);
        ASSERT_TRUE(waitForPreviews());
    }
    void send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { SendMessageA(dialog, message, wParam, lParam); }
    // Sent and not posted, so the dialog has handled the command when this returns. For an id
    // without a control, such as a menu command, GetDlgItem gives null, which is what a real menu
    // command carries as well.
    void command(int id, int code = BN_CLICKED)
    {
        send(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    // Types into an edit box as a user does: with the keyboard focus in it.
    void type(int id, const char* text)
    {
        // Setting the text of an edit box raises EN_CHANGE as a key does, but once for the whole
        // text, so the dialog sees no half-typed number.
        SetFocus(GetDlgItem(dialog, id));
        SetDlgItemTextA(dialog, id, text);
    }
    void click(int id)
    {
        // BM_CLICK toggles the button and notifies the dialog at once; the short pump then lets
        // through what the dialog posted to itself in answer.
        SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0);
        pumpFor(5);
    }
    void selectEntry(int id, int index)
    {
        // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice
        // brings is sent by hand afterwards.
        SetFocus(GetDlgItem(dialog, id));
        SendDlgItemMessageA(dialog, id, CB_SETCURSEL, index, 0);
        command(id, CBN_SELCHANGE);
    }
    void switchTab(int index)
    {
        // TabCtrl_SetCurSel does not send TCN_SELCHANGE either, so the notification is built here.
        // The selection has to be set before it is sent, for the control to show the new tab when
        // the dialog handles it.
        HWND tabs = GetDlgItem(dialog, IDC_MAIN_TABS);
        TabCtrl_SetCurSel(tabs, index);
        NMHDR header = {tabs, IDC_MAIN_TABS, static_cast<UINT>(TCN_SELCHANGE)};
        send(WM_NOTIFY, IDC_MAIN_TABS, reinterpret_cast<LPARAM>(&header));
    }
    // A new zoom typed on the tab.
    void bumpZoom(int tab)
    {
        // Ten percentage points more, for example "110" for a zoom of 1. Near the top this would
        // change nothing: at a zoom of 5 the typed "510" is limited to 500 again.
        switchTab(tab);
        type(IDC_ZOOM_EDIT, std::to_string(zoomPercent(viewCopies[tab].zoom) + 10).c_str());
    }
    bool enabled(int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
    bool checked(int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

    HWND dialog = nullptr;
};

TEST_F(MainDialogTest, CheckBoxesShowAndStoreTheirFields)
{
    struct Box {
        int id;
        uint8_t ViewSettings::*field;
    };
    const Box boxes[] = {
        {IDC_UPDATE_ENABLED, &ViewSettings::updateEnabled},
        {IDC_RANDOM_POSITION, &ViewSettings::randomizeAreaPosition},
        {IDC_RANDOM_SIZE, &ViewSettings::randomizeAreaSize},
        {IDC_DAY_VIEW, &ViewSettings::dayViewEnabled},
        {IDC_NIGHT_VIEW, &ViewSettings::nightViewEnabled},
        {IDC_CLOUDS, &ViewSettings::cloudsEnabled},
        {IDC_CITIES, &ViewSettings::citiesEnabled},
        {IDC_BACKGROUND, &ViewSettings::backgroundEnabled},
        {IDC_SMOOTHING, &ViewSettings::smoothingEnabled},
        {IDC_KEEP_VIEWPOINT, &ViewSettings::keepViewpointOnScreen},
        {IDC_ACTIVE, &ViewSettings::active},
    };
    open();
    viewCopies[0].viewMode = viewFromSun;  // "Keep viewpoint on screen" can be clicked
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.id);
        // Both starting values are needed to see the click turn the field off as well as on. The
        // direct write is followed by UM_LOAD, as the control does not know of it until then; the
        // click in turn is checked without a UM_STORE.
        for (uint8_t value : {1, 0}) {
            viewCopies[0].*box.field = value;
            send(UM_LOAD);
            EXPECT_EQ(checked(box.id), value == 1);
            click(box.id);  // stores and shows the record again at once
            EXPECT_EQ(viewCopies[0].*box.field, value ? 0 : 1);
            EXPECT_EQ(checked(box.id), value == 0);
        }
    }
}

TEST_F(MainDialogTest, NumbersAreReadWithTheirLimitsAndFallbacks)
{
    struct Case {
        int id;
        const char* typed;
        double expected;
    };
    // The minutes are held to 0 or 1 at the bottom and 1000 at the top, and text that is not
    // wholly a number, "7x" included, gives 10. An origin is a percentage stored as a fraction:
    // -500 is still taken as -5, while 600 falls back to 0 and is not cut to a limit. A zoom is
    // held between 1 and 500 percent.
    const Case cases[] = {
        {IDC_UPDATE_MINUTES, "30", 30},
        {IDC_UPDATE_MINUTES, "5000", 1000},
        {IDC_UPDATE_MINUTES, "-3", 0},
        {IDC_UPDATE_MINUTES, "abc", 10},
        {IDC_UPDATE_MINUTES, "", 10},
        {IDC_ACTIVATE_MINUTES, "0", 1},
        {IDC_ACTIVATE_MINUTES, "1500", 1000},
        {IDC_ACTIVATE_MINUTES, "7x", 10},
        {IDC_ACTIVATE_MINUTES, "25", 25},
        {IDC_ORIGIN_X, "25", 0.25},
        {IDC_ORIGIN_X, "-40,5", -0.405},
        {IDC_ORIGIN_X, "600", 0},
        {IDC_ORIGIN_X, "zz", 0},
        {IDC_ORIGIN_Y, "-500", -5},
        {IDC_ORIGIN_Y, "12.5", 0.125},
        {IDC_ZOOM_EDIT, "250", 2.5},
        {IDC_ZOOM_EDIT, "0", 0.01},
        {IDC_ZOOM_EDIT, "900", 5},
        {IDC_ZOOM_EDIT, "37", 0.37},
    };
    viewCopies[0].active = 1;
    viewCopies[0].updateEnabled = 1;
    asked.wallpaperOurs = true;
    open();
    switchTab(1);  // the screen-saver tab shows every number
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " '" + c.typed + "'");
        ViewSettings& copy = viewCopies[1];
        // Both flags are on because the minutes boxes depend on them. Origins and zoom start from
        // values that none of their rows expects, so a box that was not read shows. The minutes
        // are not put back; within one box the rows differ from the one before, except for the
        // empty text after "abc".
        copy.active = copy.updateEnabled = 1;
        copy.originX = copy.originY = 0.5;
        copy.zoom = 1;
        send(UM_LOAD);
        type(c.id, c.typed);
        send(UM_STORE);
        double value = c.id == IDC_UPDATE_MINUTES     ? copy.updateMinutes
                       : c.id == IDC_ACTIVATE_MINUTES ? copy.activateAfterMinutes
                       : c.id == IDC_ORIGIN_X         ? copy.originX
                       : c.id == IDC_ORIGIN_Y         ? copy.originY
                                                      : copy.zoom;
        EXPECT_NEAR(value, c.expected, 1e-9);
    }
}

TEST_F(MainDialogTest, RecordValuesShowInTheirControls)
{
    ViewSettings& copy = viewCopies[1];
    copy.activateAfterMinutes = 17;
    copy.updateMinutes = 45;
    copy.originX = 0.125;
    copy.originY = -0.5;
    // Between two whole percentages: the box shows 50, and a store that took the box at its word
    // would turn 0.505 into 0.5.
    copy.zoom = 0.505;
    copy.projection = projectionMap;
    copy.viewMode = viewCameraPath;
    open();
    switchTab(1);
    EXPECT_EQ(itemText(dialog, IDC_ACTIVATE_MINUTES), "17");
    EXPECT_EQ(itemText(dialog, IDC_UPDATE_MINUTES), "45");
    EXPECT_EQ(itemText(dialog, IDC_ORIGIN_X), "12.5");
    EXPECT_EQ(itemText(dialog, IDC_ORIGIN_Y), "-50");
    EXPECT_EQ(itemText(dialog, IDC_ZOOM_EDIT), "50");
    // The slider holds the finer value: (0.505 - 0.01) / 0.99 * 500 is 250.
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_ZOOM_SLIDER, TBM_GETPOS, 0, 0), 250);
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_PROJECTION, CB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(checked(IDC_VIEW_CAMERA_PATH));
    EXPECT_FALSE(checked(IDC_VIEW_SELECTED_AREA));
    EXPECT_EQ(itemText(dialog, IDC_MAP_LIST), "Tiny");
    send(UM_STORE);  // nothing edited: nothing changes, not even the slider's finer zoom
    EXPECT_DOUBLE_EQ(copy.zoom, 0.505);
    EXPECT_DOUBLE_EQ(copy.originX, 0.125);
}

TEST_F(MainDialogTest, ListsAndRadiosStoreTheirChoice)
{
    open();
    selectEntry(IDC_PROJECTION, 1);
    EXPECT_EQ(viewCopies[0].projection, projectionMap);
    selectEntry(IDC_PROJECTION, 0);
    EXPECT_EQ(viewCopies[0].projection, projectionGlobe);
    // The place in this array is the viewMode value, so the order of the ids matters. The loop
    // ends on mode 0, and no mode follows itself, so every click after the first has to change the
    // record.
    const int radios[] = {IDC_VIEW_SELECTED_AREA, IDC_VIEW_FROM_SUN, IDC_VIEW_CAMERA_PATH, IDC_VIEW_RANDOM};
    for (int mode : {3, 1, 2, 0}) {
        click(radios[mode]);
        EXPECT_EQ(viewCopies[0].viewMode, mode);
    }
}

TEST_F(MainDialogTest, ZoomSliderAndEditFollowEachOther)
{
    open();
    struct Case {
        int32_t position;
        double zoom;
        const char* shown;
    };
    const Case cases[] = {{0, 0.01, "1"}, {250, 0.505, "50"}, {500, 1, "100"}, {625, 2, "200"}, {1000, 5, "500"}};
    HWND slider = GetDlgItem(dialog, IDC_ZOOM_SLIDER);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // TBM_SETPOS moves the thumb silently, so the WM_HSCROLL of a drag is sent after it, with
        // the position in the high word and the slider as the sender.
        SendMessageA(slider, TBM_SETPOS, TRUE, c.position);
        send(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, c.position), reinterpret_cast<LPARAM>(slider));
        EXPECT_NEAR(viewCopies[0].zoom, c.zoom, 1e-12);
        EXPECT_EQ(itemText(dialog, IDC_ZOOM_EDIT), c.shown);
        pumpFor(5);  // the UM_LOAD posted at the end of the drag
        EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), c.position);
    }
    // The way back is coarser, as the box holds whole percentages. "50" gives a zoom of 0.5 and so
    // a thumb at about 247, not the 250 that showed the same text above; the expected position is
    // therefore computed from the zoom and not taken from the table.
    for (const Case& c : cases) {
        type(IDC_ZOOM_EDIT, c.shown);
        EXPECT_NEAR(viewCopies[0].zoom, std::atoi(c.shown) / 100.0, 1e-12);
        EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), zoomToSlider(viewCopies[0].zoom));
    }
}

TEST_F(MainDialogTest, ViewpointTextGoesBothWays)
{
    // 40 degrees west and 12.5 degrees south as fractions of the map: x is 140 / 360, and y lies
    // 12.5 / 180 below the middle.
    viewCopies[0].viewpointX = (pi - 40 * pi / 180) / (2 * pi);
    viewCopies[0].viewpointY = 0.5 + 12.5 / 180;
    open();
    EXPECT_EQ(itemText(dialog, IDC_VIEWPOINT_TEXT), "12.50\xB0 S   40.00\xB0 W");
    struct Case {
        const char* typed;
        double latitude, longitude;
    };
    const Case cases[] = {{"100 N 200 E", 90, 180}, {"12.5 S 40 W", -12.5, -40}, {"48,85 N 2,35 E", 48.85, 2.35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(IDC_VIEWPOINT_TEXT, c.typed);
        const ViewSettings& copy = viewCopies[0];
        // Read before the UM_STORE below, so typing alone must have moved the viewpoint. The store
        // afterwards takes the same text again and must not shift it.
        EXPECT_NEAR(90 - copy.viewpointY * 180, c.latitude, 1e-9);
        EXPECT_NEAR(copy.viewpointX * 360 - 180, c.longitude, 1e-9);
        EXPECT_DOUBLE_EQ(viewpointSelector.x0, copy.viewpointX);  // the dot moves along
        send(UM_STORE);
        EXPECT_NEAR(copy.viewpointX * 360 - 180, c.longitude, 1e-9);
    }
}

TEST_F(MainDialogTest, AnglePairsReadTheirHemispheres)
{
    viewCopies[0].viewMode = viewFromSun;
    // The offsets are kept in radians with north and east positive. -0.5 is about -28.65 degrees,
    // shown as 29 with the second entry, south; 0.25 is about 14.32 degrees, shown as 14 with the
    // first, east. Storing 29 degrees as they stand would give -0.506, which the check after
    // UM_STORE rules out.
    viewCopies[0].sunViewLatitudeOffset = -0.5;
    viewCopies[0].sunViewLongitudeOffset = 0.25;
    open();
    EXPECT_EQ(itemText(dialog, IDC_SUN_LATITUDE), "29");
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_SUN_NORTH_SOUTH, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(itemText(dialog, IDC_SUN_LONGITUDE), "14");
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_SUN_EAST_WEST, CB_GETCURSEL, 0, 0), 0);
    send(UM_STORE);  // shown and not edited: the fractions of a degree stay
    EXPECT_DOUBLE_EQ(viewCopies[0].sunViewLatitudeOffset, -0.5);
    struct Case {
        const char* latitude;
        int south;
        const char* longitude;
        int west;
        double expectedLatitude, expectedLongitude;  // degrees
    };
    // The second list entry, 1, turns the sign: "30" west is -30. The size is limited first to 90
    // or 180, so "120" north is 90 and "200" west is -180. Zero has no sign to turn.
    const Case cases[] = {
        {"20", 0, "30", 1, 20, -30},   {"20", 1, "30", 0, -20, 30}, {"120", 0, "200", 1, 90, -180},
        {"95", 1, "181", 0, -90, 180}, {"0", 1, "0", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.latitude) + "/" + c.longitude);
        type(IDC_SUN_LATITUDE, c.latitude);
        selectEntry(IDC_SUN_NORTH_SOUTH, c.south);
        type(IDC_SUN_LONGITUDE, c.longitude);
        selectEntry(IDC_SUN_EAST_WEST, c.west);
        send(UM_STORE);
        EXPECT_NEAR(viewCopies[0].sunViewLatitudeOffset * 180 / pi, c.expectedLatitude, 1e-9);
        EXPECT_NEAR(viewCopies[0].sunViewLongitudeOffset * 180 / pi, c.expectedLongitude, 1e-9);
    }
}

TEST_F(MainDialogTest, EnablingFollowsTheViewModeAndTheCheckBoxes)
{
    open();
    struct Case {
        uint8_t mode;
        bool sunOffsets, define, keep;
    };
    // By mode: 0 is the selected area, 1 the view from the sun, 2 the camera path and 3 the random
    // position. Keeping the viewpoint on the screen can be chosen in all of them but the first.
    const Case cases[] = {
        {0, false, false, false}, {1, true, false, true}, {2, false, true, true}, {3, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        viewCopies[0].viewMode = c.mode;
        send(UM_LOAD);
        for (int id : {IDC_SUN_LATITUDE, IDC_SUN_NORTH_SOUTH, IDC_SUN_LONGITUDE, IDC_SUN_EAST_WEST})
            EXPECT_EQ(enabled(id), c.sunOffsets);
        EXPECT_EQ(enabled(IDC_DEFINE_CAMERA_PATH), c.define);
        EXPECT_EQ(enabled(IDC_KEEP_VIEWPOINT), c.keep);
    }
    const int pairs[][2] = {{IDC_DAY_VIEW, IDC_DAY_VIEW_ADVANCED},     {IDC_NIGHT_VIEW, IDC_NIGHT_VIEW_ADVANCED},
                            {IDC_CLOUDS, IDC_CLOUDS_ADVANCED},         {IDC_CITIES, IDC_CITIES_ADVANCED},
                            {IDC_BACKGROUND, IDC_BACKGROUND_ADVANCED}, {IDC_SMOOTHING, IDC_SMOOTHING_ADVANCED}};
    for (const auto& pair : pairs) {
        // The starting state differs from box to box, as SetUp turned background and smoothing
        // off. The test therefore reads it first and expects the button beside the box to follow
        // it, then to follow the click.
        bool was = checked(pair[0]);
        EXPECT_EQ(enabled(pair[1]), was);
        click(pair[0]);
        EXPECT_EQ(enabled(pair[1]), !was);
    }
    viewCopies[0].updateEnabled = 0;
    send(UM_LOAD);
    EXPECT_FALSE(enabled(IDC_UPDATE_MINUTES));
    click(IDC_UPDATE_ENABLED);
    EXPECT_TRUE(enabled(IDC_UPDATE_MINUTES));
}

TEST_F(MainDialogTest, TabsShowTheirOwnCopyAndKeepUnappliedEdits)
{
    // Set before the dialog is shown, so it belongs to the state that Cancel brings back at the
    // end; a value from screenSaverDefaults() could not be told from a reset to defaults.
    viewCopies[1].updateMinutes = 5;
    open();
    EXPECT_EQ(itemText(dialog, IDC_ACTIVE), "Active");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_ACTIVATE_MINUTES)));
    type(IDC_UPDATE_MINUTES, "33");
    switchTab(1);
    EXPECT_EQ(activeCopy, 1);
    // Read from the record after the switch: the number typed on the first tab must have been
    // stored before the controls were filled from the other copy.
    EXPECT_EQ(viewCopies[0].updateMinutes, 33);  // kept in its live copy
    EXPECT_EQ(itemText(dialog, IDC_ACTIVE), "Activate after");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_ACTIVATE_MINUTES)));
    EXPECT_EQ(itemText(dialog, IDC_UPDATE_MINUTES), "5");
    type(IDC_UPDATE_MINUTES, "44");
    command(IDCANCEL);  // both tabs go back
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_EQ(viewCopies[0].updateMinutes, wallpaperDefaults().updateMinutes);
    EXPECT_EQ(viewCopies[1].updateMinutes, 5);
    // SetUp does not set the tab itself, so the test leaves it on the wallpaper as it found it.
    activeCopy = 0;
}

// Which pictures each of OK, Apply and Cancel renders again after which edits.
TEST_F(MainDialogTest, OkApplyCancelRenderWhatChanged)
{
    struct Case {
        const char* what;
        int tab;
        // A plain function pointer, which lambdas without captures convert to. That is why the
        // fixture is passed in and not captured.
        void (*edit)(MainDialogTest& t);
        int commandId;
        std::vector<int32_t> renders;
    };
    auto zoomWallpaper = [](MainDialogTest& t) { t.bumpZoom(0); };
    auto zoomScreenSaver = [](MainDialogTest& t) { t.bumpZoom(1); };
    // The screen saver first, so that the edit ends on the tab the rows start from.
    auto zoomBoth = [](MainDialogTest& t) {
        t.bumpZoom(1);
        t.bumpZoom(0);
    };
    auto timeBias = [](MainDialogTest&) { preferences.timeBiasMinutes += 30; };
    auto tray = [](MainDialogTest&) { preferences.showAdditionalMapsInfo ^= 1; };
    auto nothing = [](MainDialogTest&) {};
    // OK asks in every case, with -1 when nothing needs painting. Apply renders its own tab even
    // without an edit, and both copies once a preference that changes pictures differs. Cancel
    // stays silent without a change; otherwise it renders what was edited, since the old settings
    // have to be seen again.
    const Case cases[] = {
        {"OK, nothing changed", 0, nothing, IDOK, {-1}},
        {"OK, wallpaper zoom", 0, zoomWallpaper, IDOK, {0}},
        {"OK, screen-saver zoom", 0, zoomScreenSaver, IDOK, {1}},
        {"OK, both zooms", 0, zoomBoth, IDOK, {2}},
        {"OK, the time bias", 0, timeBias, IDOK, {2}},
        {"OK, a preference that paints nothing", 0, tray, IDOK, {-1}},
        {"Apply, nothing changed, wallpaper tab", 0, nothing, IDC_APPLY, {0}},
        {"Apply, nothing changed, screen-saver tab", 1, nothing, IDC_APPLY, {1}},
        {"Apply, the time bias", 1, timeBias, IDC_APPLY, {2}},
        {"Cancel, nothing changed", 0, nothing, IDCANCEL, {}},
        {"Cancel, wallpaper zoom", 0, zoomWallpaper, IDCANCEL, {0}},
        {"Cancel, both zooms", 0, zoomBoth, IDCANCEL, {2}},
        {"Cancel, the time bias", 0, timeBias, IDCANCEL, {2}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set while the dialog is about to be shown anew, so that the show starts on the row's
        // tab. Hiding and showing also makes the edits kept by the row before part of the new
        // starting state; otherwise they would count as changes again.
        activeCopy = c.tab;
        ShowWindow(dialog, SW_HIDE);
        ShowWindow(dialog, SW_SHOWNORMAL);  // the snapshots of a new show
        pumpFor(5);
        switchTab(c.tab);
        // What Cancel has to bring back byte for byte. It is taken after the show and the tab
        // switch, because both may still write to the records, and before the edit.
        const ViewSettings shown[2] = {viewCopies[0], viewCopies[1]};
        c.edit(*this);
        // An edit may end on the other tab, as the screen-saver zoom does. Apply looks at the
        // current tab, so the row's own one is chosen again before the command.
        switchTab(c.tab);
        asked.renders.clear();
        command(c.commandId);
        EXPECT_EQ(asked.renders, c.renders);
        if (c.commandId == IDCANCEL) {
            EXPECT_EQ(std::memcmp(&viewCopies[0], &shown[0], sizeof shown[0]), 0);
            EXPECT_EQ(std::memcmp(&viewCopies[1], &shown[1], sizeof shown[1]), 0);
        }
        // The previews of this row finish first, so that none of them runs on into the next one.
        waitForPreviews();
    }
}

// On the first start the records do not know the working map's size yet;
// the map check that learns it is no change of the user's.
TEST_F(MainDialogTest, FirstShowWithTheMapSizeUnknownRendersNothingOnCancelOrOk)
{
    struct Case {
        int commandId;
        std::vector<int32_t> renders;  // OK asks for nothing (-1), Cancel does not ask
    };
    for (const Case& c : {Case{IDCANCEL, {}}, Case{IDOK, {-1}}}) {
        SCOPED_TRACE(c.commandId);
        // Zero stands for a size not known yet. It is written in both rounds, since the first show
        // fills in 600 x 300. On the first round there is no dialog to close and the handle is
        // still null.
        for (ViewSettings& copy : viewCopies)
            copy.mapWidth = copy.mapHeight = 0;
        asked.renders.clear();
        closeMainDialog(dialog);
        mainDialogHooks = recordingHooks();
        open();
        ASSERT_EQ(viewCopies[0].mapWidth, 600);  // the map check has run
        command(c.commandId);
        EXPECT_EQ(asked.renders, c.renders);
    }
}

TEST_F(MainDialogTest, CancelAfterApplyRendersTheOldSettingsAgain)
{
    open();
    // Apply must not become the state that Cancel returns to. The wallpaper was rendered at 220
    // percent by then, so going back to this zoom needs a second render.
    double zoomAtShow = viewCopies[0].zoom;
    type(IDC_ZOOM_EDIT, "220");
    command(IDC_APPLY);
    EXPECT_EQ(asked.renders, std::vector<int32_t>{0});
    EXPECT_TRUE(IsWindowVisible(dialog));
    asked.renders.clear();
    command(IDCANCEL);
    EXPECT_EQ(asked.renders, std::vector<int32_t>{0});
    EXPECT_DOUBLE_EQ(viewCopies[0].zoom, zoomAtShow);
    EXPECT_EQ(itemText(dialog, IDC_ZOOM_EDIT), std::to_string(zoomPercent(zoomAtShow)));
}

TEST_F(MainDialogTest, ActiveFlagsInstallOrRemoveOnOkAndApply)
{
    asked.wallpaperOurs = true;  // the show reads what is installed
    open();
    EXPECT_TRUE(checked(IDC_ACTIVE));
    // The box was on, so this click asks for a removal, recorded as 0. On the other tab the hook
    // reported nothing installed, so the same click there asks for an installation, recorded as 1.
    click(IDC_ACTIVE);
    command(IDC_APPLY);
    EXPECT_EQ(asked.wallpaperInstalls, std::vector<int32_t>{0});
    command(IDC_APPLY);  // applied already: no second removal
    EXPECT_EQ(asked.wallpaperInstalls, std::vector<int32_t>{0});
    switchTab(1);
    click(IDC_ACTIVE);
    command(IDOK);
    EXPECT_EQ(asked.screenSaverInstalls, std::vector<int32_t>{1});
    EXPECT_EQ(asked.wallpaperInstalls, std::vector<int32_t>{0});
    activeCopy = 0;
}

TEST_F(MainDialogTest, CloseBoxAndEscapeActAsCancel)
{
    open();
    type(IDC_UPDATE_MINUTES, "99");
    click(IDC_CLOUDS);  // stored into the live copy
    send(WM_CLOSE);
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_EQ(viewCopies[0].updateMinutes, wallpaperDefaults().updateMinutes);
    // Closing only hides the window: the same handle is shown again for the second way out.
    ShowWindow(dialog, SW_SHOWNORMAL);
    pumpFor(5);
    type(IDC_UPDATE_MINUTES, "98");
    click(IDC_CLOUDS);
    // IsDialogMessageA is what a message loop calls for a dialog; it turns the Escape key into the
    // IDCANCEL command. Sending WM_KEYDOWN straight to the edit box would skip that step.
    MSG escape = {};
    escape.hwnd = GetDlgItem(dialog, IDC_UPDATE_MINUTES);
    escape.message = WM_KEYDOWN;
    escape.wParam = VK_ESCAPE;
    escape.lParam = 0x00010001;
    IsDialogMessageA(dialog, &escape);
    pumpFor(5);
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_EQ(viewCopies[0].updateMinutes, wallpaperDefaults().updateMinutes);
}

int screenSaverStarts = 0;
// A WH_CALLWNDPROC hook is called before a sent message reaches its window, with the message
// described by the CWPSTRUCT in lParam. It sees sent messages and not posted ones.
LRESULT CALLBACK countScreenSaverStarts(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The system uses the low four bits of a WM_SYSCOMMAND's wParam for itself, so they are masked
    // off before the comparison.
    if (code == HC_ACTION && sent->message == WM_SYSCOMMAND && (sent->wParam & 0xFFF0) == SC_SCREENSAVE)
        screenSaverStarts++;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The tray menu's "Update Wallpaper" renders the wallpaper anew, a running
// render restarted; its "Screen Saver" starts the screen saver only while
// ours is the system's.
TEST_F(MainDialogTest, TrayCommandsRenderTheWallpaperAndStartTheScreenSaver)
{
    open();
    command(IDM_UPDATE_WALLPAPER);
    EXPECT_EQ(asked.renders, std::vector<int32_t>{0});
    // Bound to this thread, so messages in other programs are not counted, and no module handle is
    // needed for a procedure in the same process.
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, countScreenSaverStarts, nullptr, GetCurrentThreadId());
    // The flag is also the expected count: no start while it is 0 and exactly one while it is 1.
    for (uint8_t active : {0, 1}) {
        SCOPED_TRACE(int(active));
        viewCopies[screenSaverCopy].active = active;
        screenSaverStarts = 0;
        command(IDM_SCREEN_SAVER);
        EXPECT_EQ(screenSaverStarts, active);
    }
    UnhookWindowsHookEx(hook);
}

// The group box with this caption, or none.
HWND groupBox(HWND dialog, const char* caption)
{
    // Walks the direct children of the dialog. The kind of a button is a number in the low style
    // bits and not a flag, so the masked value is compared as a whole; the caption must match
    // exactly.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char text[64] = "";
        GetWindowTextA(child, text, sizeof text);
        if ((GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX && std::strcmp(text, caption) == 0)
            return child;
    }
    return nullptr;
}

bool inside(HWND outer, HWND inner)
{
    // Both rectangles are in screen coordinates, so they compare directly. Edges that coincide
    // still count as inside.
    RECT a, b;
    GetWindowRect(outer, &a);
    GetWindowRect(inner, &b);
    return b.left >= a.left && b.top >= a.top && b.right <= a.right && b.bottom <= a.bottom;
}

// The sentence of the help page that names the caption in bold.
std::string sentenceAbout(const std::string& page, const std::string& caption)
{
    // The result starts at the bold tag and ends before the next full stop followed by a space, or
    // at the end of the page if there is none. A caption that the page does not name in bold gives
    // an empty text, in which no phrase is found.
    size_t start = page.find("<b>" + caption + "</b>");
    if (start == std::string::npos)
        return "";
    size_t end = page.find(". ", start);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST_F(MainDialogTest, GroupsCarryTheirCaptionsAndTheHelpSaysWhatTheirPreviewsShow)
{
    open();
    struct Group {
        const char* caption;
        int control;
        const char* helpSays;  // what the help page tells of the group's preview
    };
    const Group groups[] = {
        {"Screen Area", IDC_SCREEN_AREA, "picture of the screen"},
        {"Map Area", IDC_VIEWPOINT_AREA, "whole map"},
        {"View Options", IDC_DAY_VIEW, nullptr},
    };
    std::string page;
    for (uint8_t byte : readBytes(std::string(HELP_SOURCE_FOLDER) + "/MainDialog.htm"))
        page += static_cast<char>(byte);
    ASSERT_FALSE(page.empty());
    for (const Group& group : groups) {
        SCOPED_TRACE(group.caption);
        HWND box = groupBox(dialog, group.caption);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(inside(box, GetDlgItem(dialog, group.control)));
        if (group.helpSays) {
            EXPECT_NE(sentenceAbout(page, group.caption).find(group.helpSays), std::string::npos)
                << sentenceAbout(page, group.caption);
        }
    }
}

TEST_F(MainDialogTest, HelpButtonAndF1OpenTheHelp)
{
    open();
    command(IDC_HELP_BUTTON);
    // Pressing F1 reaches a dialog as WM_HELP with this structure. Both ways lead to the same
    // hook, hence a count of 2.
    HELPINFO info = {};
    info.cbSize = sizeof info;
    send(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(asked.helpOpened, 2);
}

TEST_F(MainDialogTest, AboutBoxShowsTheVersion)
{
    open();
    std::string text;
    // The box is modal, so the command below does not return while it is open, and another thread
    // has to read and close it. That thread looks every 5 ms, up to 1000 times. The text is read
    // only after join(), so the two threads do not touch it at once.
    std::thread closer([&] {
        for (int i = 0; i < 1000; i++) {
            // Shown only once WM_INITDIALOG has filled it.
            HWND box = FindWindowA("#32770", "About Lumaterra");
            if (box && IsWindowVisible(box)) {
                char buffer[64] = "";
                GetDlgItemTextA(box, IDC_ABOUT_VERSION, buffer, sizeof buffer);
                text = buffer;
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(5);
        }
    });
    command(IDC_ABOUT);
    closer.join();
    EXPECT_EQ(text, "Lumaterra V1.0.0");
}

TEST_F(MainDialogTest, MissingWorkingMapIsToldOnceAndItsEntryGoes)
{
    ASSERT_TRUE(writeWholeFile(programFile("Gone.map").c_str(), landmarkMap(60, 30)));
    open();
    HWND list = GetDlgItem(dialog, IDC_MAP_LIST);
    LRESULT gone = SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Gone"));
    ASSERT_NE(gone, CB_ERR);
    // Deleted after the list was filled, so the entry is still there to be chosen while its file
    // is gone.
    ASSERT_TRUE(deleteFile(programFile("Gone.map").c_str()));
    // Made before the choice that brings up the message box, so that it is already watching.
    MessageBoxWatcher watcher;
    selectEntry(IDC_MAP_LIST, static_cast<int>(gone));
    // Another load and two tab switches give the dialog three more occasions to complain about the
    // same map; one message in all is expected, because the name in the record has been emptied.
    send(UM_LOAD);
    switchTab(1);
    switchTab(0);
    pumpFor(300);
    ASSERT_EQ(watcher.texts().size(), 1u);
    EXPECT_NE(watcher.texts()[0].find("Could not open the map file!\nError code: 38"), std::string::npos);
    EXPECT_EQ(viewCopies[0].mapName[0], 0);
    EXPECT_EQ(SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Gone")),
              CB_ERR);
    EXPECT_EQ(itemText(dialog, IDC_MAP_LIST), "");
    selectEntry(IDC_MAP_LIST, 0);  // a working map again
    EXPECT_STREQ(viewCopies[0].mapName, "Tiny");
}

TEST_F(MainDialogTest, DraggingTheScreenAreaMovesIt)
{
    // Left and top at a quarter, right and bottom at three quarters, so the middle of the control
    // lies within the area and the button goes down on it.
    viewCopies[0].screenArea[0] = viewCopies[0].screenArea[1] = 0.25;
    viewCopies[0].screenArea[2] = viewCopies[0].screenArea[3] = 0.75;
    open();
    HWND area = screenAreaSelector.window;
    int32_t w = screenAreaSelector.width, h = screenAreaSelector.height;
    ASSERT_GT(w, 100);
    ASSERT_NEAR(static_cast<double>(w) / h, 2.0, 0.02);  // the screen's shape
    POINT centre = {w / 2, h / 2};
    SendMessageA(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    // A tenth of the width and a fifth of the height: 0.25 becomes 0.35 and 0.45, 0.75 becomes
    // 0.85 and 0.95. The area stays within the screen, so no limit comes into play, and 1.5 pixels
    // allow for the whole-number division.
    SendMessageA(area, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(centre.x + w / 10, centre.y + h / 5));
    SendMessageA(area, WM_LBUTTONUP, 0, MAKELPARAM(centre.x + w / 10, centre.y + h / 5));
    const double* a = viewCopies[0].screenArea;
    EXPECT_NEAR(a[0], 0.35, 1.5 / w);
    EXPECT_NEAR(a[2], 0.85, 1.5 / w);
    EXPECT_NEAR(a[1], 0.45, 1.5 / h);
    EXPECT_NEAR(a[3], 0.95, 1.5 / h);
    // Ctrl-dragging the origin shows it in percent while it moves.
    SendMessageA(area, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(centre.x, centre.y + h / 5));
    SendMessageA(area, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(w / 4, h / 4));
    // Compared before the button is released: the box follows the drag, in whole percentages cut
    // off towards zero. The record is compared after the release and holds the unrounded origin.
    EXPECT_EQ(itemText(dialog, IDC_ORIGIN_X), std::to_string(fractionPercent(screenAreaSelector.originX)));
    SendMessageA(area, WM_LBUTTONUP, 0, MAKELPARAM(w / 4, h / 4));
    EXPECT_DOUBLE_EQ(viewCopies[0].originX, screenAreaSelector.originX);
}

TEST_F(MainDialogTest, ClickOnTheMapMovesTheViewpointAndSelectsTheMapArea)
{
    // Another mode than the one expected, so that the change to the selected area is seen to come
    // from the click.
    viewCopies[0].viewMode = viewRandomPosition;
    open();
    HWND map = viewpointSelector.window;
    int32_t w = viewpointSelector.width, h = viewpointSelector.height;
    ASSERT_GT(w, 100);
    // Pressed and released on the same spot, without a move in between. The position as a fraction
    // of the control is the new viewpoint, to within one pixel.
    SendMessageA(map, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(w / 4, h / 3));
    SendMessageA(map, WM_LBUTTONUP, 0, MAKELPARAM(w / 4, h / 3));
    EXPECT_NEAR(viewCopies[0].viewpointX, 0.25, 1.0 / w);
    EXPECT_NEAR(viewCopies[0].viewpointY, 1.0 / 3, 1.0 / h);
    EXPECT_EQ(viewCopies[0].viewMode, viewSelectedArea);
    EXPECT_TRUE(checked(IDC_VIEW_SELECTED_AREA));
    char expected[32];
    formatViewpointText(viewCopies[0].viewpointX, viewCopies[0].viewpointY, expected, sizeof expected);
    EXPECT_EQ(itemText(dialog, IDC_VIEWPOINT_TEXT), expected);
}

// The mean difference of two pictures' channels, the first scaled down to
// the second's size by averaging.
double meanDifference(const KitImage& big, const KitImage& small)
{
    double total = 0;
    for (int32_t y = 0; y < small.height; y++)
        for (int32_t x = 0; x < small.width; x++) {
            // The block of the big picture that one small pixel covers, with the far edge left
            // out. From 800 to 200 pixels, x = 1 covers 4 to 7.
            int32_t x0 = x * big.width / small.width, x1 = (x + 1) * big.width / small.width;
            int32_t y0 = y * big.height / small.height, y1 = (y + 1) * big.height / small.height;
            double sum[3] = {};
            int n = 0;
            // At least one row and one column are taken, even where the first picture is the
            // smaller one and the block would be empty; n is therefore never 0 in the division
            // below.
            for (int32_t by = y0; by < std::max(y1, y0 + 1); by++)
                for (int32_t bx = x0; bx < std::max(x1, x0 + 1); bx++, n++) {
                    int32_t c = kitPixelColor(big, bx, by);
                    for (int k = 0; k < 3; k++)
                        sum[k] += (c >> (8 * k)) & 255;
                }
            int32_t s = kitPixelColor(small, x, y);
            for (int k = 0; k < 3; k++)
                total += std::fabs(sum[k] / n - ((s >> (8 * k)) & 255));
        }
    // The mean over three channels and all pixels, from 0 for equal pictures to 255.
    return total / (3.0 * small.width * small.height);
}

TEST_F(MainDialogTest, MapPreviewIsRenderedAtTheSelectorsSizeAndShown)
{
    open();
    KitImage picture;
    // Read from the file the preview was rendered into, and so compared with what the control
    // itself holds. This copy belongs to the test, which releases it.
    ASSERT_EQ(loadImageFile(dataFile("LMMapPrv.bmp").c_str(), picture), 0);
    EXPECT_EQ(picture.width, viewpointSelector.width);
    EXPECT_EQ(picture.height, viewpointSelector.height);
    EXPECT_NEAR(static_cast<double>(picture.width) / picture.height, 2.0, 0.02);
    EXPECT_EQ(viewpointSelector.image.width, picture.width);  // the control holds it
    kitReleaseImage(picture);
    EXPECT_EQ(mapPreview.result, 0);
}

TEST_F(MainDialogTest, ScreenPreviewShowsThePartOfTheEarthTheWallpaperShows)
{
    struct Case {
        const char* what;
        double zoom;
        uint8_t projection;
        double viewpointX, viewpointY;
    };
    const Case cases[] = {
        {"map at 200 %", 2.0, projectionMap, 0.6, 0.4},
        {"map at 350 %", 3.5, projectionMap, 0.3, 0.55},
        {"globe at 400 %", 4.0, projectionGlobe, 0.45, 0.5},  // larger than the screen
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewSettings& copy = viewCopies[0];
        copy.projection = c.projection;
        copy.viewMode = viewSelectedArea;
        copy.viewpointX = c.viewpointX;
        copy.viewpointY = c.viewpointY;
        copy.dayViewEnabled = copy.nightViewEnabled = 0;
        copy.zoom = c.zoom;
        send(UM_LOAD);
        ASSERT_TRUE(waitForPreviews());
        ASSERT_EQ(screenPreview.result, 0);
        // A copy, as preparing fills in values of its own. From it the wallpaper is rendered at
        // the full 800 x 400, as the picture the preview has to resemble.
        ViewSettings full = copy;
        ASSERT_EQ(prepareImageRender(full, screenWidth, screenHeight, preferences, utcNowSeconds()), 0);
        ASSERT_EQ(renderView(dataFile("full.bmp").c_str(), full, nullptr), 0);
        // The counter-example: the small map at the preview's size. A zoom that is not adapted to
        // the smaller map and output shows another part of the Earth.
        ViewSettings unscaled = full;  // the zoom taken over as it stands: a different part
        unscaled.mapWidth = 300;
        unscaled.mapHeight = 150;
        unscaled.outputWidth = screenAreaSelector.width;
        unscaled.outputHeight = screenAreaSelector.height;
        unscaled.zoom = c.zoom;
        prepareView(unscaled);
        ASSERT_EQ(renderView(dataFile("unscaled.bmp").c_str(), unscaled, nullptr), 0);

        KitImage big, preview, wrong;
        ASSERT_EQ(loadImageFile(dataFile("full.bmp").c_str(), big), 0);
        ASSERT_EQ(loadImageFile(dataFile("LMScrPrv.bmp").c_str(), preview), 0);
        ASSERT_EQ(loadImageFile(dataFile("unscaled.bmp").c_str(), wrong), 0);
        EXPECT_EQ(preview.width, screenAreaSelector.width);
        EXPECT_EQ(preview.height, screenAreaSelector.height);
        double same = meanDifference(big, preview);
        double other = meanDifference(big, wrong);
        EXPECT_LT(same, 12.0);
        // Without this bound the test could pass on pictures that look alike wherever they point.
        // The landmark map colours each place differently, so a wrong part must lie at least three
        // times as far from the full picture as the preview does.
        EXPECT_GT(other, 3 * same);
        kitReleaseImage(big);
        kitReleaseImage(preview);
        kitReleaseImage(wrong);
    }
}

}  // namespace

namespace {

// The report a long-running program gives of itself sees each kind of
// object that it is made of.
TEST(UsageReport, SeesEachNewHandleObjectAndAllocation)
{
    // The readings before anything is created. The event adds a handle, the brush a GDI object,
    // the menu a USER object and the block private memory; all four must still exist when the
    // second readings are taken.
    LRESULT handles = reportUsage(usageHandles), gdi = reportUsage(usageGdiObjects);
    LRESULT user = reportUsage(usageUserObjects), bytes = reportUsage(usagePrivateBytes);
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HMENU menu = CreatePopupMenu();
    std::vector<char> block(16 << 20, 1);
    EXPECT_GT(reportUsage(usageHandles), handles);
    EXPECT_GT(reportUsage(usageGdiObjects), gdi);
    EXPECT_GT(reportUsage(usageUserObjects), user);
    // The block is 16 MiB, filled so that it is really in use. Half of that is asked for, which
    // leaves room for memory given back elsewhere in the meantime.
    EXPECT_GT(reportUsage(usagePrivateBytes), bytes + (8 << 20));
    std::printf("handles %ld, GDI %ld, USER %ld, private bytes %ld\n", static_cast<long>(handles),
                static_cast<long>(gdi), static_cast<long>(user), static_cast<long>(bytes));
    DestroyMenu(menu);
    DeleteObject(brush);
    CloseHandle(event);
}

}  // namespace
