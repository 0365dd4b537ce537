// Tests of setting and reading record fields by name.
#include "settings/record_fields.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "settings/preferences.h"
#include "settings/record_bounds.h"
#include "settings/view_settings.h"

namespace {

// One typed value: the text goes through setRecordField, and if it is accepted, formatRecordField
// has to give it back.
struct FieldCase {
    const char* name;
    const char* text;
    bool accepted;
    const char* readBack;  // nullptr: same as text
};

TEST(RecordFields, SetAndFormatViewSettingsFields)
{
    // A list shorter than the array sets the leading elements and keeps the rest, but a colour
    // needs exactly three parts and a waypoint all four. Numbers are written with 17 significant
    // digits, so 0.1 comes back as 0.10000000000000001, while 0.25 and 1.5 are exact in binary and
    // come back as typed.
    const FieldCase cases[] = {
        {"zoom", "1.5", true, nullptr},
        {"projection", "0", true, nullptr},
        {"projection", "256", false, nullptr},
        {"dayBrightness", "-100", true, nullptr},
        {"dayBrightness", "-129", false, nullptr},
        {"updateMinutes", "2.5", false, nullptr},
        {"screenArea", "0.25,0,0.75,1", true, nullptr},
        {"screenArea", "0.25,0,0.75,1,5", false, nullptr},
        {"screenArea", "0.1", true, "0.10000000000000001,0,1,1"},  // leading elements only
        {"labelBoxColor", "1,2,3", true, nullptr},
        {"labelBoxColor", "1,2", false, nullptr},
        {"labelBoxColor", "1,2,300", false, nullptr},
        {"mapName", "Topographic", true, nullptr},
        {"cameraPoints", "0.5,1,2,360", true, nullptr},
        {"cameraPoints", "0.5,1,2", false, nullptr},
        {"cameraPoints", "0.5,1,2,3.5", false, nullptr},
        {"zoom", "abc", false, nullptr},
        {"zoom", "1.5x", false, nullptr},
        {"zoom", "", false, nullptr},
        {"lastRenderTime", "1700000000", true, nullptr},
        {"cameraPoints", "0.5,1,1e300,10", false, nullptr},  // a zoom the loader would throw away
        {"cameraPoints", "1e12,1,2,10", false, nullptr},
        {"zoom", "6", false, nullptr},
        {"zoom", "0", true, nullptr},  // 0 is what an empty box stores
        {"activateAfterMinutes", "5000", false, nullptr},
        {"activateAfterMinutes", "0", true, nullptr},
        {"mapName", "../../etc/passwd", false, nullptr},
        {"sunViewLatitudeOffset", "1.5707963267948966", true, nullptr},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.text);
        // A fresh record for each case, so that no case depends on what an earlier one stored.
        ViewSettings s = wallpaperDefaults();
        ViewSettings before = s;
        const RecordField* field = findRecordField(viewSettingsFields(), c.name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(setRecordField(&s, *field, c.text), c.accepted);
        if (c.accepted) {
            std::string expected = c.readBack ? c.readBack : c.text;
            std::string got = formatRecordField(&s, *field);
            // Compares only the beginning, since an array is written out in full and can be longer
            // than the leading elements that were typed.
            EXPECT_EQ(got.substr(0, expected.size()), expected);
        } else {
            EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0) << "a refused value changed the record";
        }
    }
}

TEST(RecordFields, TextLongerThanItsFieldIsRefused)
{
    ViewSettings s = wallpaperDefaults();
    const RecordField* field = findRecordField(viewSettingsFields(), "mapName");
    ASSERT_NE(field, nullptr);
    // With the terminating zero, 63 characters are the most that the field takes.
    EXPECT_TRUE(setRecordField(&s, *field, std::string(63, 'a').c_str()));
    EXPECT_FALSE(setRecordField(&s, *field, std::string(64, 'b').c_str()));
    // The longer text was refused outright. Cutting it to fit would have left 63 times 'b' here.
    EXPECT_EQ(std::string(s.mapName), std::string(63, 'a'));
}

