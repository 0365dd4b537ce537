// Tests of the Additional Maps note under Wine: the tick box follows the
// preference and sets it when the note closes (by OK or by closing), the
// link replaces its placeholder and opens the maker's site, and Help opens
// its topic.
#include "tests/windows/ui/dialog_script.h"

#include "windows/resources/path_dialog_ids.h"
#include "windows/ui/additional_maps_dialog.h"
#include "windows/ui/hyperlink.h"

namespace {

// Kept at namespace scope because the opener that replaces the link's real one is a lambda without
// captures and can't reach a test's locals. SetUp empties it, so an address left by an earlier
// test can't satisfy a later one.
std::string openedAddress;

class AdditionalMapsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prepareDialogClasses();
        recorded = RecordedHooks{};
        hooks = recordingHooks();
        openedAddress.clear();
    }
    // Puts the wait for the window in front of the caller's steps, so `dialog` holds the handle
    // before the first of them runs. The steps are built while it is still null, which is why they
    // reach it by reference or as `&dialog`. Returns what the dialog returned.
    int32_t run(uint8_t& showInfo, std::vector<ScriptStep> steps)
    {
        steps.insert(steps.begin(), waitForDialog("Additional Maps", &dialog));
        return runDialogScript(
            [&] { return showAdditionalMapsDialog(GetModuleHandleA(nullptr), testOwner(), showInfo, hooks); },
            std::move(steps));
    }

    DialogHooks hooks;
    HWND dialog = nullptr;
};

TEST_F(AdditionalMapsDialogTest, TheTickBoxDecidesWhetherTheNoteComesAgain)
{
    // The box is the inverse of the preference: 1 opens it unticked, 0 opens it ticked, and a tick
    // on closing stores 0. The third case starts at 0, clears the box and expects 1 even though it
    // closes with IDCANCEL.
    struct Case {
        uint8_t before;
        bool tick;  // the user's choice
        int closedBy;
        bool tickedAtStart;
        uint8_t after;
    } cases[] = {
        {1, true, IDOK, false, 0},
        {1, false, IDOK, false, 1},
        {0, false, IDCANCEL, true, 1},
        {1, true, IDCANCEL, false, 0},
    };
    for (const Case& c : cases) {
        uint8_t showInfo = c.before;
        // Starts as the opposite of the expected value, so the check below fails if the step that
        // reads the box never ran.
        bool tickedAtStart = !c.tickedAtStart;
        int32_t result =
            run(showInfo, {doStep([&] {
                               tickedAtStart = IsDlgButtonChecked(dialog, IDC_MAPS_DONT_SHOW) == BST_CHECKED;
                               CheckDlgButton(dialog, IDC_MAPS_DONT_SHOW, c.tick ? BST_CHECKED : BST_UNCHECKED);
                           }),
                           postCommand(&dialog, c.closedBy)});
        EXPECT_EQ(result, c.closedBy);
        EXPECT_EQ(tickedAtStart, c.tickedAtStart);
        EXPECT_EQ(showInfo, c.after);
    }
}

TEST_F(AdditionalMapsDialogTest, TheLinkTakesThePlaceOfItsTextAndOpensTheMakersSite)
{
    uint8_t showInfo = 1;
    char className[64] = {};
    bool titleIsBold = false;
    run(showInfo, {doStep([&] {
                       HWND link = GetDlgItem(dialog, IDC_MAPS_LINK);
                       GetClassNameA(link, className, sizeof className);
                       // Swapped before the click, so that the click records the address instead
                       // of starting a browser. The press and release that follow are sent to the
                       // same point and handled before the step goes on.
                       additionalMapsLink.openAddress = [](const char* url) { openedAddress = url; };
                       SendMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
                       SendMessageA(link, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
                       HFONT font =
                           reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, IDC_MAPS_TITLE, WM_GETFONT, 0, 0));
                       titleIsBold = font == dialogTitleFont;
                   }),
                   postCommand(&dialog, IDC_DIALOG_HELP), postCommand(&dialog, IDOK)});
    // The link object outlives the dialog, so the real opener has to be put back for whatever uses
    // it next.
    additionalMapsLink.openAddress = openAddressInShell;
    EXPECT_STREQ(className, hyperlinkClassName);
    EXPECT_EQ(openedAddress, makerWebSite);
    EXPECT_TRUE(titleIsBold);
    EXPECT_EQ(recorded.helpTopics, std::vector<std::string>{"Options.htm"});
    EXPECT_EQ(additionalMapsLink.window, nullptr);  // destroyed with the dialog
}

}  // namespace
