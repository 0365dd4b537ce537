// Tests of setting and reading record fields by name.
#include "settings/record_fields.h"

#include <gtest/gtest.h>

#include <cstring>

#include "settings/preferences.h"
#include "settings/view_settings.h"

namespace {

// Checks the by-name access to settings records: findRecordField picks a row from a field table,
// setRecordField parses text into the record at that row, and formatRecordField turns it back into
// text. The cases cover value ranges, list lengths and malformed numbers. A refused text must
// leave the record untouched, byte for byte.
struct FieldCase {
    const char* name;
    const char* text;
    bool accepted;
    const char* readBack;  // nullptr: same as text
};

TEST(RecordFields, SetAndFormatViewSettingsFields)
{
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
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.text);
        // A fresh record for each case, so that an accepted value cannot leak into the next one.
        ViewSettings s = wallpaperDefaults();
        ViewSettings before = s;
        const RecordField* field = findRecordField(viewSettingsFields(), c.name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(setRecordField(&s, *field, c.text), c.accepted);
        if (c.accepted) {
            std::string expected = c.readBack ? c.readBack : c.text;
            std::string got = formatRecordField(&s, *field);
            // Only the start is compared, since a list field prints elements the text never set:
            // "0.1" fills the first element of screenArea and the defaults 0,1,1 follow.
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
    // 63 characters and the terminator fill the 64 bytes of mapName exactly, so one character more
    // is refused rather than cut.
    EXPECT_TRUE(setRecordField(&s, *field, std::string(63, 'a').c_str()));
    EXPECT_FALSE(setRecordField(&s, *field, std::string(64, 'b').c_str()));
    EXPECT_EQ(std::string(s.mapName), std::string(63, 'a'));
}

TEST(RecordFields, EveryNamedFieldLiesInsideItsRecord)
{
    for (RecordFieldTable table : {viewSettingsFields(), preferencesFields()}) {
        // The table is recognised by the address of its first row, which relies on
        // viewSettingsFields() returning the same array at each call.
        size_t recordSize = table.fields == viewSettingsFields().fields ? sizeof(ViewSettings) : sizeof(Preferences);
        for (size_t i = 0; i < table.count; i++) {
            const RecordField& f = table.fields[i];
            EXPECT_LT(f.offset, recordSize) << f.name;
            // Compares addresses, not names: if two rows shared a name, the lookup could return
            // only one of them and the other would fail here.
            EXPECT_EQ(findRecordField(table, f.name), &f) << "duplicate name " << f.name;
        }
    }
    EXPECT_EQ(findRecordField(viewSettingsFields(), "noSuchField"), nullptr);
    EXPECT_NE(findRecordField(preferencesFields(), "proxyPort"), nullptr);
}

}  // namespace
