// Tests of the Cities dialog under Wine, driven by messages, on small city
// files of a fresh program folder: choosing cities by country, the entry
// options of the selected display city, the limit of the display list, the
// label options with their defaults and limits, and what OK and Cancel hand
// back.
#include "tests/folders_fixture.h"
#include "tests/windows/ui/dialog_script.h"

#include <string>

#include "cities/city_database.h"
#include "cities/city_scramble.h"
#include "settings/view_settings.h"
#include "tests/file_bytes.h"
#include "windows/resources/path_dialog_ids.h"
#include "windows/ui/cities_dialog.h"

namespace {

// Plays short scripts of user actions against the running Cities dialog and checks what its
// controls show and what the record holds once it has closed. The fixture first writes small
// country and city files and loads them, then resets the record; every test passes its steps to
// run, which opens the dialog on that record. Steps copy what they see into locals of the test,
// and the expectations on those locals follow after run has returned. The constant is the upper
// part of a newly added entry: position 3 in bits 16 and 17, the name bit 18 and the time bit 19,
// so 0x30000 + 0x40000 + 0x80000.
constexpr uint32_t rightBottomWithNameAndTime = 0xF0000;

// Writes exactly the bytes of the string, without a terminating zero. Scrambled data goes through
// here too, so the length comes from size() and not from a search for a zero.
void writeText(const std::string& path, const std::string& text)
{
    writeBytes(path, text.data(), text.size());
}

// Gives each test its own files, hooks and record. The helpers that return a ScriptStep do nothing
// when called; their work happens later, while the dialog is open.
class CitiesDialogTest : public FoldersTest {
protected:
    // The order matters: the base class sets up the folders before programFile is used, and all
    // three files are written before prepareCityFiles is called.
    void SetUp() override
    {
        FoldersTest::SetUp();
        prepareDialogClasses();
        recorded = RecordedHooks{};
        hooks = recordingHooks();
        writeText(programFile("Countries.txt"), "# id;name;utc offset;dst;start;end\n"
                                                "7;France;1;1;L00003;L00010\n"
                                                "9;Japan;9;0\n"
                                                "12;Niger;1;0\n"
                                                "13;Nigeria;1;0\n"
                                                "20;Many;0;0\n");
        // Paris and Lyon are deliberately out of alphabetical order here, which lets a test see
        // that the dialog sorts its city list.
        std::string cities = "1;Paris;7;2.35;48.85\n2;Lyon;7;4.83;45.76\n";
        for (int i = 0; i < 130; i++)  // country "Many": more cities than the display list takes
            cities += std::to_string(100 + i) + ";Town " + std::to_string(100 + i) + ";20;0;0\n";
        writeText(programFile("Cities.txt"), cities);
        // Cities 3 to 6 exist only in the scrambled file, so finding Tokyo or Maradi in the dialog
        // proves that both city files were read. The two Maradis share a name but differ in id and
        // country.
        std::string scrambled = "3;Tokyo;9;139.69;35.69\n4;Osaka;9;135.5;34.69\n5;Maradi;12;7.1;13.5\n"
                                "6;Maradi;13;8.0;12.0\n";
        // Scrambles the string in place, so from here on it is bytes to be written and no longer
        // readable text.
        scrambleCityBytes(reinterpret_cast<uint8_t*>(scrambled.data()), scrambled.size());
        writeText(programFile("Cities.dat"), scrambled);
        prepareCityFiles();
        active = wallpaperDefaults();
        // The tests rely on an empty display list, whatever cities the defaults may carry.
        active.cityCount = 0;
        // Copied last, after the city count is cleared, so that it equals the record as the dialog
        // first receives it.
        original = active;
    }
    // Puts a wait for the window titled "Cities" ahead of the given steps. That step fills in
    // dialog, which the later steps need, so none of them may use the handle before it has run.
    // The result is the one the closed dialog gave, such as IDOK.
    int32_t run(std::vector<ScriptStep> steps)
    {
        steps.insert(steps.begin(), waitForDialog("Cities", &dialog));
        return runDialogScript(
            [this] { return showCitiesDialog(GetModuleHandleA(nullptr), testOwner(), active, hooks); },
            std::move(steps));
    }
    // Selects a list entry by its full text. If the text is not there, the assertion reports it
    // and returns from this helper before anything is selected.
    void selectByText(int listId, const char* text)
    {
        int index = findListItem(dialog, listId, text);
        ASSERT_GE(index, 0) << text;
        selectListItem(dialog, listId, index);
    }
    // The country has to be chosen before the city, because the city list holds only the cities of
    // the selected country. The step keeps the bare pointers until it runs, so the texts must live
    // that long; string literals do.
    ScriptStep add(const char* country, const char* city)
    {
        return doStep([this, country, city] {
            selectByText(IDC_COUNTRY_LIST, country);
            selectByText(IDC_CITY_LIST, city);
            SendMessageA(dialog, WM_COMMAND, IDC_CITY_ADD, 0);
        });
    }
    ScriptStep selectDisplay(const char* text)
    {
        return doStep([this, text] { selectByText(IDC_DISPLAY_LIST, text); });
    }
    // False for a disabled control and also for an id the dialog does not have, since
    // IsWindowEnabled gives 0 for a null window.
    bool enabled(int id) const { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }
    bool checked(int id) const { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
    // Gives CB_ERR, which is -1, while nothing is selected.
    int comboSelection() const
    {
        return static_cast<int>(SendDlgItemMessageA(dialog, IDC_LABEL_POSITION, CB_GETCURSEL, 0, 0));
    }
    // Sends the dialog the notification of a click without pressing the button itself. A check box
    // therefore keeps its state, and a caller that wants it changed has to set it first.
    void click(int id)
    {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }

    DialogHooks hooks;
    // Null until the first step of run has found the window. Steps built beforehand take its
    // address, or read it through this, to get the later value.
    HWND dialog = nullptr;
    // The record the dialog edits directly; original keeps its starting state for the comparison
    // after Cancel and for restarting between cases.
    ViewSettings active = {};
    ViewSettings original = {};
};

// Takes both ways of adding a city: the Add button for Paris and a double click for Tokyo. The
// lists come out in alphabetical order although the files are not, so Many stands before Niger and
// Lyon before Paris.
TEST_F(CitiesDialogTest, ParisAndTokyoChosenThroughTheDialogReachTheRecordOnOk)
{
    std::vector<std::string> countries, frenchCities, display;
    int32_t result = run({doStep([&] { countries = listItems(dialog, IDC_COUNTRY_LIST); }), doStep([&] {
                              selectByText(IDC_COUNTRY_LIST, "France");
                              frenchCities = listItems(dialog, IDC_CITY_LIST);
                          }),
                          add("France", "Paris"), doStep([&] {
                              selectByText(IDC_COUNTRY_LIST, "Japan");
                              selectByText(IDC_CITY_LIST, "Tokyo");
                              HWND cities = GetDlgItem(dialog, IDC_CITY_LIST);
                              // Sends the notification a list box gives its parent on a double
                              // click; the selection made just before tells the dialog which city
                              // is meant.
                              SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_CITY_LIST, LBN_DBLCLK),
                                           reinterpret_cast<LPARAM>(cities));
                          }),
                          doStep([&] { display = listItems(dialog, IDC_DISPLAY_LIST); }), postCommand(&dialog, IDOK)});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(countries, (std::vector<std::string>{"France", "Japan", "Many", "Niger", "Nigeria"}));
    EXPECT_EQ(frenchCities, (std::vector<std::string>{"Lyon", "Paris"}));
    EXPECT_EQ(display, (std::vector<std::string>{"Paris, France", "Tokyo, Japan"}));
    ASSERT_EQ(active.cityCount, 2);
    // Adding works like a bitwise or here, because the id lies below bit 16: Paris becomes 0xF0001
    // and Tokyo 0xF0003.
    EXPECT_EQ(active.cityEntries[0], 1 + rightBottomWithNameAndTime);
    EXPECT_EQ(active.cityEntries[1], 3 + rightBottomWithNameAndTime);
}