TEST(RecordFields, EveryNamedFieldLiesInsideItsRecord)
{
    for (RecordFieldTable table : {viewSettingsFields(), preferencesFields()}) {
        // The table is recognised by the address of its field array, which works because the
        // function hands out the same array on each call. A third table in the loop would need its
        // own size here.
        size_t recordSize = table.fields == viewSettingsFields().fields ? sizeof(ViewSettings) : sizeof(Preferences);
        for (size_t i = 0; i < table.count; i++) {
            const RecordField& f = table.fields[i];
            EXPECT_LT(f.offset, recordSize) << f.name;
            // The search must return this very entry. If two entries shared a name, both searches
            // would end at the same one, and the comparison would fail for the other.
            EXPECT_EQ(findRecordField(table, f.name), &f) << "duplicate name " << f.name;
        }
    }
    // An unknown name gives a null pointer, which callers have to test before using the field.
    EXPECT_EQ(findRecordField(viewSettingsFields(), "noSuchField"), nullptr);
    EXPECT_NE(findRecordField(preferencesFields(), "proxyPort"), nullptr);
}

// One set of limits: every number at a field's limit is accepted when typed
// and kept when loaded; one step beyond it is refused when typed, with the
// range, and thrown away when loaded. Over every ranged number of the three
// records, so that no table drifts from another.
struct RecordCase {
    const char* record;
    RecordFieldTable fields;
    FieldBoundsTable bounds;
    // The record as plain bytes, so that one loop can serve three different record types and reach
    // each field by its offset.
    std::vector<unsigned char> builtIn;
};

// Copies the object as it lies in memory, padding included, so that the offsets in the field
// tables remain valid within the vector.
template <typename Record>
std::vector<unsigned char> bytesOf(const Record& record)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&record);
    return std::vector<unsigned char>(bytes, bytes + sizeof record);
}

