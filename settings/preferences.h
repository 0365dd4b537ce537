// The Preferences record (568 bytes) and the dynamic-state record (2632
// bytes): program-wide settings and the cloud download state, each the exact
// byte image of its settings file. Platform-independent.
#pragma once
#include <cstddef>
#include <cstdint>

// Field order, widths and reserved bytes together fix the file format: moving or resizing one
// shifts what existing files mean. The reserved arrays name the gaps that alignment would
// otherwise leave as padding.
struct Preferences {
    uint8_t startWithWindows;
    // Fills offsets 1 to 3, so the 32-bit delay starts at 4.
    uint8_t reserved1[3];
    int32_t startDelaySeconds;
    uint8_t lowThreadPriority;
    uint8_t showTrayIcon;
    uint8_t showOldImageAtStartup;
    uint8_t disableWallpaperIfChanged;
    uint8_t multiMonitor;
    uint8_t reserved13[3];
    int32_t timeBiasMinutes;
    int32_t terminatorShiftMinutes;
    uint8_t showAdditionalMapsInfo;
    uint8_t reserved25[3];
    int32_t cloudType;      // 0 synthetic, 1 satellite photo
    int32_t cloudDataMode;  // 0 random, 1 download every N hours, 2 manual download
    // The bounds check on files accepts negative numbers here, down to -10000, so code that uses
    // the interval must not assume it is positive.
    int32_t downloadIntervalHours;
    char cloudUserName[64];
    // An empty first byte is what lets restorePasswords fill this field; its width must equal that
    // of proxyPassword.
    char cloudPassword[64];
    int32_t proxyMode;  // 0 direct, 1 through a proxy
    char proxyHost[260];
    // Needs no filler before it: 172 + 260 = 432, already a multiple of 4.
    int32_t proxyPort;
    uint8_t proxySslTunnel;
    uint8_t proxyNeedsAuth;
    char proxyUserName[64];
    char proxyPassword[64];
    uint8_t showMainDialogOnManualStart;
    // Brings 567 bytes up to 568, the multiple of 4 that the 32-bit fields require of the whole
    // size.
    uint8_t reserved567;
};

// These checks turn an accidental layout change into a build error, where it would otherwise
// misread stored files.
static_assert(sizeof(Preferences) == 568);
static_assert(offsetof(Preferences, startDelaySeconds) == 4);
static_assert(offsetof(Preferences, lowThreadPriority) == 8);
static_assert(offsetof(Preferences, showTrayIcon) == 9);
static_assert(offsetof(Preferences, showOldImageAtStartup) == 10);
static_assert(offsetof(Preferences, disableWallpaperIfChanged) == 11);
static_assert(offsetof(Preferences, multiMonitor) == 12);
static_assert(offsetof(Preferences, timeBiasMinutes) == 16);
static_assert(offsetof(Preferences, terminatorShiftMinutes) == 20);
static_assert(offsetof(Preferences, showAdditionalMapsInfo) == 24);
static_assert(offsetof(Preferences, cloudType) == 28);
static_assert(offsetof(Preferences, cloudDataMode) == 32);
static_assert(offsetof(Preferences, downloadIntervalHours) == 36);
static_assert(offsetof(Preferences, cloudUserName) == 40);
static_assert(offsetof(Preferences, cloudPassword) == 104);
static_assert(offsetof(Preferences, proxyMode) == 168);
static_assert(offsetof(Preferences, proxyHost) == 172);
static_assert(offsetof(Preferences, proxyPort) == 432);
static_assert(offsetof(Preferences, proxySslTunnel) == 436);
static_assert(offsetof(Preferences, proxyNeedsAuth) == 437);
static_assert(offsetof(Preferences, proxyUserName) == 438);
static_assert(offsetof(Preferences, proxyPassword) == 502);
static_assert(offsetof(Preferences, showMainDialogOnManualStart) == 566);

// Has no reserved bytes: the four texts take 1040 + 1040 + 260 + 260 = 2600 bytes, a multiple of
// 8, so the four 64-bit moments follow directly and end at 2632.
struct DynamicState {
    char clouds1Url[1040];
    char clouds2Url[1040];
    char clouds1LastModified[260];
    char clouds2LastModified[260];
    // The bounds table for this record accepts 0 up to the end of the year 9999 in each of the
    // four moments.
    int64_t clouds1LastDownload;
    int64_t clouds2LastDownload;
    int64_t clouds1LastCheck;
    int64_t clouds2LastCheck;
};

static_assert(sizeof(DynamicState) == 2632);
static_assert(offsetof(DynamicState, clouds2Url) == 1040);
static_assert(offsetof(DynamicState, clouds1LastModified) == 2080);
static_assert(offsetof(DynamicState, clouds2LastModified) == 2340);
static_assert(offsetof(DynamicState, clouds1LastDownload) == 2600);
static_assert(offsetof(DynamicState, clouds2LastDownload) == 2608);
static_assert(offsetof(DynamicState, clouds1LastCheck) == 2616);
static_assert(offsetof(DynamicState, clouds2LastCheck) == 2624);

// The initial cloud data addresses: the synthetic data on the download
// server (whose host is a build setting), the satellite data from the public
// live cloud map (https://clouds.matteason.co.uk, made from EUMETSAT data).
const char* builtInClouds1Url();
// Both return constant text that lives as long as the program, so callers must not free it.
const char* builtInClouds2Url();

// Both refer to constant records separate from the live ones; copy from them to reset a setting.
const Preferences& preferenceDefaults();
const DynamicState& dynamicStateDefaults();

// The two live records, program-wide; the main thread changes them.
extern Preferences preferences;
// Both are filled during the static initialisation of preferences.cpp, so an initialiser of a
// global in another source file must not rely on their values.
extern DynamicState dynamicState;
