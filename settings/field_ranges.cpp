// Range tables of the view settings and Preferences fields, and the check of
// a field's numbers against them. Platform-independent.
#include "settings/field_ranges.h"

#include <cstdint>
#include <cstring>

#include "settings/record_fields.h"

namespace {

// Holds the allowed bounds of the settings fields and tests the numbers in a record against them.
// A caller takes one of the two tables, looks up a field's row by name, and passes that row with
// the record and the field's description to the check. The check walks the field's elements, turns
// each into a double whatever its stored type, and compares it with the bounds. The tables are
// constant and nothing else is kept between calls.
constexpr double pi = 3.141592653589793;
// Gives the last column of the rows a readable name. The 0, 0 bounds beside it are only fillers:
// fieldWithinRange does not look at the flag and would accept nothing but 0, so a caller has to
// test runTime first.
constexpr bool runTime = true;

// Both bounds are inclusive, and one row serves every element of an array field. Rows are found by
// their name, so their order does not affect the lookup, but a renamed field needs its row renamed
// too.
const FieldRange viewRangeTable[] = {
    {"formatVersion", 3, 3, false},
    {"formatRevision", 4, 4, false},
    {"mapWidth", 0, 0, runTime},
    {"mapHeight", 0, 0, runTime},
    {"renderTime", 0, 0, runTime},
    {"lastRenderTime", 0, 0, runTime},
    {"active", 0, 1, false},
    {"activateAfterMinutes", 1, 1000, false},
    {"updateEnabled", 0, 1, false},
    {"updateMinutes", 0, 1000, false},
    {"viewLatitude", 0, 0, runTime},
    {"viewLongitude", 0, 0, runTime},
    {"outputWidth", 0, 0, runTime},
    {"outputHeight", 0, 0, runTime},
    {"sourceRect", 0, 0, runTime},
    {"earthRect", 0, 0, runTime},
    {"areaRect", 0, 0, runTime},
    {"screenArea", 0, 1, false},
    {"originX", -5, 5, false},
    {"originY", -5, 5, false},
    {"viewpointX", 0, 1, false},
    {"viewpointY", 0, 1, false},
    {"zoom", 0.01, 5, false},
    {"randomizeAreaPosition", 0, 1, false},
    {"randomizeAreaSize", 0, 1, false},
    {"projection", 0, 1, false},
    {"viewMode", 0, 3, false},
    {"sunViewLatitudeOffset", -pi / 2, pi / 2, false},
    {"sunViewLongitudeOffset", -pi, pi, false},
    {"keepViewpointOnScreen", 0, 1, false},
    {"cameraPointCount", 0, 20, false},
    {"dayViewEnabled", 0, 1, false},
    {"urbanVisibility", 0, 100, false},
    {"urbanDensity", 0, 100, false},
    {"sunReflectionBrightness", 0, 100, false},
    {"sunReflectionSize", 0, 100, false},
    {"dayBrightness", -100, 100, false},
    {"dayContrast", -100, 100, false},
    {"dayColor", -100, 100, false},
    {"nightViewEnabled", 0, 1, false},
    {"nightLightsBrightness", 0, 100, false},
    {"nightLightsDensity", 0, 100, false},
    {"colorizationIntensity", 0, 100, false},
    {"earthShadowDarkness", 0, 100, false},
    {"earthShadowSize", 0, 100, false},
    {"nightBrightness", -100, 100, false},
    {"nightContrast", -100, 100, false},
    {"nightColor", -100, 100, false},
    {"transitionMinutesEquator", 0, 1440, false},
    {"transitionMinutesPolar", 0, 1440, false},
    {"cloudsEnabled", 0, 1, false},
    {"cloudDensity", -100, 100, false},
    {"cloudOpacity", 0, 100, false},
    {"citiesEnabled", 0, 1, false},
    {"labelFontSize", 4, 40, false},
    {"labelBoxOpacity", 0, 100, false},
    {"labelBold", 0, 1, false},
    {"labelShadow", 0, 1, false},
    {"cityCount", 0, 128, false},
    {"cityEntries", 0, 0xfffff, false},  // city number, label position, name and time bits
    {"backgroundEnabled", 0, 1, false},
    {"backgroundImageEnabled", 0, 1, false},
    {"backgroundImageRandomPosition", 0, 1, false},
    {"starsEnabled", 0, 1, false},
    {"starsBrightness", 0, 100, false},
    {"starsDensity", 0, 100, false},
    {"smoothingEnabled", 0, 1, false},
    {"filterMode", 0, 2, false},
    {"antiAliasingEnabled", 0, 1, false},
    {"antiAliasingSmoothness", 1, 100, false},
    {"atmosphereEnabled", 0, 1, false},
    {"atmosphereThickness", 0, 100, false},
    {"atmosphereRefraction", 0, 100, false},
    {"atmosphereOuterDensity", 0, 100, false},
    {"atmosphereInnerDensity", 0, 100, false},
};

// Times are in the unit that the field name ends with: the two shifts of 1440 minutes allow one
// day either way.
const FieldRange preferenceRangeTable[] = {
    {"startWithWindows", 0, 1, false},
    {"startDelaySeconds", 0, 3600, false},
    {"lowThreadPriority", 0, 1, false},
    {"showTrayIcon", 0, 1, false},
    {"showOldImageAtStartup", 0, 1, false},
    {"disableWallpaperIfChanged", 0, 1, false},
    {"multiMonitor", 0, 1, false},
    {"timeBiasMinutes", -1440, 1440, false},
    {"terminatorShiftMinutes", -1440, 1440, false},
    {"showAdditionalMapsInfo", 0, 1, false},
    {"cloudType", 0, 1, false},
    {"cloudDataMode", 0, 2, false},
    {"downloadIntervalHours", 1, 744, false},  // below 3 counts as 3
    {"proxyMode", 0, 1, false},
    {"proxyPort", 1, 65535, false},
    {"proxySslTunnel", 0, 1, false},
    {"proxyNeedsAuth", 0, 1, false},
    {"showMainDialogOnManualStart", 0, 1, false},
};

// The element's value as a double; false for kinds that hold no plain number.
bool readNumber(const unsigned char* place, FieldKind kind, double* valueOut)
{
    switch (kind) {
    case fieldInt8: {
        // Copied rather than read through a cast pointer, because a field's offset need not be
        // aligned for its type. The other multi-byte kinds do the same.
        int8_t v;
        std::memcpy(&v, place, 1);
        *valueOut = v;
        return true;
    }
    case fieldUInt8:
        *valueOut = *place;
        return true;
    case fieldInt32: {
        int32_t v;
        std::memcpy(&v, place, 4);
        *valueOut = v;
        return true;
    }
    case fieldUInt32: {
        uint32_t v;
        std::memcpy(&v, place, 4);
        *valueOut = v;
        return true;
    }
    case fieldInt64: {
        int64_t v;
        std::memcpy(&v, place, 8);
        *valueOut = static_cast<double>(v);
        return true;
    }
    case fieldDouble:
        std::memcpy(valueOut, place, 8);
        return true;
    default:
        return false;
    }
}

// The distance between neighbouring elements of a field. The default covers the 8-byte kinds;
// kinds that readNumber refuses also land there, but they are given up at element 0, where the
// size is multiplied by 0.
size_t numberSize(FieldKind kind)
{
    switch (kind) {
    case fieldInt8:
    case fieldUInt8:
        return 1;
    case fieldInt32:
    case fieldUInt32:
        return 4;
    default:
        return 8;
    }
}

}  // namespace

