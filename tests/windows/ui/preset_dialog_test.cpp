// Tests of the Preset dialog under Wine, driven by messages: a selected
// preset is applied at once and the main dialog told, Cancel brings the
// settings back, a double click closes as OK, "Save As..." writes the
// settings as they were on opening through the system's save box, "Delete"
// asks first, and a preset that turned unreadable gives its message and
// changes nothing. The presets are files of a fresh data folder.
#include "tests/data_folder_fixture.h"
#include "tests/windows/ui/dialog_script.h"

#include "settings/presets.h"
#include "windows/resources/path_dialog_ids.h"
#include "windows/ui/preset_dialog.h"

namespace {

// Opens the dialog through a scripted list of steps and checks what it leaves behind: the settings
// in active, the calls noted in recorded, and the files on disk. SetUp saves two presets and gives
// active and night different label font sizes, 33 and 9, so that one number tells whose settings
// are in force. run puts a wait for the window in front of the script and fills dialog; the steps
// read that handle only when they run, since they are built before the window exists.
class PresetDialogTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the base has to be called by hand, before
        // file() and savePreset need the data folder.
        DataFolderTest::SetUp();
        prepareDialogClasses();
        recorded = RecordedHooks{};
        hooks = recordingHooks();
        active = wallpaperDefaults();
        active.labelFontSize = 33;
        night = screenSaverDefaults();
        night.labelFontSize = 9;
        ASSERT_EQ(savePreset(file("Night.lmp").c_str(), night), 0);
        ViewSettings map = previewTemplate();
        ASSERT_EQ(savePreset(file("Map Only.lmp").c_str(), map), 0);
        // Copied only after the last change to active, because later tests compare the two byte
        // for byte.
        original = active;
    }
    int32_t run(std::vector<ScriptStep> steps)
    {
        steps.insert(steps.begin(), waitForDialog("Preset", &dialog));
        return runDialogScript(
            [this] { return showPresetDialog(GetModuleHandleA(nullptr), testOwner(), active, hooks); },
            std::move(steps));
    }
    // Waits until the list shows the preset (it is filled after the dialog opens).
    ScriptStep listed(const char* name)
    {
        // Captures the bare pointer, so the name must outlive the run; string literals do.
        return [this, name] { return findListItem(dialog, IDC_PRESET_FILES, name) >= 0; };
    }
    ScriptStep select(const char* name)
    {
        // The index is looked up when the step runs, because it depends on what the list holds at
        // that moment.
        return doStep(
            [this, name] { selectListItem(dialog, IDC_PRESET_FILES, findListItem(dialog, IDC_PRESET_FILES, name)); });
    }
    // Compares all bytes of the record, so a change in a field that no test names is noticed too.
    static bool same(const ViewSettings& a, const ViewSettings& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    DialogHooks hooks;
    HWND dialog = nullptr;
    ViewSettings active = {};
    ViewSettings original = {};
    ViewSettings night = {};
};

TEST_F(PresetDialogTest, ListsThePresetsAndAppliesTheSelectedOneAtOnce)
{
    std::vector<std::string> shown;
    // Read in a step between the selection and OK; after the close, a preset applied only by OK
    // would look the same.
    bool appliedWhileOpen = false;
    int32_t result = run({doStep([&] { shown = listItems(dialog, IDC_PRESET_FILES); }), select("Night"),
                          doStep([&] { appliedWhileOpen = active.labelFontSize == 9; }), postCommand(&dialog, IDOK)});
    EXPECT_EQ(result, IDOK);
    // Names appear without .lmp and in alphabetical order, although Night was saved first.
    EXPECT_EQ(shown, (std::vector<std::string>{"Map Only", "Night"}));
    EXPECT_TRUE(appliedWhileOpen);
    EXPECT_EQ(recorded.mainDialogReloads, 1);
    EXPECT_EQ(active.labelFontSize, 9);
    EXPECT_TRUE(recorded.messages.empty());
}

TEST_F(PresetDialogTest, CancelBringsTheSettingsOfTheOpeningBack)
{
    int32_t result = run({select("Night"), select("Map Only"), postCommand(&dialog, IDCANCEL)});
    EXPECT_EQ(result, IDCANCEL);
    // The count equals the number of selections, as in the test above, where one selection and OK
    // give one.
    EXPECT_EQ(recorded.mainDialogReloads, 2);
    EXPECT_TRUE(same(active, original));
}

TEST_F(PresetDialogTest, DoubleClickAppliesThePresetAndClosesAsOk)
{
    // The notification carries no item, so Night is selected first. No IDOK is posted: the double
    // click alone has to end the run.
    int32_t result = run({select("Night"), doStep([&] {
                              SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_PRESET_FILES, LBN_DBLCLK),
                                           reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_PRESET_FILES)));
                          })});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(active.labelFontSize, 9);
}

