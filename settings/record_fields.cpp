// Name tables of the settings records and text conversion of their fields.
// Platform-independent.
#include "settings/record_fields.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "settings/preferences.h"
#include "settings/view_settings.h"

#define VIEW_FIELD(name, kind, count) {#name, offsetof(ViewSettings, name), kind, count}
#define PREF_FIELD(name, kind, count) {#name, offsetof(Preferences, name), kind, count}
#define DYN_FIELD(name, kind, count) {#name, offsetof(DynamicState, name), kind, count}

namespace {

const RecordField viewFieldTable[] = {
    VIEW_FIELD(formatVersion, fieldInt32, 1),
    VIEW_FIELD(formatRevision, fieldInt32, 1),
    VIEW_FIELD(mapName, fieldText, 64),
    VIEW_FIELD(mapWidth, fieldInt32, 1),
    VIEW_FIELD(mapHeight, fieldInt32, 1),
    VIEW_FIELD(renderTime, fieldInt32, 9),
    VIEW_FIELD(lastRenderTime, fieldInt64, 1),
    VIEW_FIELD(active, fieldUInt8, 1),
    VIEW_FIELD(activateAfterMinutes, fieldInt32, 1),
    VIEW_FIELD(updateEnabled, fieldUInt8, 1),
    VIEW_FIELD(updateMinutes, fieldInt32, 1),
    VIEW_FIELD(viewLatitude, fieldDouble, 1),
    VIEW_FIELD(viewLongitude, fieldDouble, 1),
    VIEW_FIELD(outputWidth, fieldInt32, 1),
    VIEW_FIELD(outputHeight, fieldInt32, 1),
    VIEW_FIELD(sourceRect, fieldInt32, 4),
    VIEW_FIELD(earthRect, fieldInt32, 4),
    VIEW_FIELD(areaRect, fieldInt32, 4),
    VIEW_FIELD(screenArea, fieldDouble, 4),
    VIEW_FIELD(originX, fieldDouble, 1),
    VIEW_FIELD(originY, fieldDouble, 1),
    VIEW_FIELD(viewpointX, fieldDouble, 1),
    VIEW_FIELD(viewpointY, fieldDouble, 1),
    VIEW_FIELD(zoom, fieldDouble, 1),
    VIEW_FIELD(randomizeAreaPosition, fieldUInt8, 1),
    VIEW_FIELD(randomizeAreaSize, fieldUInt8, 1),
    VIEW_FIELD(projection, fieldUInt8, 1),
    VIEW_FIELD(viewMode, fieldUInt8, 1),
    VIEW_FIELD(sunViewLatitudeOffset, fieldDouble, 1),
    VIEW_FIELD(sunViewLongitudeOffset, fieldDouble, 1),
    VIEW_FIELD(keepViewpointOnScreen, fieldUInt8, 1),
    VIEW_FIELD(cameraPointCount, fieldUInt8, 1),
    VIEW_FIELD(cameraPoints, fieldCameraPoint, maxCameraPoints),
    VIEW_FIELD(dayViewEnabled, fieldUInt8, 1),
    VIEW_FIELD(urbanVisibility, fieldUInt8, 1),
    VIEW_FIELD(urbanDensity, fieldUInt8, 1),
    VIEW_FIELD(sunReflectionBrightness, fieldUInt8, 1),
    VIEW_FIELD(sunReflectionSize, fieldUInt8, 1),
    VIEW_FIELD(dayBrightness, fieldInt8, 1),
    VIEW_FIELD(dayContrast, fieldInt8, 1),
    VIEW_FIELD(dayColor, fieldInt8, 1),
    VIEW_FIELD(nightViewEnabled, fieldUInt8, 1),
    VIEW_FIELD(nightLightsBrightness, fieldUInt8, 1),
    VIEW_FIELD(nightLightsDensity, fieldUInt8, 1),
    VIEW_FIELD(colorizationIntensity, fieldUInt8, 1),
    VIEW_FIELD(colorizationColor, fieldColor, 1),
    VIEW_FIELD(earthShadowDarkness, fieldUInt8, 1),
    VIEW_FIELD(earthShadowSize, fieldUInt8, 1),
    VIEW_FIELD(nightBrightness, fieldInt8, 1),
    VIEW_FIELD(nightContrast, fieldInt8, 1),
    VIEW_FIELD(nightColor, fieldInt8, 1),
    VIEW_FIELD(transitionMinutesEquator, fieldInt32, 1),
    VIEW_FIELD(transitionMinutesPolar, fieldInt32, 1),
    VIEW_FIELD(cloudsEnabled, fieldUInt8, 1),
    VIEW_FIELD(cloudDensity, fieldInt8, 1),
    VIEW_FIELD(cloudOpacity, fieldUInt8, 1),
    VIEW_FIELD(citiesEnabled, fieldUInt8, 1),
    VIEW_FIELD(labelTextColor, fieldColor, 1),
    VIEW_FIELD(labelBoxColor, fieldColor, 1),
    VIEW_FIELD(labelFrameColor, fieldColor, 1),
    VIEW_FIELD(labelArrowColor, fieldColor, 1),
    VIEW_FIELD(labelFontSize, fieldInt8, 1),
    VIEW_FIELD(labelBoxOpacity, fieldInt8, 1),
    VIEW_FIELD(labelBold, fieldUInt8, 1),
    VIEW_FIELD(labelShadow, fieldUInt8, 1),
    VIEW_FIELD(cityCount, fieldUInt8, 1),
    VIEW_FIELD(cityEntries, fieldUInt32, maxDisplayCities),
    VIEW_FIELD(backgroundEnabled, fieldUInt8, 1),
    VIEW_FIELD(backgroundColor, fieldColor, 1),
    VIEW_FIELD(backgroundImageEnabled, fieldUInt8, 1),
    VIEW_FIELD(backgroundImagePath, fieldText, 260),
    VIEW_FIELD(backgroundImageRandomPosition, fieldUInt8, 1),
    VIEW_FIELD(starsEnabled, fieldUInt8, 1),
    VIEW_FIELD(starsBrightness, fieldUInt8, 1),
    VIEW_FIELD(starsDensity, fieldUInt8, 1),
    VIEW_FIELD(smoothingEnabled, fieldUInt8, 1),
    VIEW_FIELD(filterMode, fieldUInt8, 1),
    VIEW_FIELD(antiAliasingEnabled, fieldUInt8, 1),
    VIEW_FIELD(antiAliasingSmoothness, fieldUInt8, 1),
    VIEW_FIELD(atmosphereEnabled, fieldUInt8, 1),
    VIEW_FIELD(atmosphereThickness, fieldInt8, 1),
    VIEW_FIELD(atmosphereRefraction, fieldInt8, 1),
    VIEW_FIELD(atmosphereOuterDensity, fieldInt8, 1),
    VIEW_FIELD(atmosphereInnerDensity, fieldInt8, 1),
    VIEW_FIELD(atmosphereOuterColor, fieldColor, 1),
    VIEW_FIELD(atmosphereInnerColor, fieldColor, 1),
};

const RecordField preferenceFieldTable[] = {
    PREF_FIELD(startWithWindows, fieldUInt8, 1),
    PREF_FIELD(startDelaySeconds, fieldInt32, 1),
    PREF_FIELD(lowThreadPriority, fieldUInt8, 1),
    PREF_FIELD(showTrayIcon, fieldUInt8, 1),
    PREF_FIELD(showOldImageAtStartup, fieldUInt8, 1),
    PREF_FIELD(disableWallpaperIfChanged, fieldUInt8, 1),
    PREF_FIELD(multiMonitor, fieldUInt8, 1),
    PREF_FIELD(timeBiasMinutes, fieldInt32, 1),
    PREF_FIELD(terminatorShiftMinutes, fieldInt32, 1),
    PREF_FIELD(showAdditionalMapsInfo, fieldUInt8, 1),
    PREF_FIELD(cloudType, fieldInt32, 1),
    PREF_FIELD(cloudDataMode, fieldInt32, 1),
    PREF_FIELD(downloadIntervalHours, fieldInt32, 1),
    PREF_FIELD(cloudUserName, fieldText, 64),
    PREF_FIELD(cloudPassword, fieldText, 64),
    PREF_FIELD(proxyMode, fieldInt32, 1),
    PREF_FIELD(proxyHost, fieldText, 260),
    PREF_FIELD(proxyPort, fieldInt32, 1),
    PREF_FIELD(proxySslTunnel, fieldUInt8, 1),
    PREF_FIELD(proxyNeedsAuth, fieldUInt8, 1),
    PREF_FIELD(proxyUserName, fieldText, 64),
    PREF_FIELD(proxyPassword, fieldText, 64),
    PREF_FIELD(showMainDialogOnManualStart, fieldUInt8, 1),
};

const RecordField dynamicStateFieldTable[] = {
    DYN_FIELD(clouds1Url, fieldText, 1040),
    DYN_FIELD(clouds2Url, fieldText, 1040),
    DYN_FIELD(clouds1LastModified, fieldText, 260),
    DYN_FIELD(clouds2LastModified, fieldText, 260),
    DYN_FIELD(clouds1LastDownload, fieldInt64, 1),
    DYN_FIELD(clouds2LastDownload, fieldInt64, 1),
    DYN_FIELD(clouds1LastCheck, fieldInt64, 1),
    DYN_FIELD(clouds2LastCheck, fieldInt64, 1),
};

size_t elementSize(FieldKind kind)
{
    switch (kind) {
    case fieldInt8:
    case fieldUInt8:
        return 1;
    case fieldInt32:
    case fieldUInt32:
    case fieldColor:
        return 4;
    case fieldInt64:
    case fieldDouble:
        return 8;
    case fieldCameraPoint:
        return sizeof(CameraPoint);
    case fieldText:
        return 1;
    }
    return 1;
}

// Splits comma-separated numbers; false when any one does not parse.
bool parseNumbers(const char* text, std::vector<double>& values)
{
    const char* p = text;
    while (true) {
        errno = 0;
        char* end = nullptr;
        double value = std::strtod(p, &end);
        if (end == p || errno == ERANGE || !std::isfinite(value))
            return false;
        values.push_back(value);
        while (*end == ' ')
            end++;
        if (*end == '\0')
            return true;
        if (*end != ',')
            return false;
        p = end + 1;
    }
}

bool isWhole(double value, double low, double high)
{
    return value == std::floor(value) && value >= low && value <= high;
}

bool storeNumber(unsigned char* place, FieldKind kind, double value)
{
    switch (kind) {
    case fieldInt8: {
        if (!isWhole(value, INT8_MIN, INT8_MAX))
            return false;
        int8_t v = static_cast<int8_t>(value);
        std::memcpy(place, &v, 1);
        return true;
    }
    case fieldUInt8: {
        if (!isWhole(value, 0, UINT8_MAX))
            return false;
        uint8_t v = static_cast<uint8_t>(value);
        std::memcpy(place, &v, 1);
        return true;
    }
    case fieldInt32: {
        if (!isWhole(value, INT32_MIN, INT32_MAX))
            return false;
        int32_t v = static_cast<int32_t>(value);
        std::memcpy(place, &v, 4);
        return true;
    }
    case fieldUInt32: {
        if (!isWhole(value, 0, UINT32_MAX))
            return false;
        uint32_t v = static_cast<uint32_t>(value);
        std::memcpy(place, &v, 4);
        return true;
    }
    case fieldInt64: {
        if (!isWhole(value, -9.2e18, 9.2e18))
            return false;
        int64_t v = static_cast<int64_t>(value);
        std::memcpy(place, &v, 8);
        return true;
    }
    case fieldDouble:
        std::memcpy(place, &value, 8);
        return true;
    default:
        return false;
    }
}

bool setColor(unsigned char* place, const std::vector<double>& values)
{
    if (values.size() != 3)
        return false;
    for (double v : values)
        if (!isWhole(v, 0, 255))
            return false;
    ColorRef color = makeColor(static_cast<uint8_t>(values[0]), static_cast<uint8_t>(values[1]),
                               static_cast<uint8_t>(values[2]));
    std::memcpy(place, &color, 4);
    return true;
}

bool setCameraPoints(unsigned char* place, int count, const std::vector<double>& values)
{
    if (values.size() % 4 != 0 || values.size() / 4 > static_cast<size_t>(count))
        return false;
    for (size_t i = 0; i < values.size(); i += 4) {
        if (!isWhole(values[i + 3], INT32_MIN, INT32_MAX))
            return false;
        CameraPoint point = {values[i], values[i + 1], values[i + 2], static_cast<int32_t>(values[i + 3]), 0};
        std::memcpy(place + i / 4 * sizeof point, &point, sizeof point);
    }
    return true;
}

std::string formatNumber(const unsigned char* place, FieldKind kind)
{
    char text[128];
    switch (kind) {
    case fieldInt8: {
        int8_t v;
        std::memcpy(&v, place, 1);
        std::snprintf(text, sizeof text, "%d", v);
        break;
    }
    case fieldUInt8:
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(*place));
        break;
    case fieldInt32: {
        int32_t v;
        std::memcpy(&v, place, 4);
        std::snprintf(text, sizeof text, "%" PRId32, v);
        break;
    }
    case fieldUInt32: {
        uint32_t v;
        std::memcpy(&v, place, 4);
        std::snprintf(text, sizeof text, "%" PRIu32, v);
        break;
    }
    case fieldInt64: {
        int64_t v;
        std::memcpy(&v, place, 8);
        std::snprintf(text, sizeof text, "%" PRId64, v);
        break;
    }
    case fieldDouble: {
        double v;
        std::memcpy(&v, place, 8);
        std::snprintf(text, sizeof text, "%.17g", v);
        break;
    }
    case fieldColor: {
        ColorRef c;
        std::memcpy(&c, place, 4);
        std::snprintf(text, sizeof text, "%u,%u,%u", colorRed(c), colorGreen(c), colorBlue(c));
        break;
    }
    case fieldCameraPoint: {
        CameraPoint p;
        std::memcpy(&p, place, sizeof p);
        std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g,%" PRId32, p.latitude, p.longitude, p.zoom, p.minutes);
        break;
    }
    default:
        text[0] = '\0';
    }
    return text;
}

}  // namespace

