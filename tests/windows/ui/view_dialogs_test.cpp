// Tests of the view option dialogs (Day view, Night view, Clouds, Background,
// Smoothing) as real modal dialogs under Wine: a thread timer finds each
// dialog by class and title once it is open, drives it with messages and
// ends it with OK or Cancel; the record, the preview requests and the help
// topics are checked afterwards.
#include "tests/windows/ui/dialog_script.h"
#include "tests/windows/ui/ui_test_support.h"

#include <colordlg.h>
#include <commctrl.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "windows/resources/view_dialog_ids.h"
#include "windows/ui/ui_classes.h"
#include "windows/ui/view_dialogs.h"

namespace {

ViewSettings record;
int previewCount = 0;
std::vector<std::string> helpTopics;

int32_t countPreview()
{
    ++previewCount;
    return 0;
}

void rememberHelp(const char* topic)
{
    helpTopics.push_back(topic);
}

using ShowDialog = int32_t (*)(HWND, const ViewDialogHooks&);
struct DialogUnderTest {
    const char* name;
    ShowDialog show;
    const char* title;
    bool livePreview;
    bool hasDefaults;
};
const DialogUnderTest dayView = {"DayView", showDayViewDialog, "Day view", true, true};
const DialogUnderTest nightView = {"NightView", showNightViewDialog, "Night view", true, true};
const DialogUnderTest clouds = {"Clouds", showCloudsDialog, "Clouds", true, false};
const DialogUnderTest background = {"Background", showBackgroundDialog, "Background", true, false};
const DialogUnderTest smoothing = {"Smoothing", showSmoothingDialog, "Smoothing", false, false};

// What the test does with the modal dialog once it is open.
OpenDialogScript script;
OpenDialogScript innerScript;  // for a dialog that the view dialog opens (colour picker, file chooser)

void CALLBACK runOuterScript(HWND, UINT, UINT_PTR timer, DWORD)
{
    runOpenDialogScript(script, timer);
}

void CALLBACK runInnerScript(HWND, UINT, UINT_PTR timer, DWORD)
{
    runOpenDialogScript(innerScript, timer);
}

std::string itemText(HWND dialog, int id)
{
    char text[400] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

int sliderPosition(HWND dialog, int id)
{
    return static_cast<int>(SendDlgItemMessageA(dialog, id, TBM_GETPOS, 0, 0));
}

bool enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != 0;
}

// A key pressed on the slider itself, which moves it and tells the dialog.
void pressKey(HWND dialog, int sliderId, int key)
{
    HWND slider = GetDlgItem(dialog, sliderId);
    SetFocus(slider);
    SendMessageA(slider, WM_KEYDOWN, key, 0);
    SendMessageA(slider, WM_KEYUP, key, 0);
    pumpMessages();
}

// Text typed into an edit box: it has the focus while its text changes.
void type(HWND dialog, int editId, const char* text)
{
    SetFocus(GetDlgItem(dialog, editId));
    SetDlgItemTextA(dialog, editId, text);
    pumpMessages();
}

void click(HWND dialog, int id)
{
    SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0);
    pumpMessages();
}

void command(HWND dialog, int id)
{
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    pumpMessages();
}

void previewTick(HWND dialog)
{
    SendMessageA(dialog, WM_TIMER, previewTimerId, 0);
}

// Opens a dialog that the view dialog shows over itself (it blocks until
// the inner script has closed it).
void openInner(HWND dialog, int buttonId, const char* title, std::function<void(HWND)> steps)
{
    innerScript = OpenDialogScript{};
    innerScript.title = title;
    innerScript.steps = std::move(steps);
    UINT_PTR timer = SetTimer(nullptr, 0, 20, runInnerScript);
    command(dialog, buttonId);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(innerScript.ran) << title << " did not open";
}

// The bytes in which two records differ.
std::vector<size_t> differingBytes(const ViewSettings& a, const ViewSettings& b)
{
    std::vector<size_t> offsets;
    const uint8_t* x = reinterpret_cast<const uint8_t*>(&a);
    const uint8_t* y = reinterpret_cast<const uint8_t*>(&b);
    for (size_t i = 0; i < sizeof(ViewSettings); ++i)
        if (x[i] != y[i])
            offsets.push_back(i);
    return offsets;
}

class ViewDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        static HFONT bold = CreateFontA(-11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Shell Dlg");
        registerUiClasses(bold);
    }
    void SetUp() override
    {
        record = wallpaperDefaults();
        previewCount = 0;
        helpTopics.clear();
    }
    // The tests tick the preview timer themselves, except where said.
    UINT previewPeriod = 600000;
    HWND keepVisible = nullptr;
    // Runs the dialog over the record with the steps; its result.
    INT_PTR run(const DialogUnderTest& dialog, std::function<void(HWND)> steps)
    {
        ViewDialogHooks hooks;
        hooks.record = &record;
        hooks.defaults = &wallpaperDefaults();
        hooks.renderPreview = countPreview;
        hooks.openHelp = rememberHelp;
        hooks.previewPeriod = previewPeriod;
        hooks.keepVisible = keepVisible;
        script = OpenDialogScript{};
        script.title = dialog.title;
        script.steps = std::move(steps);
        UINT_PTR timer = SetTimer(nullptr, 0, 10, runOuterScript);
        INT_PTR result = dialog.show(nullptr, hooks);
        KillTimer(nullptr, timer);
        EXPECT_TRUE(script.ran) << dialog.title << " did not open";
        pumpMessages();
        return result;
    }
};

// --- Bound values: every slider, edit box and field of every dialog ---

struct BoundCase {
    const char* name;
    const DialogUnderTest* dialog;
    int sliderId;
    int editId;
    size_t offset;  // of the field
    bool isSigned;
    int minimum;
    int maximum;
};
// clang-format off
#define CASE(name, dialog, slider, edit, field, minimum, maximum)                                                \
    BoundCase{name, &dialog, slider, edit, offsetof(ViewSettings, field),                                      \
              std::is_signed_v<decltype(ViewSettings::field)>, minimum, maximum}
// clang-format on

const BoundCase boundCases[] = {
    CASE("DayUrbanVisibility", dayView, 1095, 1068, urbanVisibility, 0, 100),
    CASE("DayUrbanDensity", dayView, 1094, 1063, urbanDensity, 0, 100),
    CASE("DayBrightness", dayView, 1087, 1051, dayBrightness, -100, 100),
    CASE("DayContrast", dayView, 1089, 1055, dayContrast, -100, 100),
    CASE("DayColor", dayView, 1093, 1062, dayColor, -100, 100),
    CASE("DayReflectionBrightness", dayView, 1102, 1071, sunReflectionBrightness, 0, 100),
    CASE("DayReflectionSize", dayView, 1103, 1066, sunReflectionSize, 0, 100),
    CASE("DayAtmosphereThickness", dayView, 1096, 1069, atmosphereThickness, 0, 100),
    CASE("DayAtmosphereRefraction", dayView, 1097, 1064, atmosphereRefraction, 0, 100),
    CASE("DayAtmosphereOuterDensity", dayView, 1099, 1070, atmosphereOuterDensity, 0, 100),
    CASE("DayAtmosphereInnerDensity", dayView, 1101, 1065, atmosphereInnerDensity, 0, 100),
    CASE("NightLightsBrightness", nightView, 1091, 1059, nightLightsBrightness, 0, 100),
    CASE("NightLightsDensity", nightView, 1090, 1056, nightLightsDensity, 0, 100),
    CASE("NightBrightness", nightView, 1087, 1051, nightBrightness, -100, 100),
    CASE("NightContrast", nightView, 1089, 1055, nightContrast, -100, 100),
    CASE("NightColor", nightView, 1093, 1062, nightColor, -100, 100),
    CASE("NightShadowDarkness", nightView, 1140, 1141, earthShadowDarkness, 0, 100),
    CASE("NightShadowSize", nightView, 1104, 1067, earthShadowSize, 0, 100),
    CASE("NightColorizationIntensity", nightView, 1088, 1054, colorizationIntensity, 0, 100),
    CASE("CloudOpacity", clouds, 1092, 1061, cloudOpacity, 0, 100),
    CASE("CloudDensity", clouds, 1090, 1056, cloudDensity, -100, 100),
    CASE("StarsBrightness", background, 1087, 1051, starsBrightness, 0, 100),
    CASE("StarsDensity", background, 1090, 1056, starsDensity, 0, 100),
    CASE("Smoothness", smoothing, 1086, 1050, antiAliasingSmoothness, 1, 100),
};
#undef CASE

int fieldValue(const ViewSettings& r, const BoundCase& c)
{
    uint8_t byte = reinterpret_cast<const uint8_t*>(&r)[c.offset];
    return c.isSigned ? static_cast<int8_t>(byte) : byte;
}

class BoundValueTest : public ViewDialogTest, public ::testing::WithParamInterface<BoundCase> {};