TEST(RecordFields, WhatIsAcceptedWhenTypedIsKeptWhenLoaded)
{
    const RecordCase records[] = {
        {"view", viewSettingsFields(), viewSettingsBounds(), bytesOf(wallpaperDefaults())},
        {"preferences", preferencesFields(), preferencesBounds(), bytesOf(preferenceDefaults())},
        {"dynamic state", dynamicStateFields(), dynamicStateBounds(), bytesOf(dynamicStateDefaults())},
    };
    int checked = 0;
    for (const RecordCase& r : records)
        for (size_t i = 0; i < r.fields.count; ++i) {
            const RecordField& field = r.fields.fields[i];
            // Null for a field without a numeric range, such as a text, which is then skipped.
            const FieldRange* limits = fieldLimits(field);
            if (!limits || field.kind == fieldColor || field.kind == fieldCameraPoint ||
                std::strcmp(field.name, "formatVersion") == 0 || std::strcmp(field.name, "formatRevision") == 0)
                continue;
            SCOPED_TRACE(std::string(r.record) + " " + field.name);
            // For whole numbers 1 is the smallest step there is. For doubles any distance would
            // do, and 0.5 survives being written as text.
            double step = field.kind == fieldDouble ? 0.5 : 1;
            for (double value : {limits->low, limits->high}) {
                std::vector<unsigned char> record = r.builtIn;
                // The limits are doubles, but a whole-number field refuses text with a decimal
                // point, so the value is converted before it is written.
                std::string text = std::to_string(static_cast<long long>(value));
                if (field.kind == fieldDouble) {
                    char exact[64];
                    // 17 significant digits reproduce a double exactly. The six decimals of
                    // std::to_string would turn a limit such as 1.5707963267948966 into 1.570796,
                    // and the limit itself would go untested.
                    std::snprintf(exact, sizeof exact, "%.17g", value);
                    text = exact;
                }
                ASSERT_TRUE(setRecordField(record.data(), field, text.c_str())) << text;
                EXPECT_TRUE(recordWithinBounds(record.data(), r.bounds)) << text;
            }
            for (double beyond : {limits->high + step, limits->low - step}) {
                // Some fields accept 0 outside their range. With 1..1000 or 0, the step below the
                // low limit is exactly that permitted 0.
                if (beyond == 0)
                    continue;
                std::vector<unsigned char> record = r.builtIn;
                // Six decimals are enough here, because their rounding error is far smaller than
                // the step of 0.5 beyond the limit.
                std::string text =
                    field.kind == fieldDouble ? std::to_string(beyond) : std::to_string(static_cast<long long>(beyond));
                FieldRefusal refusal;
                if (setRecordField(record.data(), field, text.c_str(), &refusal)) {
                    ADD_FAILURE() << "accepted " << text;
                    continue;
                }
                // Storing such a number below would be pointless as well: 256 cast to uint8_t
                // becomes 0, which may be a valid value.
                if (!refusal.outOfRange)
                    continue;  // beyond what the type holds at all
                EXPECT_EQ(refusal.range.low, limits->low);
                EXPECT_EQ(refusal.range.high, limits->high);
                // The same number stored by other means does not survive loading.
                unsigned char* place = record.data() + field.offset;
                // Writes past setRecordField with the width of each kind, as a file with this
                // value would fill the field. Too many bytes would damage the neighbouring field
                // and blur the result.
                switch (field.kind) {
                case fieldInt8:
                    *reinterpret_cast<int8_t*>(place) = static_cast<int8_t>(beyond);
                    break;
                case fieldUInt8:
                    *place = static_cast<uint8_t>(beyond);
                    break;
                case fieldInt32: {
                    int32_t v = static_cast<int32_t>(beyond);
                    std::memcpy(place, &v, 4);
                    break;
                }
                case fieldUInt32: {
                    uint32_t v = static_cast<uint32_t>(beyond);
                    std::memcpy(place, &v, 4);
                    break;
                }
                case fieldInt64: {
                    int64_t v = static_cast<int64_t>(beyond);
                    std::memcpy(place, &v, 8);
                    break;
                }
                // Doubles arrive here, and the value is already one, so its eight bytes are copied
                // as they are.
                default:
                    std::memcpy(place, &beyond, 8);
                }
                EXPECT_FALSE(recordWithinBounds(record.data(), r.bounds)) << text;
                // Counts the limits tested to the very end, up to two for each field, not the
                // fields themselves.
                ++checked;
            }
        }
    // Guards against an empty success: if the tables were empty or every field took one of the
    // skips above, the loop would pass without testing anything.
    EXPECT_GT(checked, 60);
}

TEST(RecordFields, AWaypointRefusedWhenTypedNamesItsColumnAndRange)
{
    ViewSettings s = wallpaperDefaults();
    const RecordField* field = findRecordField(viewSettingsFields(), "cameraPoints");
    ASSERT_NE(field, nullptr);
    FieldRefusal refusal;
    // Eight numbers make two waypoints, each with latitude, longitude, zoom and minutes. The first
    // is valid and the bad number is the third of the second, so the column has to be counted
    // within its waypoint.
    EXPECT_FALSE(setRecordField(&s, *field, "0,0,1,10,0,0,1e300,10", &refusal));
    EXPECT_TRUE(refusal.outOfRange);
    ASSERT_NE(refusal.column, nullptr);
    EXPECT_STREQ(refusal.column, "zoom");
    EXPECT_EQ(describeFieldRange(refusal.range), "-21474836.48..21474836.48");
    // A waypoint's zoom has a range of its own: 25 is accepted here, while the record's own zoom
    // field already refuses 6.
    ASSERT_TRUE(setRecordField(&s, *field, "0.5,-3,25,10"));
    EXPECT_TRUE(recordWithinBounds(&s, viewSettingsBounds()));
    // The extra "or 0" appears where 0 is allowed although it lies outside the range.
    EXPECT_EQ(describeFieldRange(namedFieldRange(viewSettingsFields(), "activateAfterMinutes")), "1..1000 or 0");
}

}  // namespace
