// Built-in values of the Preferences and dynamic-state records.
// Platform-independent.
#include "settings/preferences.h"

#include <cstring>

#ifndef LUMATERRA_DOWNLOAD_HOST
// Has to be a string literal, because builtInClouds1Url joins it to its neighbours at compile
// time; a build may define its own host beforehand.
#define LUMATERRA_DOWNLOAD_HOST "download.lumaterra.net"
#endif

namespace {

Preferences makePreferenceDefaults()
{
    Preferences p;
    // Clears the reserved bytes and the text tails too, so no stray memory gets into the byte
    // image. Fields not set below start as 0 or empty; restorePasswords relies on this, as it
    // fills only empty password fields.
    std::memset(&p, 0, sizeof p);
    p.startDelaySeconds = 10;
    p.lowThreadPriority = 1;
    p.showTrayIcon = 1;
    p.showOldImageAtStartup = 1;
    p.showAdditionalMapsInfo = 1;
    p.cloudType = 1;
    p.cloudDataMode = 0;
    p.downloadIntervalHours = 6;
    p.proxyPort = 8080;
    p.showMainDialogOnManualStart = 1;
    return p;
}

DynamicState makeDynamicStateDefaults()
{
    DynamicState d;
    std::memset(&d, 0, sizeof d);
    std::strcpy(d.clouds1Url, builtInClouds1Url());
    std::strcpy(d.clouds2Url, builtInClouds2Url());
    return d;
}

const Preferences builtInPreferences = makePreferenceDefaults();
const DynamicState builtInDynamicState = makeDynamicStateDefaults();

}  // namespace

// Built apart from the constant copies, so changes to the live records leave the defaults intact.
Preferences preferences = makePreferenceDefaults();
DynamicState dynamicState = makeDynamicStateDefaults();

const char* builtInClouds1Url()
{
    return "http://" LUMATERRA_DOWNLOAD_HOST "/Download/clouds1.dat";
}
// The public live cloud map (greyscale, 2048 x 1024, remade every three hours).
const char* builtInClouds2Url()
{
    return "https://clouds.matteason.co.uk/images/2048x1024/clouds.jpg";
}

const Preferences& preferenceDefaults()
{
    return builtInPreferences;
}
const DynamicState& dynamicStateDefaults()
{
    return builtInDynamicState;
}
