// The meanings of the fields' values.
#include "linux/cli/field_meanings.h"

#include <cstring>

namespace {

// Holds two fixed tables about settings fields, keyed by record name and field name: what a
// field's values mean, and which fields go unused on Linux. fieldMeaning and unusedOnLinux each
// search one table from the top and compare both names exactly, case included. An entry must
// therefore be spelt as the caller spells the names, or it is not found.
struct Meaning {
    const char* record;  // "view settings" or "preferences", as RecordTables names them
    const char* field;
    const char* text;
};

// Worked example for cityEntries: city number 5 with label corner 2, name and local time shown is
// 5 + 2 * 65536 + 262144 + 524288 = 917509.
const Meaning meanings[] = {
    {"view settings", "projection", "0 = globe, 1 = map"},
    {"view settings", "viewMode",
     "0 = the viewpoint (viewpointX, viewpointY), 1 = from the Sun plus the offsets, 2 = camera path, 3 = random"},
    {"view settings", "screenArea",
     "left, top, right, bottom as fractions of the picture (left < right, top < bottom)"},
    {"view settings", "filterMode", "0 = off (fastest), 1 = only for zoom above 100%, 2 = always (slowest)"},
    {"view settings", "viewpointX", "0 = 180 degrees west .. 1 = 180 degrees east"},
    {"view settings", "viewpointY", "0 = north pole .. 1 = south pole"},
    {"view settings", "cityEntries",
     "bits 0-15 city number, 16-17 label corner, 18 name, 19 local time (settings --city sets them by name)"},
    {"view settings", "updateMinutes", "minutes between two pictures of the daemon"},
    {"view settings", "active", "1 = the daemon keeps this view as the wallpaper"},
    {"view settings", "updateEnabled", "0 = the daemon keeps the picture it has"},
    {"preferences", "cloudType", "0 = synthetic (60 KB), 1 = satellite photo (1 MB)"},
    {"preferences", "cloudDataMode",
     "0 = no internet connection, 1 = download every downloadIntervalHours, 2 = manual"},
    {"preferences", "proxyMode", "0 = direct connection, 1 = through proxyHost:proxyPort"},
    {"preferences", "timeBiasMinutes", "minutes added to the clock for everything shown"},
    {"preferences", "terminatorShiftMinutes", "minutes the day/night line is moved"},
};

// Fields of the Windows program only: its start-up, tray icon, dialogs,
// screen-saver time-out, multi-monitor and wallpaper-change handling.
const Meaning unused[] = {
    {"preferences", "startWithWindows", nullptr},
    {"preferences", "startDelaySeconds", nullptr},
    {"preferences", "showTrayIcon", nullptr},
    {"preferences", "showOldImageAtStartup", nullptr},
    {"preferences", "disableWallpaperIfChanged", nullptr},
    {"preferences", "multiMonitor", nullptr},
    {"preferences", "showAdditionalMapsInfo", nullptr},
    {"preferences", "showMainDialogOnManualStart", nullptr},
    {"preferences", "lowThreadPriority", nullptr},
    {"view settings", "activateAfterMinutes", nullptr},
};

}  // namespace

// Both names must match: "projection" has a text under "view settings" but gives null under
// "preferences". The text returned is constant and not the caller's to free. Null also tells that
// a field has no entry, so callers must check before printing.
const char* fieldMeaning(const char* recordName, const char* fieldName)
{
    for (const Meaning& m : meanings)
        if (std::strcmp(m.record, recordName) == 0 && std::strcmp(m.field, fieldName) == 0)
            return m.text;
    return nullptr;
}

// Only the presence of an entry counts here; its text is null, and fieldMeaning does not search
// this table.
bool unusedOnLinux(const char* recordName, const char* fieldName)
{
    for (const Meaning& m : unused)
        if (std::strcmp(m.record, recordName) == 0 && std::strcmp(m.field, fieldName) == 0)
            return true;
    return false;
}
