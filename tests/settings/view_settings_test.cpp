// Tests of the view settings record: its byte image, the version check and
// the built-in records.
#include "settings/view_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "settings/preferences.h"
#include "tests/test_folder.h"

namespace {

// Checks the stored records both as raw bytes and as values. The first two tests treat
// ViewSettings as the file image itself: one writes it out and reads it back whole, the other
// looks at single byte offsets. The later ones compare what the default functions return with
// literal values, so a changed built-in value has to be changed here too. Shared state is written
// only by the live-copies test, which alters viewCopies and then resets it before comparing.
TEST(ViewSettingsRecord, FileRoundTripKeepsEveryByteIncludingReserved)
{
    // A copy, so the bytes changed below never reach the built-in record that other tests compare
    // against.
    ViewSettings original = screenSaverDefaults();
    // Fill the reserved bytes with a pattern a careless copy would lose.
    std::memset(original.reserved129, 0xA5, sizeof original.reserved129);
    std::memset(original.reserved322, 0x5A, sizeof original.reserved322);
    original.reserved1822[1] = 0x7F;
    original.cityEntries[127] = 0xDEADBEEF;

    TestFolder folder;
    std::string path = folder.path("Options1.dcf");
    // Binary mode matters here and for the read: text mode on some platforms translates newline
    // bytes or stops at a control byte, which would alter the image.
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    // With an item size of 1 the result is a byte count, so this checks the whole write and also
    // pins the struct at 1832 bytes. A field or padding that changes the size fails here.
    ASSERT_EQ(std::fwrite(&original, 1, sizeof original, out), 1832u);
    // Closing flushes the buffered bytes; without it the read below could come up short.
    std::fclose(out);

    ViewSettings read;
    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(std::fread(&read, 1, sizeof read, in), 1832u);
    std::fclose(in);
    // Comparing memory rather than fields also covers the reserved bytes, which no field-by-field
    // check of the settings would notice.
    EXPECT_EQ(std::memcmp(&original, &read, sizeof read), 0);
}

TEST(ViewSettingsRecord, LittleEndianFieldsAtTheirOffsets)
{
    ViewSettings s = wallpaperDefaults();
    // Unsigned bytes keep values from 128 up positive, which the shift and the comparisons below
    // rely on.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&s);
    EXPECT_EQ(bytes[0], 3);  // formatVersion
    EXPECT_EQ(bytes[4], 4);  // formatRevision
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 8), "Photographic (10 km)");
    // Low byte first: 4320 is 0x10E0, so byte 72 holds 224 and byte 73 holds 16, and 16 * 256 +
    // 224 = 4320.
    EXPECT_EQ(bytes[72] | bytes[73] << 8, 4320);  // mapWidth
    // colorizationColor 50, 70, 120 as red, green, blue, 0.
    EXPECT_EQ(bytes[980], 50);
    EXPECT_EQ(bytes[981], 70);
    EXPECT_EQ(bytes[982], 120);
    EXPECT_EQ(bytes[983], 0);
    double zoom;
    // Copied out rather than read through a cast pointer, which would break the language's
    // aliasing rules.
    std::memcpy(&zoom, bytes + 288, 8);
    EXPECT_DOUBLE_EQ(zoom, 0.01);
}

// One row of the table: a pair handed to isCompatibleRecord and the answer expected for it.
struct VersionCase {
    int32_t version, revision;
    bool accepted;
};

TEST(ViewSettingsRecord, CompatibleVersionPairs)
{
    // Among the non-negative pairs, 3 with 4 is the highest accepted: raising the revision to 5 is
    // refused, and so is version 4 even with revision 0. The pair -3, -4 is accepted as well, and
    // the three rows after it each change one of its numbers to show that both must match.
    const VersionCase cases[] = {
        {3, 4, true},   {2, 1, true},    {0, 0, true},    {4, 0, false},  {3, 5, false},
        {-3, -4, true}, {-3, -3, false}, {-2, -4, false}, {-3, 4, false},
    };
    for (const VersionCase& c : cases)
        EXPECT_EQ(isCompatibleRecord(c.version, c.revision), c.accepted) << c.version << "," << c.revision;
}