RecordFieldTable viewSettingsFields()
{
    return {viewFieldTable, sizeof viewFieldTable / sizeof viewFieldTable[0]};
}

RecordFieldTable preferencesFields()
{
    return {preferenceFieldTable, sizeof preferenceFieldTable / sizeof preferenceFieldTable[0]};
}

RecordFieldTable dynamicStateFields()
{
    return {dynamicStateFieldTable, sizeof dynamicStateFieldTable / sizeof dynamicStateFieldTable[0]};
}

const RecordField* findRecordField(RecordFieldTable table, const char* name)
{
    for (size_t i = 0; i < table.count; i++)
        if (std::strcmp(table.fields[i].name, name) == 0)
            return &table.fields[i];
    return nullptr;
}

bool setRecordField(void* record, const RecordField& field, const char* text)
{
    unsigned char* place = static_cast<unsigned char*>(record) + field.offset;
    if (field.kind == fieldText) {
        size_t length = std::strlen(text);
        if (length >= static_cast<size_t>(field.count))
            return false;
        std::memset(place, 0, field.count);
        std::memcpy(place, text, length);
        return true;
    }

    std::vector<double> values;
    if (!parseNumbers(text, values))
        return false;
    // Work on a copy so that a bad value leaves the record untouched.
    size_t width = elementSize(field.kind) * field.count;
    std::vector<unsigned char> scratch(place, place + width);
    bool ok;
    if (field.kind == fieldColor)
        ok = setColor(scratch.data(), values);
    else if (field.kind == fieldCameraPoint)
        ok = setCameraPoints(scratch.data(), field.count, values);
    else {
        ok = values.size() <= static_cast<size_t>(field.count);
        for (size_t i = 0; ok && i < values.size(); i++)
            ok = storeNumber(scratch.data() + i * elementSize(field.kind), field.kind, values[i]);
    }
    if (ok)
        std::memcpy(place, scratch.data(), width);
    return ok;
}

std::string formatRecordField(const void* record, const RecordField& field)
{
    const unsigned char* place = static_cast<const unsigned char*>(record) + field.offset;
    if (field.kind == fieldText) {
        size_t length = strnlen(reinterpret_cast<const char*>(place), field.count);
        return std::string(reinterpret_cast<const char*>(place), length);
    }
    std::string text;
    for (int i = 0; i < field.count; i++) {
        if (i > 0)
            text += ',';
        text += formatNumber(place + i * elementSize(field.kind), field.kind);
    }
    return text;
}