// Four additions leave three entries. The Maradis are added with Nigeria first and still show with
// Niger first, so the display list is sorted too.
TEST_F(CitiesDialogTest, TheSameCityTwiceIsKeptOnceButTheSameNameInAnotherCountryIsAdded)
{
    std::vector<std::string> display;
    run({add("France", "Paris"), add("France", "Paris"), add("Nigeria", "Maradi"), add("Niger", "Maradi"),
         doStep([&] { display = listItems(dialog, IDC_DISPLAY_LIST); }), postCommand(&dialog, IDOK)});
    EXPECT_EQ(display, (std::vector<std::string>{"Maradi, Niger", "Maradi, Nigeria", "Paris, France"}));
    EXPECT_EQ(active.cityCount, 3);
}

TEST_F(CitiesDialogTest, TheEntryControlsFollowTheSelectedDisplayCity)
{
    active.cityEntries[0] = 3 | (1u << 16) | (1u << 19);  // Tokyo: right top, local time only
    active.cityCount = 1;
    // Every flag starts as the opposite of what is expected, and the positions start at -1, so a
    // step that never ran cannot pass for a success.
    bool enabledAtStart = true, enabledForNew = false, enabledAfterRemove = true;
    bool nameForNew = false, timeForNew = false, nameForTokyo = true, timeForTokyo = false;
    int positionForNew = -1, positionForTokyo = -1;
    // Tokyo is already in the list at this point but not selected, and that alone must keep the
    // entry controls disabled.
    run({doStep([&] { enabledAtStart = enabled(IDC_CITY_REMOVE) || enabled(IDC_LABEL_POSITION); }),
         add("France", "Paris"), selectDisplay("Paris, France"), doStep([&] {
             enabledForNew = enabled(IDC_CITY_REMOVE) && enabled(IDC_LABEL_POSITION_TEXT) &&
                             enabled(IDC_LABEL_POSITION) && enabled(IDC_SHOW_CITY_NAME) && enabled(IDC_SHOW_LOCAL_TIME);
             positionForNew = comboSelection();
             nameForNew = checked(IDC_SHOW_CITY_NAME);
             timeForNew = checked(IDC_SHOW_LOCAL_TIME);
             // Changing the new entry: left bottom, no local time.
             SendDlgItemMessageA(dialog, IDC_LABEL_POSITION, CB_SETCURSEL, 2, 0);
             // Setting the selection by message raises no CBN_SELCHANGE, so the test has to send
             // it, or the dialog would not learn of the new position.
             SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_LABEL_POSITION, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_LABEL_POSITION)));
             CheckDlgButton(dialog, IDC_SHOW_LOCAL_TIME, BST_UNCHECKED);
             click(IDC_SHOW_LOCAL_TIME);
         }),
         selectDisplay("Tokyo, Japan"), doStep([&] {
             positionForTokyo = comboSelection();
             nameForTokyo = checked(IDC_SHOW_CITY_NAME);
             timeForTokyo = checked(IDC_SHOW_LOCAL_TIME);
         }),
         selectDisplay("Tokyo, Japan"), doStep([&] {
             click(IDC_CITY_REMOVE);
             // Joined with "or", so one control left enabled is enough to fail. Paris is still in
             // the list, but removing Tokyo leaves nothing selected.
             enabledAfterRemove = enabled(IDC_CITY_REMOVE) || enabled(IDC_LABEL_POSITION_TEXT) ||
                                  enabled(IDC_LABEL_POSITION) || enabled(IDC_SHOW_CITY_NAME) ||
                                  enabled(IDC_SHOW_LOCAL_TIME);
         }),
         postCommand(&dialog, IDOK)});
    EXPECT_FALSE(enabledAtStart);
    EXPECT_TRUE(enabledForNew);
    EXPECT_EQ(positionForNew, 3);  // "Right Bottom"
    EXPECT_TRUE(nameForNew);
    EXPECT_TRUE(timeForNew);
    EXPECT_EQ(positionForTokyo, 1);
    EXPECT_FALSE(nameForTokyo);
    EXPECT_TRUE(timeForTokyo);
    EXPECT_FALSE(enabledAfterRemove);
    ASSERT_EQ(active.cityCount, 1);
    // Position 2 and the name bit without the time bit: 1 + 0x20000 + 0x40000 = 0x60001.
    EXPECT_EQ(active.cityEntries[0], 1u | (2u << 16) | (1u << 18));  // only Paris changed
}