TEST(ViewSettingsRecord, ScreenSaverDefaultsShowTheGlobeFromTheSunQuarterTurnAhead)
{
    const ViewSettings& s = screenSaverDefaults();
    EXPECT_EQ(s.projection, projectionGlobe);
    EXPECT_EQ(s.viewMode, viewFromSun);
    // Half of pi, so the offset is in radians: a quarter turn.
    EXPECT_DOUBLE_EQ(s.sunViewLongitudeOffset, 1.5707963267948966);
    EXPECT_EQ(s.backgroundEnabled, 1);
    EXPECT_EQ(s.starsEnabled, 1);
}

// Every field where the three built-in records differ, as wallpaper / screen saver / preview.
TEST(ViewSettingsRecord, BuiltInRecordsDifferOnlyWhereTheirPicturesDo)
{
    // The order has to match the rows of the expected table, because one index picks from both.
    const ViewSettings* records[3] = {&wallpaperDefaults(), &screenSaverDefaults(), &previewTemplate()};
    struct Expected {
        uint8_t projection, viewMode, urban, nightView, nightLights, clouds, background, stars, atmosphere;
        int8_t thickness;
    };
    // Some columns stand for several fields: the third covers both urban settings and both sun
    // reflection settings, and the last also decides three more atmosphere values.
    const Expected expected[3] = {
        {1, 0, 50, 1, 50, 1, 0, 0, 1, 40},
        {0, 1, 50, 1, 50, 1, 1, 1, 1, 40},
        {1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (int i = 0; i < 3; i++) {
        const ViewSettings& s = *records[i];
        const Expected& e = expected[i];
        // Adds the index to failure messages; the same checks run for three records, so the line
        // alone would not tell which one failed.
        SCOPED_TRACE(i);
        EXPECT_EQ(s.projection, e.projection);
        EXPECT_EQ(s.viewMode, e.viewMode);
        EXPECT_EQ(s.urbanVisibility, e.urban);
        EXPECT_EQ(s.urbanDensity, e.urban);
        EXPECT_EQ(s.sunReflectionBrightness, e.urban);
        EXPECT_EQ(s.sunReflectionSize, e.urban);
        EXPECT_EQ(s.nightViewEnabled, e.nightView);
        EXPECT_EQ(s.nightLightsBrightness, e.nightLights);
        EXPECT_EQ(s.cloudsEnabled, e.clouds);
        EXPECT_EQ(s.backgroundEnabled, e.background);
        EXPECT_EQ(s.starsEnabled, e.stars);
        EXPECT_EQ(s.atmosphereEnabled, e.atmosphere);
        EXPECT_EQ(s.atmosphereThickness, e.thickness);
        // A thickness of 40 goes with refraction 50, outer density 50 and inner density 40; the
        // preview's thickness of 0 goes with 0 in all three.
        EXPECT_EQ(s.atmosphereRefraction, e.thickness ? 50 : 0);
        EXPECT_EQ(s.atmosphereOuterDensity, e.thickness ? 50 : 0);
        EXPECT_EQ(s.atmosphereInnerDensity, e.thickness ? 40 : 0);
    }
}

TEST(ViewSettingsRecord, CommonBuiltInValues)
{
    const ViewSettings& s = wallpaperDefaults();
    EXPECT_EQ(s.mapWidth, 4320);
    EXPECT_EQ(s.mapHeight, 2160);
    EXPECT_EQ(s.activateAfterMinutes, 10);
    EXPECT_EQ(s.updateMinutes, 10);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.updateEnabled, 1);
    EXPECT_DOUBLE_EQ(s.screenArea[2], 1.0);
    EXPECT_DOUBLE_EQ(s.screenArea[3], 1.0);
    EXPECT_DOUBLE_EQ(s.viewpointX, 0.5);
    EXPECT_DOUBLE_EQ(s.viewpointY, 0.5);
    EXPECT_EQ(s.nightLightsDensity, 50);
    EXPECT_EQ(s.colorizationIntensity, 75);
    EXPECT_EQ(s.earthShadowDarkness, 70);
    EXPECT_EQ(s.earthShadowSize, 70);
    // These three are negative, so their fields must stay signed: in an unsigned byte -40 would
    // read back as 216.
    EXPECT_EQ(s.nightBrightness, -40);
    EXPECT_EQ(s.nightContrast, -30);
    EXPECT_EQ(s.nightColor, -20);
    EXPECT_EQ(s.transitionMinutesEquator, 90);
    EXPECT_EQ(s.transitionMinutesPolar, 120);
    EXPECT_EQ(s.cloudOpacity, 100);
    EXPECT_EQ(s.labelBoxColor, makeColor(255, 255, 225));
    EXPECT_EQ(s.labelArrowColor, makeColor(255, 0, 0));
    EXPECT_EQ(s.labelFontSize, 12);
    EXPECT_EQ(s.labelBoxOpacity, 70);
    EXPECT_EQ(s.starsBrightness, 50);
    EXPECT_EQ(s.starsDensity, 50);
    EXPECT_EQ(s.smoothingEnabled, 1);
    EXPECT_EQ(s.filterMode, 1);
    EXPECT_EQ(s.antiAliasingEnabled, 0);
    EXPECT_EQ(s.antiAliasingSmoothness, 30);
    EXPECT_EQ(s.atmosphereOuterColor, makeColor(64, 80, 170));
    EXPECT_EQ(s.atmosphereInnerColor, makeColor(50, 69, 240));
    // A zero first byte makes the path an empty string, whatever the rest of the array holds.
    EXPECT_EQ(s.backgroundImagePath[0], '\0');
}

TEST(ViewSettingsRecord, LiveCopiesStartFromTheirDefaults)
{
    // Moves the copy away from its default zoom of 0.01, so the comparison can only succeed if the
    // reset really restores it.
    viewCopies[wallpaperCopy].zoom = 3;
    resetViewCopies();
    EXPECT_EQ(std::memcmp(&viewCopies[wallpaperCopy], &wallpaperDefaults(), sizeof(ViewSettings)), 0);
    EXPECT_EQ(std::memcmp(&viewCopies[screenSaverCopy], &screenSaverDefaults(), sizeof(ViewSettings)), 0);
}

TEST(PreferencesRecord, BuiltInValues)
{
    const Preferences& p = preferenceDefaults();
    EXPECT_EQ(p.startWithWindows, 0);
    EXPECT_EQ(p.startDelaySeconds, 10);
    EXPECT_EQ(p.lowThreadPriority, 1);
    EXPECT_EQ(p.showTrayIcon, 1);
    EXPECT_EQ(p.showOldImageAtStartup, 1);
    EXPECT_EQ(p.timeBiasMinutes, 0);
    EXPECT_EQ(p.terminatorShiftMinutes, 0);
    EXPECT_EQ(p.showAdditionalMapsInfo, 1);
    EXPECT_EQ(p.cloudType, 1);
    EXPECT_EQ(p.cloudDataMode, 0);
    EXPECT_EQ(p.downloadIntervalHours, 6);
    EXPECT_EQ(p.proxyMode, 0);
    EXPECT_EQ(p.proxyPort, 8080);
    EXPECT_EQ(p.showMainDialogOnManualStart, 1);
    EXPECT_EQ(p.cloudPassword[0], '\0');
    EXPECT_EQ(p.proxyPassword[0], '\0');
}

TEST(DynamicStateRecord, BuiltInAddressesAreTheDownloadServerAndTheLiveCloudMap)
{
    const DynamicState& d = dynamicStateDefaults();
    std::string url1 = d.clouds1Url, url2 = d.clouds2Url;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(url1.rfind("http://", 0), 0u);
    // The expected ending is 21 characters long. Only the scheme and this ending are pinned, not
    // the host between them.
    EXPECT_EQ(url1.substr(url1.size() - 21), "/Download/clouds1.dat");
    EXPECT_EQ(url2, "https://clouds.matteason.co.uk/images/2048x1024/clouds.jpg");
    EXPECT_EQ(d.clouds1LastDownload, 0);
    EXPECT_EQ(d.clouds2LastModified[0], '\0');
}

}  // namespace