// The result only points at the static table, so it is cheap to copy, stays valid while the
// program runs and must not be freed.
FieldRangeTable viewSettingsRanges()
{
    return {viewRangeTable, sizeof viewRangeTable / sizeof viewRangeTable[0]};
}

FieldRangeTable preferencesRanges()
{
    return {preferenceRangeTable, sizeof preferenceRangeTable / sizeof preferenceRangeTable[0]};
}

// A linear search with an exact, case-sensitive comparison; the first match wins. The name must
// not be null, and the result points into the table itself.
const FieldRange* findFieldRange(FieldRangeTable table, const char* name)
{
    for (size_t k = 0; k < table.count; k++)
        if (std::strcmp(table.ranges[k].name, name) == 0)
            return &table.ranges[k];
    return nullptr;
}

// The record must be the one that the field's offset was taken from, since nothing here can check
// that. A field with a count of 0 passes.
bool fieldWithinRange(const void* record, const RecordField& field, const FieldRange& range)
{
    const unsigned char* place = static_cast<const unsigned char*>(record) + field.offset;
    for (int k = 0; k < field.count; k++) {
        double value;
        // A kind without a plain number has nothing to compare, so the field counts as within
        // range.
        if (!readNumber(place + k * numberSize(field.kind), field.kind, &value))
            return true;
        // Written as a negated "inside" test so that a NaN, for which both comparisons are false,
        // is refused. Testing for below low or above high would let it pass.
        if (!(value >= range.low && value <= range.high))
            return false;
    }
    return true;
}
