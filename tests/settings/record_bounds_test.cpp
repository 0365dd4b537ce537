// Tests of the checks of records read from files: presets and camera paths
// with values no dialog can set are refused whole, settings files keep the
// built-in value of each such field, and every valid record passes.
#include "settings/record_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "settings/presets.h"
#include "settings/settings_files.h"
#include "tests/data_folder_fixture.h"

namespace {

using RecordBoundsTest = DataFolderTest;

// Every ordered comparison with this value is false, so a check written as "below low or above
// high" would let it through. The bounds check has to be written so that it fails here.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// Compares normally and lies above every finite limit, so it tests the upper end of a range.
constexpr double infinity = std::numeric_limits<double>::infinity();

// One damaged field of an otherwise valid record.
struct Damage {
    // Appears in the failure messages, since one loop runs through all the damages.
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*apply)(ViewSettings&);
};

// Each entry spoils one field only, so a refusal can be put down to that field. Some values are
// impossible for any use, others are ordinary numbers that only the field's own range excludes,
// such as 4320 minutes, which is 3 times 1440. The entries that fill a text to its last byte leave
// no terminating zero, so reading it as a string would run on into the next field.
const Damage damages[] = {
    {"no number as the Sun view's longitude offset", [](ViewSettings& r) { r.sunViewLongitudeOffset = notANumber; }},
    {"a viewpoint far west of the map", [](ViewSettings& r) { r.viewpointX = -1.9e6; }},
    {"an infinite zoom", [](ViewSettings& r) { r.zoom = infinity; }},
    {"a screen area beyond the picture", [](ViewSettings& r) { r.screenArea[2] = 1e300; }},
    {"a huge waypoint latitude", [](ViewSettings& r) { r.cameraPoints[3].latitude = 1e12; }},
    {"a waypoint zoom of no number", [](ViewSettings& r) { r.cameraPoints[19].zoom = notANumber; }},
    {"a map name that leaves the program folder", [](ViewSettings& r) { std::strcpy(r.mapName, "../../etc/x"); }},
    {"a map name without its end", [](ViewSettings& r) { std::memset(r.mapName, 'a', sizeof r.mapName); }},
    {"a background path without its end",
     [](ViewSettings& r) { std::memset(r.backgroundImagePath, 'p', sizeof r.backgroundImagePath); }},
    {"a percent above 100", [](ViewSettings& r) { r.urbanVisibility = 250; }},
    {"an adjustment below -100", [](ViewSettings& r) { r.nightContrast = -128; }},
    {"a transition of three days", [](ViewSettings& r) { r.transitionMinutesPolar = 4320; }},
    {"more cities than the list holds", [](ViewSettings& r) { r.cityCount = 200; }},
    {"an unknown view mode", [](ViewSettings& r) { r.viewMode = 9; }},
    {"a last render before all time", [](ViewSettings& r) { r.lastRenderTime = INT64_MIN; }},
    {"a check box of neither 0 nor 1", [](ViewSettings& r) { r.keepViewpointOnScreen = 2; }},
    {"a city entry with bits beyond its fields", [](ViewSettings& r) { r.cityEntries[5] = 0xfff00001; }},
};

TEST_F(RecordBoundsTest, EveryBuiltInRecordAndTheBuiltInPathsPass)
{
    // Narrowing a limit below a built-in value would make the program refuse its own defaults, and
    // these checks would show it.
    EXPECT_TRUE(recordWithinBounds(&wallpaperDefaults(), viewSettingsBounds()));
    EXPECT_TRUE(recordWithinBounds(&screenSaverDefaults(), viewSettingsBounds()));
    EXPECT_TRUE(recordWithinBounds(&previewTemplate(), viewSettingsBounds()));
    Preferences prefs = preferenceDefaults();
    DynamicState state = dynamicStateDefaults();
    EXPECT_TRUE(recordWithinBounds(&prefs, preferencesBounds()));
    EXPECT_TRUE(recordWithinBounds(&state, dynamicStateBounds()));
    ViewSettings zeros;
    std::memset(&zeros, 0, sizeof zeros);  // what a short file leaves
    // Because a short file is filled up with zeros, every range of the view settings has to admit
    // 0, even where the smallest useful value is higher.
    EXPECT_TRUE(recordWithinBounds(&zeros, viewSettingsBounds()));

    writeBuiltInCameraPaths();
    for (const char* name : {"Around the Equator", "From Pole to Pole", "Around the World in 80 Minutes"}) {
        // Loading runs the bounds check on the waypoints, so a result of 0 shows that the built-in
        // paths pass it.
        ViewSettings record = wallpaperDefaults();
        EXPECT_EQ(loadCameraPath(name, record), 0) << name;
    }
}

TEST_F(RecordBoundsTest, APresetWithADamagedFieldIsRefusedWhole)
{
    for (const Damage& damage : damages) {
        // The stored record comes from the screen saver's defaults and the destination from the
        // wallpaper's, so even a partial copy would be visible in the comparison below.
        ViewSettings stored = screenSaverDefaults();
        damage.apply(stored);
        writeBytes(file("Shared.lmp"), &stored, sizeof stored);
        ViewSettings destination = wallpaperDefaults();
        // One bad field is enough to refuse the file. The version pair is valid here, so the
        // result must be presetDamaged and not presetIncompatible.
        EXPECT_EQ(loadPreset("Shared", destination), presetDamaged) << damage.what;
        EXPECT_EQ(std::memcmp(&destination, &wallpaperDefaults(), sizeof destination), 0) << damage.what;
    }
}