// The files hold 130 towns for this country, so the last two additions must be refused, both in
// the list box and in the record.
TEST_F(CitiesDialogTest, TheDisplayListTakesAtMost128Cities)
{
    std::vector<ScriptStep> steps;
    int count = 0;
    steps.push_back(doStep([&] {
        selectByText(IDC_COUNTRY_LIST, "Many");
        int towns = static_cast<int>(SendDlgItemMessageA(dialog, IDC_CITY_LIST, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < towns; i++) {
            selectListItem(dialog, IDC_CITY_LIST, i);
            SendMessageA(dialog, WM_COMMAND, IDC_CITY_ADD, 0);
        }
        count = static_cast<int>(SendDlgItemMessageA(dialog, IDC_DISPLAY_LIST, LB_GETCOUNT, 0, 0));
    }));
    steps.push_back(postCommand(&dialog, IDOK));
    run(std::move(steps));
    EXPECT_EQ(count, 128);
    EXPECT_EQ(active.cityCount, 128);
}

// No file has an id 999. Osaka moves up from slot 1 to slot 0, so the entries in the record stay
// without a gap.
TEST_F(CitiesDialogTest, ACityTheFilesDoNotKnowDropsOutOfTheListAndTheRecord)
{
    active.cityEntries[0] = 999 | rightBottomWithNameAndTime;
    active.cityEntries[1] = 4 | rightBottomWithNameAndTime;
    active.cityCount = 2;
    std::vector<std::string> display;
    run({doStep([&] { display = listItems(dialog, IDC_DISPLAY_LIST); }), postCommand(&dialog, IDOK)});
    EXPECT_EQ(display, std::vector<std::string>{"Osaka, Japan"});
    ASSERT_EQ(active.cityCount, 1);
    EXPECT_EQ(active.cityEntries[0], 4 | rightBottomWithNameAndTime);
}

TEST_F(CitiesDialogTest, LabelOptionsAreStoredWithinTheirLimits)
{
    struct Case {
        const char* size;
        const char* opacity;
        int8_t storedSize;
        // The limits seen here are 4 to 40 for the size and 0 to 100 for the opacity. An empty box
        // stores 0 and is not raised to the lower limit: "2" gives 4, but "" gives 0.
        int8_t storedOpacity;
    } cases[] = {{"2", "150", 4, 100}, {"", "", 0, 0}, {"41", "35", 40, 35}, {"18", "0", 18, 0}};
    for (const Case& c : cases) {
        // Starts every case from the same record, so that a value stored by the case before cannot
        // make this one pass.
        active = original;
        run({doStep([&] {
                 SetDlgItemTextA(dialog, IDC_LABEL_SIZE, c.size);
                 SetDlgItemTextA(dialog, IDC_LABEL_OPACITY, c.opacity);
                 // Checking the box this way sends no notification, so the dialog has to read its
                 // state when it stores the options.
                 CheckDlgButton(dialog, IDC_LABEL_BOLD, BST_CHECKED);
             }),
             postCommand(&dialog, IDOK)});
        EXPECT_EQ(active.labelFontSize, c.storedSize) << c.size;
        EXPECT_EQ(active.labelBoxOpacity, c.storedOpacity) << c.opacity;
        EXPECT_EQ(active.labelBold, 1);
    }
}

// The size, opacity, text colour, arrow colour and shadow start away from their defaults, so a
// reset that misses one of them shows up.
TEST_F(CitiesDialogTest, DefaultsResetTheLabelOptionsAndKeepTheCities)
{
    active.labelFontSize = 30;
    active.labelBoxOpacity = 5;
    active.labelTextColor = makeColor(1, 2, 3);
    active.labelArrowColor = makeColor(0, 255, 0);
    active.labelShadow = 1;
    active.cityEntries[0] = 1 | rightBottomWithNameAndTime;
    active.cityCount = 1;
    std::string sizeShown;
    run({doStep([&] { click(IDC_LABEL_DEFAULTS); }), doStep([&] {
             char text[16] = {};
             GetDlgItemTextA(dialog, IDC_LABEL_SIZE, text, sizeof text);
             sizeShown = text;
         }),
         postCommand(&dialog, IDOK)});
    const ViewSettings& defaults = wallpaperDefaults();
    EXPECT_EQ(sizeShown, "12");
    EXPECT_EQ(active.labelFontSize, 12);
    EXPECT_EQ(active.labelBoxOpacity, 70);
    EXPECT_EQ(active.labelTextColor, defaults.labelTextColor);
    EXPECT_EQ(active.labelBoxColor, makeColor(255, 255, 225));
    EXPECT_EQ(active.labelArrowColor, makeColor(255, 0, 0));
    EXPECT_EQ(active.labelShadow, 0);
    EXPECT_EQ(active.cityCount, 1);
}

// Choosing another country already writes the size 30 into the record, and Cancel has to take that
// back along with the added city.
TEST_F(CitiesDialogTest, CancelUndoesTheCitiesAndTheLabelOptionsStoredOnTheWay)
{
    int32_t result = run({add("France", "Paris"), doStep([&] {
                              SetDlgItemTextA(dialog, IDC_LABEL_SIZE, "30");
                              selectByText(IDC_COUNTRY_LIST, "Japan");  // stores the label options
                          }),
                          postCommand(&dialog, IDCANCEL)});
    EXPECT_EQ(result, IDCANCEL);
    // Compares the whole record byte by byte, so a change to a field that has nothing to do with
    // cities or labels fails as well.
    EXPECT_EQ(std::memcmp(&active, &original, sizeof active), 0);
}

// The hook records the topic instead of the test opening a help window. Help leaves the dialog
// open, so the script still has to cancel it.
TEST_F(CitiesDialogTest, HelpOpensTheViewOptionsTopic)
{
    run({doStep([&] { click(IDC_DIALOG_HELP); }), postCommand(&dialog, IDCANCEL)});
    EXPECT_EQ(recorded.helpTopics, std::vector<std::string>{"ViewOptions.htm"});
}

}  // namespace