// The far ends of the slider, numbers beyond the limits, an empty box and
// a text that is no number, then a plain number kept by OK; no other byte of
// the record changes.
TEST_P(BoundValueTest, SliderAndEditBoxFollowEachOtherWithinTheLimits)
{
    const BoundCase& c = GetParam();
    record.starsEnabled = 1;  // the star and smoothness controls are enabled only then
    record.antiAliasingEnabled = 1;
    const ViewSettings before = record;
    int offset = c.minimum < 0 ? 100 : 0;
    int fallback = c.minimum > 0 ? c.minimum : 0;
    INT_PTR result = run(*c.dialog, [&](HWND dialog) {
        pressKey(dialog, c.sliderId, VK_END);
        EXPECT_EQ(fieldValue(record, c), c.maximum);
        EXPECT_EQ(itemText(dialog, c.editId), std::to_string(c.maximum));
        pressKey(dialog, c.sliderId, VK_HOME);
        EXPECT_EQ(fieldValue(record, c), c.minimum);
        EXPECT_EQ(itemText(dialog, c.editId), std::to_string(c.minimum));

        struct Typed {
            const char* text;
            int field;
        };
        for (Typed typed : {Typed{"250", c.maximum}, Typed{"-250", c.minimum}, Typed{"", fallback},
                            Typed{"12a", fallback}, Typed{"37", 37}}) {
            type(dialog, c.editId, typed.text);
            EXPECT_EQ(fieldValue(record, c), typed.field) << "typed \"" << typed.text << "\"";
            EXPECT_EQ(sliderPosition(dialog, c.sliderId), typed.field + offset) << "typed \"" << typed.text << "\"";
            EXPECT_EQ(itemText(dialog, c.editId), typed.text) << "the box keeps the text as typed";
        }
        command(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(fieldValue(record, c), 37);
    std::vector<size_t> changed = differingBytes(before, record);
    EXPECT_EQ(changed, std::vector<size_t>{c.offset});
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, BoundValueTest, ::testing::ValuesIn(boundCases),
                         [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

// --- Cancel, Help and the preview of every dialog ---

class EveryViewDialogTest : public ViewDialogTest, public ::testing::WithParamInterface<const DialogUnderTest*> {};

// Changes of several kinds, then Cancel with a change not yet previewed:
// the record is exactly as before, and no preview follows the Cancel.
TEST_P(EveryViewDialogTest, CancelPutsTheRecordBackAndRendersNothingMore)
{
    const DialogUnderTest& tested = *GetParam();
    previewPeriod = 50;
    record.starsEnabled = 1;
    record.antiAliasingEnabled = 1;
    const ViewSettings before = record;
    int previewsAtCancel = -1;
    INT_PTR result = run(tested, [&](HWND dialog) {
        command(dialog, IDC_VIEW_HELP);
        for (int slider : {1087, 1090, 1086, 1092, 1095})  // whichever of these the dialog has
            if (GetDlgItem(dialog, slider))
                pressKey(dialog, slider, VK_END);
        if (tested.hasDefaults)
            command(dialog, IDC_VIEW_DEFAULTS);
        for (int slider : {1087, 1090, 1086, 1092, 1095})
            if (GetDlgItem(dialog, slider))
                pressKey(dialog, slider, VK_HOME);
        EXPECT_NE(differingBytes(before, record), std::vector<size_t>{});
        SendMessageA(dialog, UM_STORE, 0, 0);  // a change that the timer has not seen yet
        previewsAtCancel = previewCount;
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(differingBytes(before, record), std::vector<size_t>{});
    EXPECT_EQ(helpTopics, std::vector<std::string>{"ViewOptions.htm"});
    DWORD end = GetTickCount() + 300;  // the timer would be due by now, had it not ended with the dialog
    while (GetTickCount() < end) {
        pumpMessages();
        Sleep(20);
    }
    EXPECT_EQ(previewCount, previewsAtCancel);
}

// A change asks for one preview at the next tick, a tick without a change
// for none; the dialog without live preview never asks.
TEST_P(EveryViewDialogTest, APreviewFollowsEachChangeAtTheNextTick)
{
    const DialogUnderTest& tested = *GetParam();
    record.starsEnabled = 1;
    record.antiAliasingEnabled = 1;
    int expected = tested.livePreview ? 1 : 0;
    run(tested, [&](HWND dialog) {
        previewTick(dialog);
        SendMessageA(dialog, UM_LOAD, 0, 0);
        previewTick(dialog);
        EXPECT_EQ(previewCount, 0) << "nothing changed yet";
        int slider = GetDlgItem(dialog, 1090) ? 1090 : GetDlgItem(dialog, 1086) ? 1086 : 1087;
        pressKey(dialog, slider, VK_END);
        EXPECT_EQ(previewCount, 0) << "the preview waits for the timer";
        previewTick(dialog);
        EXPECT_EQ(previewCount, expected);
        previewTick(dialog);
        EXPECT_EQ(previewCount, expected);
        command(dialog, IDOK);
    });
}

// Without a record to edit nothing opens, and the result says so as every
// dialog of the program does: 0, neither OK nor Cancel.
TEST_P(EveryViewDialogTest, WithoutARecordNothingOpensAndTheResultIsZero)
{
    ViewDialogHooks hooks;
    hooks.defaults = &wallpaperDefaults();
    EXPECT_EQ(GetParam()->show(nullptr, hooks), 0);
    hooks.record = &record;
    hooks.defaults = nullptr;
    EXPECT_EQ(GetParam()->show(nullptr, hooks), 0);
}

INSTANTIATE_TEST_SUITE_P(All, EveryViewDialogTest,
                         ::testing::Values(&dayView, &nightView, &clouds, &background, &smoothing),
                         [](const ::testing::TestParamInfo<const DialogUnderTest*>& info) {
                             return std::string(info.param->name);
                         });

// Typing 55 as the clouds' opacity moves the slider at once, and the
// dialog's own timer renders the preview again soon after.
TEST_F(ViewDialogTest, TypedCloudOpacityMovesTheSliderAndTheTimerRendersThePreview)
{
    previewPeriod = previewTimerPeriod;
    run(clouds, [&](HWND dialog) {
        type(dialog, IDC_CLOUD_OPACITY_EDIT, "55");
        EXPECT_EQ(sliderPosition(dialog, IDC_CLOUD_OPACITY_SLIDER), 55);
        EXPECT_EQ(record.cloudOpacity, 55);
        DWORD end = GetTickCount() + 5000;  // a bound, not a measurement: the period is 500 ms
        while (previewCount == 0 && GetTickCount() < end) {
            pumpMessages();
            Sleep(10);
        }
        EXPECT_EQ(previewCount, 1);
        command(dialog, IDOK);
    });
    EXPECT_EQ(record.cloudOpacity, 55);
}

// The dialog opens beside the window it should keep visible (the screen
// preview) where the screen has room, and wholly on the screen otherwise.
TEST_F(ViewDialogTest, DialogOpensClearOfTheWindowToKeepVisible)
{
    struct Case {
        const char* what;
        RECT keep;
        bool clear;
    };
    for (Case c : {Case{"room on the left", {700, 300, 1000, 600}, true},
                   Case{"room on the right only", {100, 300, 400, 600}, true},
                   Case{"room above only", {0, 500, 1280, 900}, true}, Case{"no room", {0, 0, 1280, 1024}, false}}) {
        keepVisible =
            CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, c.keep.left, c.keep.top, c.keep.right - c.keep.left,
                            c.keep.bottom - c.keep.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(keepVisible, nullptr);
        RECT box = {}, keep = {};
        run(dayView, [&](HWND dialog) {
            GetWindowRect(dialog, &box);
            GetWindowRect(keepVisible, &keep);
            command(dialog, IDCANCEL);
        });
        RECT overlap;
        EXPECT_EQ(IntersectRect(&overlap, &box, &keep) == 0, c.clear) << c.what;
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= 1280 && box.bottom <= 1024) << c.what;
        DestroyWindow(keepVisible);
        keepVisible = nullptr;
    }
}

// --- Day view ---

// The atmosphere is drawn unless both thickness and refraction are 0.
TEST_F(ViewDialogTest, DayViewAtmosphereIsOffOnlyWithoutThicknessAndRefraction)
{
    struct Case {
        const char* thickness;
        const char* refraction;
        int enabled;
    };
    for (Case c : {Case{"0", "0", 0}, Case{"0", "1", 1}, Case{"1", "0", 1}, Case{"40", "50", 1}}) {
        record = wallpaperDefaults();
        record.atmosphereEnabled = 1 - c.enabled;
        run(dayView, [&](HWND dialog) {
            type(dialog, IDC_ATMOSPHERE_THICKNESS_EDIT, c.thickness);
            type(dialog, IDC_ATMOSPHERE_REFRACTION_EDIT, c.refraction);
            command(dialog, IDOK);
        });
        EXPECT_EQ(record.atmosphereEnabled, c.enabled) << c.thickness << ", " << c.refraction;
    }
}

ColorRef* swatchHolder(HWND dialog, int id)
{
    return reinterpret_cast<ColorRef*>(GetWindowLongPtrA(GetDlgItem(dialog, id), GWLP_USERDATA));
}

// A swatch that took a new colour tells the dialog with its id: the colour
// reaches the record and the preview.
TEST_F(ViewDialogTest, SwatchColoursReachTheRecordAndThePreview)
{
    struct Case {
        const DialogUnderTest* dialog;
        int swatchId;
        ColorRef ViewSettings::*field;
    };
    for (Case c : {Case{&dayView, IDC_ATMOSPHERE_OUTER_COLOR, &ViewSettings::atmosphereOuterColor},
                   Case{&dayView, IDC_ATMOSPHERE_INNER_COLOR, &ViewSettings::atmosphereInnerColor},
                   Case{&nightView, IDC_COLORIZATION_COLOR, &ViewSettings::colorizationColor}}) {
        record = wallpaperDefaults();
        previewCount = 0;
        ColorRef chosen = makeColor(12, 200, 34);
        run(*c.dialog, [&](HWND dialog) {
            ColorRef* holder = swatchHolder(dialog, c.swatchId);
            ASSERT_NE(holder, nullptr);
            EXPECT_EQ(*holder, record.*c.field);
            *holder = chosen;  // what the colour picker does on OK
            SendMessageA(dialog, WM_COMMAND, c.swatchId, 0);
            EXPECT_EQ(record.*c.field, chosen);
            previewTick(dialog);
            EXPECT_EQ(previewCount, 1);
            command(dialog, IDOK);
        });
        EXPECT_EQ(record.*c.field, chosen);
    }
}

// A record far from the defaults, as a user may leave it.
ViewSettings farFromDefaults()
{
    ViewSettings r = wallpaperDefaults();
    r.urbanVisibility = r.urbanDensity = r.sunReflectionBrightness = r.sunReflectionSize = 3;
    r.dayBrightness = r.dayContrast = r.dayColor = -77;
    r.atmosphereThickness = r.atmosphereRefraction = 0;
    r.atmosphereOuterDensity = r.atmosphereInnerDensity = 9;
    r.atmosphereEnabled = 0;
    r.atmosphereOuterColor = r.atmosphereInnerColor = makeColor(1, 2, 3);
    r.nightLightsBrightness = r.nightLightsDensity = r.colorizationIntensity = 4;
    r.earthShadowDarkness = r.earthShadowSize = 5;
    r.nightBrightness = r.nightContrast = r.nightColor = 66;
    r.colorizationColor = makeColor(9, 8, 7);
    r.transitionMinutesEquator = 1000;
    r.transitionMinutesPolar = 3;
    return r;
}

// "Defaults" puts the dialog's fields and colours back at once, shows them
// and asks for a preview; OK keeps them.
TEST_F(ViewDialogTest, DayViewDefaultsRestoreTheFieldsTheColoursAndTheAtmosphere)
{
    record = farFromDefaults();
    const ViewSettings& d = wallpaperDefaults();
    run(dayView, [&](HWND dialog) {
        command(dialog, IDC_VIEW_DEFAULTS);
        EXPECT_EQ(itemText(dialog, IDC_DAY_BRIGHTNESS_EDIT), "0");
        EXPECT_EQ(itemText(dialog, IDC_ATMOSPHERE_THICKNESS_EDIT), "40");
        EXPECT_EQ(sliderPosition(dialog, IDC_URBAN_DENSITY_SLIDER), 50);
        EXPECT_EQ(*swatchHolder(dialog, IDC_ATMOSPHERE_OUTER_COLOR), d.atmosphereOuterColor);
        EXPECT_EQ(*swatchHolder(dialog, IDC_ATMOSPHERE_INNER_COLOR), d.atmosphereInnerColor);
        previewTick(dialog);
        EXPECT_EQ(previewCount, 1);
        command(dialog, IDOK);
    });
    ViewSettings expected = farFromDefaults();
    expected.urbanVisibility = d.urbanVisibility;
    expected.urbanDensity = d.urbanDensity;
    expected.sunReflectionBrightness = d.sunReflectionBrightness;
    expected.sunReflectionSize = d.sunReflectionSize;
    expected.dayBrightness = d.dayBrightness;
    expected.dayContrast = d.dayContrast;
    expected.dayColor = d.dayColor;
    expected.atmosphereThickness = d.atmosphereThickness;
    expected.atmosphereRefraction = d.atmosphereRefraction;
    expected.atmosphereOuterDensity = d.atmosphereOuterDensity;
    expected.atmosphereInnerDensity = d.atmosphereInnerDensity;
    expected.atmosphereEnabled = 1;
    expected.atmosphereOuterColor = d.atmosphereOuterColor;
    expected.atmosphereInnerColor = d.atmosphereInnerColor;
    EXPECT_EQ(differingBytes(expected, record), std::vector<size_t>{});
}

// --- Night view ---

TEST_F(ViewDialogTest, NightViewDefaultsThenOkRestoresTheNightFieldsOnly)
{
    record = farFromDefaults();
    const ViewSettings& d = wallpaperDefaults();
    run(nightView, [&](HWND dialog) {
        command(dialog, IDC_VIEW_DEFAULTS);
        EXPECT_EQ(itemText(dialog, IDC_TRANSITION_EQUATOR_EDIT), "90");
        EXPECT_EQ(itemText(dialog, IDC_NIGHT_BRIGHTNESS_EDIT), "-40");
        EXPECT_EQ(*swatchHolder(dialog, IDC_COLORIZATION_COLOR), d.colorizationColor);
        command(dialog, IDOK);
    });
    ViewSettings expected = farFromDefaults();
    expected.nightLightsBrightness = d.nightLightsBrightness;
    expected.nightLightsDensity = d.nightLightsDensity;
    expected.nightBrightness = d.nightBrightness;
    expected.nightContrast = d.nightContrast;
    expected.nightColor = d.nightColor;
    expected.earthShadowDarkness = d.earthShadowDarkness;
    expected.earthShadowSize = d.earthShadowSize;
    expected.colorizationIntensity = d.colorizationIntensity;
    expected.colorizationColor = d.colorizationColor;
    expected.transitionMinutesEquator = 90;
    expected.transitionMinutesPolar = 120;
    EXPECT_EQ(differingBytes(expected, record), std::vector<size_t>{});
}

TEST_F(ViewDialogTest, NightViewDefaultsThenCancelLeavesTheRecordAsBefore)
{
    record = farFromDefaults();
    const ViewSettings before = record;
    run(nightView, [&](HWND dialog) {
        command(dialog, IDC_VIEW_DEFAULTS);
        EXPECT_EQ(record.nightBrightness, -40);
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(differingBytes(before, record), std::vector<size_t>{});
}

// The transition widths: typed text is taken at once (limits and
// fall-backs of a whole number), a change made while the box has no focus
// waits for the next store, and letting a spin arrow go takes the value.
TEST_F(ViewDialogTest, NightViewTransitionWidthsAreTakenAsTypedWithinADay)
{
    run(nightView, [&](HWND dialog) {
        struct Typed {
            int editId;
            const char* text;
            int32_t equator;
            int32_t polar;
        };
        for (Typed t :
             {Typed{IDC_TRANSITION_EQUATOR_EDIT, "100", 100, 120}, Typed{IDC_TRANSITION_POLAR_EDIT, "2000", 100, 1440},
              Typed{IDC_TRANSITION_EQUATOR_EDIT, "", 0, 1440}, Typed{IDC_TRANSITION_POLAR_EDIT, "abc", 0, 0},
              Typed{IDC_TRANSITION_POLAR_EDIT, "-5", 0, 0}}) {
            type(dialog, t.editId, t.text);
            EXPECT_EQ(record.transitionMinutesEquator, t.equator) << "typed \"" << t.text << "\"";
            EXPECT_EQ(record.transitionMinutesPolar, t.polar) << "typed \"" << t.text << "\"";
        }
        SetFocus(GetDlgItem(dialog, IDOK));
        SetDlgItemTextA(dialog, IDC_TRANSITION_EQUATOR_EDIT, "300");
        pumpMessages();
        EXPECT_EQ(record.transitionMinutesEquator, 0) << "not typed: waits";
        SendMessageA(dialog, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_TRANSITION_EQUATOR_SPIN)));
        pumpMessages();
        EXPECT_EQ(record.transitionMinutesEquator, 300) << "the spin arrow let go";
        SetDlgItemTextA(dialog, IDC_TRANSITION_POLAR_EDIT, "45");
        command(dialog, IDOK);
    });
    EXPECT_EQ(record.transitionMinutesEquator, 300);
    EXPECT_EQ(record.transitionMinutesPolar, 45);
}

// --- Background ---

constexpr int imageControls[] = {IDC_BACKGROUND_IMAGE_PATH, IDC_BACKGROUND_BROWSE, IDC_BACKGROUND_IMAGE_RANDOM};
constexpr int starControls[] = {1087, 1051, 1098, 1090, 1056, 1101};

TEST_F(ViewDialogTest, BackgroundCheckBoxesEnableTheirControls)
{
    record.backgroundImageEnabled = 0;
    record.starsEnabled = 0;
    run(background, [&](HWND dialog) {
        for (int id : imageControls)
            EXPECT_FALSE(enabled(dialog, id)) << id;
        for (int id : starControls)
            EXPECT_FALSE(enabled(dialog, id)) << id;
        click(dialog, IDC_BACKGROUND_IMAGE_ENABLED);
        for (int id : imageControls)
            EXPECT_TRUE(enabled(dialog, id)) << id;
        click(dialog, IDC_STARS_ENABLED);
        for (int id : starControls)
            EXPECT_TRUE(enabled(dialog, id)) << id;
        EXPECT_EQ(record.starsEnabled, 1);
        previewTick(dialog);
        EXPECT_EQ(previewCount, 1) << "the stars show in the preview";
        click(dialog, IDC_STARS_ENABLED);
        for (int id : starControls)
            EXPECT_FALSE(enabled(dialog, id)) << id;
        click(dialog, IDC_BACKGROUND_IMAGE_RANDOM);
        command(dialog, IDOK);
    });
    EXPECT_EQ(record.starsEnabled, 0);
    EXPECT_EQ(record.backgroundImageRandomPosition, 1);
    EXPECT_EQ(record.backgroundImageEnabled, 0) << "no path, no image";
}

void setPath(ViewSettings& r, const char* path)
{
    std::memset(r.backgroundImagePath, 0, sizeof r.backgroundImagePath);
    std::strncpy(r.backgroundImagePath, path, sizeof r.backgroundImagePath - 1);
}

// Paths as the user leaves them in the box, with the check box ticked.
TEST_F(ViewDialogTest, BackgroundPathIsStoredAsTypedAndAnEmptyOneSwitchesTheImageOff)
{
    struct Case {
        std::string typed;
        std::string stored;
        int enabled;
    };
    std::string longPath = "C:\\" + std::string(300, 'a');
    for (const Case& c : {Case{"", "", 0}, Case{"C:\\nowhere\\sky.jpg", "C:\\nowhere\\sky.jpg", 1},
                          Case{longPath, longPath.substr(0, 259), 1}}) {
        record = wallpaperDefaults();
        record.backgroundImageEnabled = 1;
        setPath(record, "C:\\old.bmp");
        run(background, [&](HWND dialog) {
            EXPECT_EQ(itemText(dialog, IDC_BACKGROUND_IMAGE_PATH), "C:\\old.bmp");
            SetDlgItemTextA(dialog, IDC_BACKGROUND_IMAGE_PATH, c.typed.c_str());
            command(dialog, IDOK);
        });
        EXPECT_EQ(std::string(record.backgroundImagePath), c.stored);
        EXPECT_EQ(record.backgroundImageEnabled, c.enabled) << c.typed;
    }
    run(background, [&](HWND dialog) {  // the next time it opens, the check box shows it
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_BACKGROUND_IMAGE_ENABLED), BST_CHECKED);
        command(dialog, IDCANCEL);
    });
    record.backgroundImageEnabled = 0;
    setPath(record, "");
    run(background, [&](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_BACKGROUND_IMAGE_ENABLED), BST_UNCHECKED);
        EXPECT_FALSE(enabled(dialog, IDC_BACKGROUND_IMAGE_PATH));
        command(dialog, IDCANCEL);
    });
}

// "Change..." opens the colour picker on the record's own colour; the
// colour chosen there is the record's at once, shown and previewed.
TEST_F(ViewDialogTest, BackgroundChangeOpensThePickerOnTheRecordsColour)
{
    record.backgroundColor = makeColor(10, 20, 30);
    run(background, [&](HWND dialog) {
        openInner(dialog, IDC_BACKGROUND_CHANGE_COLOR, "Color", [](HWND picker) {
            EXPECT_EQ(itemText(picker, COLOR_RED), "10");
            SetDlgItemTextA(picker, COLOR_RED, "200");
            SetDlgItemTextA(picker, COLOR_GREEN, "100");
            SetDlgItemTextA(picker, COLOR_BLUE, "50");
            SendMessageA(picker, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        EXPECT_EQ(record.backgroundColor, makeColor(200, 100, 50));
        EXPECT_EQ(*swatchHolder(dialog, IDC_BACKGROUND_COLOR), makeColor(200, 100, 50));
        previewTick(dialog);
        EXPECT_EQ(previewCount, 1);
        openInner(dialog, IDC_BACKGROUND_CHANGE_COLOR, "Color", [](HWND picker) {
            SetDlgItemTextA(picker, COLOR_RED, "1");
            SendMessageA(picker, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        EXPECT_EQ(record.backgroundColor, makeColor(200, 100, 50)) << "a cancelled picker changes nothing";
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(record.backgroundColor, makeColor(10, 20, 30));
}

// The first edit box of the file chooser: its file name.
HWND fileNameBox(HWND chooser)
{
    HWND found = nullptr;
    EnumChildWindows(
        chooser,
        [](HWND window, LPARAM param) -> BOOL {
            char className[32] = {};
            GetClassNameA(window, className, sizeof className);
            if (std::strcmp(className, "Edit") != 0 || !IsWindowVisible(window))
                return TRUE;
            *reinterpret_cast<HWND*>(param) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// "Browse..." puts the chosen file's full path into the box; a cancelled
// chooser leaves the box alone.
TEST_F(ViewDialogTest, BackgroundBrowsePutsTheChosenFileIntoTheBox)
{
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    std::string picture = std::string(folder) + "lumaterra-sky.bmp";
    ASSERT_TRUE(writeTestBitmap(picture, 4, 4));
    record.backgroundImageEnabled = 1;
    setPath(record, "C:\\old.bmp");
    std::string initialName;
    run(background, [&](HWND dialog) {
        openInner(dialog, IDC_BACKGROUND_BROWSE, "Open", [&](HWND chooser) {
            HWND box = fileNameBox(chooser);
            ASSERT_NE(box, nullptr);
            SendMessageA(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        EXPECT_EQ(itemText(dialog, IDC_BACKGROUND_IMAGE_PATH), "C:\\old.bmp");
        openInner(dialog, IDC_BACKGROUND_BROWSE, "Open", [&](HWND chooser) {
            HWND box = fileNameBox(chooser);
            ASSERT_NE(box, nullptr);
            char text[MAX_PATH] = {};
            GetWindowTextA(box, text, sizeof text);
            initialName = text;
            SetWindowTextA(box, picture.c_str());
            SendMessageA(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        EXPECT_EQ(lstrcmpiA(itemText(dialog, IDC_BACKGROUND_IMAGE_PATH).c_str(), picture.c_str()), 0)
            << itemText(dialog, IDC_BACKGROUND_IMAGE_PATH);
        command(dialog, IDOK);
    });
    EXPECT_NE(initialName.find("old.bmp"), std::string::npos) << "the chooser starts at the record's path";
    EXPECT_EQ(lstrcmpiA(record.backgroundImagePath, picture.c_str()), 0);
    DeleteFileA(picture.c_str());
}

// A path in the record that is no valid file name still lets the user
// browse: the chooser opens (again without that name if it refuses it).
TEST_F(ViewDialogTest, BackgroundBrowseOpensEvenWhenTheRecordsPathIsNoFileName)
{
    record.backgroundImageEnabled = 1;
    setPath(record, "C:\\in<valid>|name?.bmp");
    run(background, [&](HWND dialog) {
        openInner(dialog, IDC_BACKGROUND_BROWSE, "Open", [&](HWND chooser) {
            EXPECT_NE(fileNameBox(chooser), nullptr);
            SendMessageA(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        EXPECT_EQ(itemText(dialog, IDC_BACKGROUND_IMAGE_PATH), "C:\\in<valid>|name?.bmp");
        command(dialog, IDCANCEL);
    });
}

// --- Smoothing ---

TEST_F(ViewDialogTest, SmoothingFilterButtonsGiveTheFilterMode)
{
    struct Case {
        int button;
        uint8_t mode;
    };
    for (Case c : {Case{IDC_FILTER_OFF, 0}, Case{IDC_FILTER_ZOOMED, 1}, Case{IDC_FILTER_ALWAYS, 2}}) {
        record = wallpaperDefaults();
        record.filterMode = c.mode == 2 ? 0 : 2;
        run(smoothing, [&](HWND dialog) {
            click(dialog, c.button);
            command(dialog, IDOK);
        });
        EXPECT_EQ(record.filterMode, c.mode);
    }
    record.filterMode = 7;  // no button of its own: none is selected and the value is kept
    run(smoothing, [&](HWND dialog) {
        for (int id : {IDC_FILTER_OFF, IDC_FILTER_ZOOMED, IDC_FILTER_ALWAYS})
            EXPECT_EQ(IsDlgButtonChecked(dialog, id), BST_UNCHECKED);
        command(dialog, IDOK);
    });
    EXPECT_EQ(record.filterMode, 7);
}

// Ticking anti-aliasing enables the smoothness controls at once; the
// record takes the tick on OK.
TEST_F(ViewDialogTest, SmoothingAntiAliasingEnablesTheSmoothnessAtOnceAndIsStoredOnOk)
{
    record.antiAliasingEnabled = 0;
    run(smoothing, [&](HWND dialog) {
        for (int id : {IDC_SMOOTHNESS_SLIDER, IDC_SMOOTHNESS_EDIT, IDC_SMOOTHNESS_SPIN})
            EXPECT_FALSE(enabled(dialog, id));
        click(dialog, IDC_ANTIALIASING_ENABLED);
        for (int id : {IDC_SMOOTHNESS_SLIDER, IDC_SMOOTHNESS_EDIT, IDC_SMOOTHNESS_SPIN})
            EXPECT_TRUE(enabled(dialog, id));
        EXPECT_EQ(record.antiAliasingEnabled, 0);
        EXPECT_EQ(itemText(dialog, IDC_SMOOTHNESS_EDIT), "30");
        command(dialog, IDOK);
    });
    EXPECT_EQ(record.antiAliasingEnabled, 1);
    EXPECT_EQ(record.antiAliasingSmoothness, 30);
}

}  // namespace