TEST_F(PresetDialogTest, SaveAsWritesTheSettingsAsTheyWereWhenTheDialogOpened)
{
    std::vector<std::string> shown;
    // Selecting Night first puts size 9 into active, so the saved file shows whether the opening
    // settings or the current ones were written.
    int32_t result =
        run({select("Night"), postCommand(&dialog, IDC_PRESET_SAVE_AS), confirmSaveBox(&dialog, file("Mine.lmp")),
             doStep([] {}), doStep([&] { shown = listItems(dialog, IDC_PRESET_FILES); }), postCommand(&dialog, IDOK)});
    EXPECT_EQ(result, IDOK);
    std::vector<uint8_t> saved = readBytes(file("Mine.lmp"));
    // Fatal on purpose: with a shorter file the memcpy below would read past the end of saved.
    ASSERT_EQ(saved.size(), sizeof(ViewSettings));
    ViewSettings record;
    std::memcpy(&record, saved.data(), sizeof record);
    EXPECT_EQ(record.labelFontSize, 33);
    EXPECT_EQ(record.formatVersion, 3);
    EXPECT_EQ(record.formatRevision, 4);
    // The new preset has to appear in the list while the dialog is still open.
    EXPECT_EQ(shown, (std::vector<std::string>{"Map Only", "Mine", "Night"}));
    EXPECT_TRUE(recorded.messages.empty());
}

TEST_F(PresetDialogTest, DeleteAsksAndRemovesThePresetOnlyOnOk)
{
    struct Case {
        int answer;
        bool kept;
    };
    // The Cancel case must come first: it leaves Night.lmp in place for the OK case, which removes
    // it.
    for (Case c : {Case{IDCANCEL, true}, Case{IDOK, false}}) {
        recorded = RecordedHooks{};
        recorded.answers = {c.answer};
        std::vector<std::string> shown;
        run({select("Night"), postCommand(&dialog, IDC_PRESET_DELETE),
             doStep([&] { shown = listItems(dialog, IDC_PRESET_FILES); }), postCommand(&dialog, IDOK)});
        EXPECT_EQ(recorded.messages, std::vector<unsigned int>{deleteFileQuestion});
        EXPECT_EQ(recorded.flags, std::vector<unsigned int>{MB_OKCANCEL | MB_ICONQUESTION});
        // The window is gone by now; dialog serves only as a value to compare with the recorded
        // owner.
        EXPECT_EQ(recorded.owners, std::vector<HWND>{dialog}) << "the question belongs to the dialog";
        EXPECT_EQ(GetFileAttributesA(file("Night.lmp").c_str()) != INVALID_FILE_ATTRIBUTES, c.kept);
        EXPECT_EQ(std::find(shown.begin(), shown.end(), "Night") != shown.end(), c.kept);
    }
}

TEST_F(PresetDialogTest, DeleteWithoutSelectionAsksNothing)
{
    run({postCommand(&dialog, IDC_PRESET_DELETE), doStep([] {}), postCommand(&dialog, IDOK)});
    EXPECT_TRUE(recorded.messages.empty());
    EXPECT_NE(GetFileAttributesA(file("Night.lmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(PresetDialogTest, APresetSpoiltAfterListingGivesTheMessageOfItsFaultAndChangesNothing)
{
    ViewSettings otherVersion = night;
    otherVersion.formatVersion = 2;  // a version this program cannot read
    otherVersion.formatRevision = 9;
    ViewSettings outOfBounds = night;
    outOfBounds.zoom = 1e300;
    struct Case {
        const char* what;
        const ViewSettings* record;
        size_t size;
        unsigned int message;
    };
    // The two 8-byte cases fix the order of the checks: a foreign version is reported as such even
    // when the rest is cut off, while the same length with the right version counts as damaged.
    const Case cases[] = {
        {"another version", &otherVersion, sizeof otherVersion, presetVersionMessage},
        {"another version, header only", &otherVersion, 8, presetVersionMessage},
        {"only the header", &night, 8, presetDamagedMessage},
        {"a zoom out of bounds", &outOfBounds, sizeof outOfBounds, presetDamagedMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorded = RecordedHooks{};
        active = original;
        ASSERT_EQ(savePreset(file("Night.lmp").c_str(), night), 0);  // a good preset when the list is filled
        // The file is overwritten only once its name is listed, so the fault is met on selection
        // and not while the list is filled.
        int32_t result = run({listed("Night"), doStep([&] { writeBytes(file("Night.lmp"), c.record, c.size); }),
                              select("Night"), postCommand(&dialog, IDOK)});
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(recorded.messages, std::vector<unsigned int>{c.message});
        EXPECT_EQ(recorded.flags, std::vector<unsigned int>{MB_ICONEXCLAMATION});
        EXPECT_TRUE(same(active, original));
        // The main dialog is told once even though the preset was refused.
        EXPECT_EQ(recorded.mainDialogReloads, 1);
    }
}

TEST_F(PresetDialogTest, HelpOpensTheMainDialogTopic)
{
    // Help must leave the dialog open; the Cancel is what ends the run.
    run({postCommand(&dialog, IDC_DIALOG_HELP), doStep([] {}), postCommand(&dialog, IDCANCEL)});
    EXPECT_EQ(recorded.helpTopics, std::vector<std::string>{"MainDialog.htm"});
}

}  // namespace