TEST_F(RecordBoundsTest, ASettingsFileKeepsTheBuiltInValueOfEachDamagedField)
{
    for (const Damage& damage : damages) {
        ViewSettings stored = screenSaverDefaults();
        stored.projection = projectionMap;  // one valid change of the user's that must survive
        // Together with the projection this shows that only the damaged field falls back. Refusing
        // the whole file, as loadPreset does, would lose both changes.
        stored.starsDensity = 17;
        damage.apply(stored);
        writeBytes(file("Options1.dcf"), &stored, sizeof stored);
        loadSettings();
        // Options1.dcf belongs to the screen saver's copy, and Options0.dcf to the wallpaper's.
        const ViewSettings& loaded = viewCopies[screenSaverCopy];
        EXPECT_TRUE(recordWithinBounds(&loaded, viewSettingsBounds())) << damage.what;
        EXPECT_EQ(loaded.projection, projectionMap) << damage.what;
        EXPECT_EQ(loaded.starsDensity, 17) << damage.what;
    }
    // The loop above only shows that the result lies within the bounds. This case fixes the value
    // as well: -1.9e6 becomes the built-in viewpoint and is not moved to the nearest limit.
    ViewSettings stored = screenSaverDefaults();
    stored.viewpointX = -1.9e6;
    writeBytes(file("Options1.dcf"), &stored, sizeof stored);
    loadSettings();
    EXPECT_EQ(viewCopies[screenSaverCopy].viewpointX, screenSaverDefaults().viewpointX);
}

TEST_F(RecordBoundsTest, ACameraPathWithADamagedWaypointIsRefused)
{
    // The last value is the least obvious one. It is a modest number, but longitudes are in
    // radians, where half a turn is about 3.14, so 30.0 can only be wrong.
    const double damaged[] = {notANumber, infinity, -1e12, 30.0};
    for (double value : damaged) {
        ViewSettings source = wallpaperDefaults();
        source.cameraPointCount = 2;
        source.cameraPoints[1].longitude = value;
        // Saving does not check the waypoints and succeeds even with these values. The check
        // belongs to loading.
        ASSERT_EQ(saveCameraPath(file("Odd.lmc").c_str(), source), 0);
        ViewSettings record = wallpaperDefaults();
        // A mark in the destination, different from what the file holds, to show later that no
        // point was copied before the refusal.
        record.cameraPoints[0].zoom = 7;
        // A damaged waypoint gives the same result as a file that is too short, so callers cannot
        // tell the two causes apart.
        EXPECT_EQ(loadCameraPath("Odd", record), cameraPathShort) << value;
        EXPECT_EQ(record.cameraPointCount, 0) << value;
        EXPECT_EQ(record.cameraPoints[0].zoom, 7) << value;  // the points are unchanged
    }
    // The counterpart with a longitude just inside half a turn. It shows that the refusals above
    // come from the value and not from the way the file was made.
    ViewSettings source = wallpaperDefaults();
    source.cameraPointCount = 2;
    source.cameraPoints[1].longitude = -3.14;
    source.cameraPoints[1].zoom = 2.5;
    ASSERT_EQ(saveCameraPath(file("Fine.lmc").c_str(), source), 0);
    ViewSettings record = wallpaperDefaults();
    EXPECT_EQ(loadCameraPath("Fine", record), 0);
    EXPECT_EQ(record.cameraPointCount, 2);
}

TEST_F(RecordBoundsTest, PreferencesAndDynamicStateKeepTheBuiltInValueOfEachDamagedField)
{
    Preferences prefs = preferenceDefaults();
    prefs.timeBiasMinutes = INT32_MIN;
    // Above 65535, the highest port number, although the field itself can hold it.
    prefs.proxyPort = 70000;
    prefs.cloudDataMode = 2;              // valid: stays
    prefs.downloadIntervalHours = -5173;  // the hidden value: stays
    writeBytes(file("Preferences.dcf"), &prefs, sizeof prefs);
    DynamicState state = dynamicStateDefaults();
    state.clouds1LastDownload = INT64_MAX;
    state.clouds2LastCheck = 1781784000;  // valid: stays
    writeBytes(file("DynPrefs.dcf"), &state, sizeof state);
    // Reads both Preferences.dcf and DynPrefs.dcf, each checked field by field against its own
    // table.
    loadPreferenceRecords();
    // The damaged fields have their built-in values again, while the valid changes from the same
    // files are kept.
    EXPECT_EQ(preferences.timeBiasMinutes, 0);
    EXPECT_EQ(preferences.proxyPort, 8080);
    EXPECT_EQ(preferences.cloudDataMode, 2);
    EXPECT_EQ(preferences.downloadIntervalHours, -5173);
    EXPECT_EQ(dynamicState.clouds1LastDownload, 0);
    EXPECT_EQ(dynamicState.clouds2LastCheck, 1781784000);
}

}  // namespace
