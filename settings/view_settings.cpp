// The built-in view settings records and the version check.
// Platform-independent.
#include "settings/view_settings.h"

#include <cstring>

namespace {

// Values common to all three built-in records; the three differ only where
// the picture they are for differs (globe with stars for the screen saver,
// a plain, fast map for the preview).
ViewSettings commonDefaults()
{
    ViewSettings s;
    // Every field not assigned below stays zero, reserved bytes, camera points and city entries
    // included, so the record image never carries indeterminate bytes.
    std::memset(&s, 0, sizeof s);
    s.formatVersion = currentFormatVersion;
    s.formatRevision = currentFormatRevision;
    // The name and its terminator must fit the 64 bytes of mapName; this one takes 21.
    std::strcpy(s.mapName, "Photographic (10 km)");
    s.mapWidth = 4320;
    s.mapHeight = 2160;
    s.active = 1;
    s.updateEnabled = 1;
    s.activateAfterMinutes = 10;
    s.updateMinutes = 10;
    // Left, top, right and bottom as fractions: 0, 0, 1, 1 selects the whole picture.
    s.screenArea[0] = 0;
    s.screenArea[1] = 0;
    s.screenArea[2] = 1;
    s.screenArea[3] = 1;
    s.viewpointX = 0.5;
    s.viewpointY = 0.5;
    s.zoom = 0.01;
    s.projection = projectionMap;
    s.viewMode = viewSelectedArea;
    s.dayViewEnabled = 1;
    s.urbanVisibility = 50;
    s.urbanDensity = 50;
    s.sunReflectionBrightness = 50;
    s.sunReflectionSize = 50;
    s.nightViewEnabled = 1;
    s.nightLightsBrightness = 50;
    s.nightLightsDensity = 50;
    s.colorizationIntensity = 75;
    s.colorizationColor = makeColor(50, 70, 120);
    s.earthShadowDarkness = 70;
    s.earthShadowSize = 70;
    s.nightBrightness = -40;
    s.nightContrast = -30;
    s.nightColor = -20;
    s.transitionMinutesEquator = 90;
    s.transitionMinutesPolar = 120;
    s.cloudsEnabled = 1;
    s.cloudDensity = 0;
    s.cloudOpacity = 100;
    s.labelTextColor = makeColor(0, 0, 0);
    s.labelBoxColor = makeColor(255, 255, 225);
    s.labelFrameColor = makeColor(0, 0, 0);
    s.labelArrowColor = makeColor(255, 0, 0);
    s.labelFontSize = 12;
    s.labelBoxOpacity = 70;
    s.backgroundColor = makeColor(0, 0, 0);
    s.starsBrightness = 50;
    s.starsDensity = 50;
    s.smoothingEnabled = 1;
    s.filterMode = 1;
    s.antiAliasingSmoothness = 30;
    s.atmosphereEnabled = 1;
    s.atmosphereThickness = 40;
    s.atmosphereRefraction = 50;
    s.atmosphereOuterDensity = 50;
    s.atmosphereInnerDensity = 40;
    s.atmosphereOuterColor = makeColor(64, 80, 170);
    s.atmosphereInnerColor = makeColor(50, 69, 240);
    return s;
}

// Builds on the common record, so a value changed there reaches the screen saver too unless it is
// set again here.
ViewSettings makeScreenSaverDefaults()
{
    ViewSettings s = commonDefaults();
    s.projection = projectionGlobe;
    s.viewMode = viewFromSun;
    // This is pi/2, a quarter turn; the common record leaves the offset at 0.
    s.sunViewLongitudeOffset = 1.5707963267948966;
    s.backgroundEnabled = 1;
    s.starsEnabled = 1;
    return s;
}

// Keeps the map projection, the selected-area view, the day view and smoothing of the common
// record, and switches off or zeroes the effects listed here.
ViewSettings makePreviewTemplate()
{
    ViewSettings s = commonDefaults();
    s.urbanVisibility = 0;
    s.urbanDensity = 0;
    s.sunReflectionBrightness = 0;
    s.sunReflectionSize = 0;
    s.nightViewEnabled = 0;
    s.nightLightsBrightness = 0;
    s.cloudsEnabled = 0;
    s.atmosphereEnabled = 0;
    s.atmosphereThickness = 0;
    s.atmosphereRefraction = 0;
    s.atmosphereOuterDensity = 0;
    s.atmosphereInnerDensity = 0;
    return s;
}

// These are built by function calls before main, so a static object in another source file must
// not read them while it is itself being constructed.
const ViewSettings builtInWallpaper = commonDefaults();
const ViewSettings builtInScreenSaver = makeScreenSaverDefaults();
const ViewSettings builtInPreview = makePreviewTemplate();

}  // namespace

// Both copies hold complete built-in records from the start, even before any settings file has
// been read.
ViewSettings viewCopies[2] = {commonDefaults(), makeScreenSaverDefaults()};

bool isCompatibleRecord(int32_t formatVersion, int32_t formatRevision)
{
    // A negative version is accepted only as the exact pair -3, -4.
    if (formatVersion < 0)
        return formatVersion == -currentFormatVersion && formatRevision == -currentFormatRevision;
    // Both numbers are compared separately, not as one combined version: 2 with revision 4 passes,
    // but 2 with revision 5 fails although version 2 is older than 3.
    return formatVersion <= currentFormatVersion && formatRevision <= currentFormatRevision;
}

const ViewSettings& wallpaperDefaults()
{
    return builtInWallpaper;
}
const ViewSettings& screenSaverDefaults()
{
    return builtInScreenSaver;
}
const ViewSettings& previewTemplate()
{
    return builtInPreview;
}

void resetViewCopies()
{
    // Assigns the whole record, so run-time fields and reserved bytes are replaced too, while
    // pointers and references to the copies stay valid.
    viewCopies[wallpaperCopy] = builtInWallpaper;
    viewCopies[screenSaverCopy] = builtInScreenSaver;
}
