// Tests of the hyperlink and the in-place edit in a real dialog under Wine.
#include "tests/windows/ui/ui_test_support.h"

#include <cstring>

#include "windows/ui/hyperlink.h"
#include "windows/ui/in_place_edit.h"

namespace {

// The link calls a plain function, which cannot capture a fixture, so the addresses are collected
// here and SetUp empties the list for each test.
std::vector<std::string> opened;
void recordOpening(const char* url)
{
    opened.emplace_back(url);
}

class HyperlinkTest : public TestDialogFixture {
protected:
    void SetUp() override
    {
        opened.clear();
        // The count outlives the dialog, so a visit from an earlier test would make the link start
        // out purple.
        link.visits = 0;
        TestDialogFixture::SetUp();
        // Set once the base fixture has opened the dialog; a test that opens the dialog again has
        // to set it again.
        link.openAddress = recordOpening;
    }
    HWND linkWindow() const { return link.window; }
    void click()
    {
        mouse(linkWindow(), WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);
        mouse(linkWindow(), WM_LBUTTONUP, 3, 3);
    }
};

TEST_F(HyperlinkTest, TakesThePlaceAndTextOfTheStatic)
{
    ASSERT_NE(linkWindow(), nullptr);
    EXPECT_EQ(item(IDC_HYPERLINK), linkWindow());
    char className[32] = {};
    GetClassNameA(linkWindow(), className, sizeof className);
    EXPECT_STREQ(className, "CHyperlinkWnd");
    EXPECT_STREQ(link.text, "Get more maps at www.lumaterra.net");
    EXPECT_TRUE(GetWindowLongA(linkWindow(), GWL_STYLE) & WS_TABSTOP);
    // As wide as its text plus 4 pixels, centred over the static's place.
    RECT box;
    GetWindowRect(linkWindow(), &box);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
    // The static's place is in dialog units, which depend on the dialog's font. MapDialogRect
    // turns them into pixels so that they compare with the window's rectangle.
    RECT place = {172, 239, 172 + 284, 239 + 12};
    MapDialogRect(dialog, &place);
    int width = box.right - box.left;
    EXPECT_LT(width, place.right - place.left);
    // Centring and unit conversion both round to whole pixels, hence the tolerance.
    EXPECT_NEAR((box.left + box.right) / 2.0, (place.left + place.right) / 2.0, 2.5);
    EXPECT_EQ(box.top, place.top);
    EXPECT_EQ(link.textRect.right, width);
}

TEST_F(HyperlinkTest, AClickOpensTheAddressAndTurnsThePurple)
{
    EXPECT_EQ(hyperlinkTextColor(link), RGB(0, 0, 255));
    click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], makerWebSite);
    EXPECT_EQ(link.visits, 1);
    EXPECT_EQ(hyperlinkTextColor(link), RGB(128, 0, 128));
}

// The press alone gives the link the focus but must not count as a visit; the release goes to
// another control.
TEST_F(HyperlinkTest, ReleasingElsewhereOpensNothing)
{
    mouse(linkWindow(), WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);
    EXPECT_EQ(GetFocus(), linkWindow());
    mouse(item(IDC_PLAIN_BUTTON), WM_LBUTTONUP, 3, 3);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(link.visits, 0);
}

// Without the focus, neither Space nor a release that had no press on the link may open it. With
// the focus Space opens it once, and the 'A' that follows must leave the count at 1.
TEST_F(HyperlinkTest, SpaceOpensItOnlyWithTheFocus)
{
    SetFocus(item(IDC_PLAIN_BUTTON));
    SendMessageA(linkWindow(), WM_KEYDOWN, VK_SPACE, 0);
    mouse(linkWindow(), WM_LBUTTONUP, 3, 3);
    EXPECT_TRUE(opened.empty());
    SetFocus(linkWindow());
    SendMessageA(linkWindow(), WM_KEYDOWN, VK_SPACE, 0);
    SendMessageA(linkWindow(), WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(link.visits, 1);
}

// Closing the dialog clears the window handle but keeps the visit count, so the new window is
// purple before anyone uses it. The click and the later Space then make two visits and two
// recorded openings.
TEST_F(HyperlinkTest, AUsedLinkStaysPurpleWhenTheDialogOpensAgain)
{
    click();
    closeTestDialog(dialog);
    EXPECT_EQ(link.window, nullptr);
    dialog = openTestDialog();
    ASSERT_NE(dialog, nullptr);
    link.openAddress = recordOpening;
    EXPECT_EQ(link.visits, 1);
    EXPECT_EQ(hyperlinkTextColor(link), RGB(128, 0, 128));
    SetFocus(linkWindow());  // Tab to it, then Space
    SendMessageA(linkWindow(), WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(link.visits, 2);
    EXPECT_EQ(opened.size(), 2u);
}

// The in-place edit over a cell of the waypoint list.
class InPlaceEditTest : public TestDialogFixture {
protected:
    // The rows give LB_GETITEMRECT real cells to report for indexes 0 to 2.
    void SetUp() override
    {
        TestDialogFixture::SetUp();
        HWND list = item(IDC_WAYPOINT_LIST);
        for (const char* line : {"08:45  51 N  0 W", "+3 min  41 N  18 E", "+4 min  30 N  33 E"})
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    // The rectangle is in the list's client coordinates, which suit an edit that is a child of the
    // list.
    RECT cell(int index) const
    {
        RECT box = {};
        SendMessageA(item(IDC_WAYPOINT_LIST), LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&box));
        return box;
    }
    // The edit takes its first text from inPlaceEdit.text, so the copy must come before the call.
    // The returned handle is whichever edit is open, so a caller that needs a new one must have
    // closed the last.
    HWND begin(int index, const char* text)
    {
        std::strcpy(inPlaceEdit.text, text);
        EXPECT_EQ(beginInPlaceEdit(cell(index), dialog, inPlaceEdit, item(IDC_WAYPOINT_LIST)), 0);
        return inPlaceEdit.window;
    }
};

TEST_F(InPlaceEditTest, OpensOverTheCellWithItsTextAndTheFocus)
{
    HWND edit = begin(1, "+3 min");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetParent(edit), item(IDC_WAYPOINT_LIST));
    EXPECT_EQ(GetFocus(), edit);
    char text[64] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "+3 min");
    RECT box;
    GetWindowRect(edit, &box);
    MapWindowPoints(nullptr, item(IDC_WAYPOINT_LIST), reinterpret_cast<POINT*>(&box), 2);
    RECT expected = cell(1);
    EXPECT_EQ(box.left, expected.left);
    EXPECT_EQ(box.top, expected.top);
    EXPECT_EQ(box.bottom, expected.bottom);
    // Asking for all keys keeps the dialog manager from taking Enter and Escape as its default and
    // cancel buttons.
    EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    // A second begin while one is open changes nothing.
    std::strcpy(inPlaceEdit.text, "other");
    // The call still returns 0, so only the unchanged handle shows that the request was ignored.
    EXPECT_EQ(beginInPlaceEdit(cell(2), dialog, inPlaceEdit, item(IDC_WAYPOINT_LIST)), 0);
    EXPECT_EQ(inPlaceEdit.window, edit);
}

// Closing the edit also takes its focus away, and losing the focus commits too, as a later test
// shows. The single entry proves that Enter does not commit a second time that way.
TEST_F(InPlaceEditTest, EnterCommitsOnce)
{
    HWND edit = begin(0, "08:45");
    SetWindowTextA(edit, "09:30");
    SendMessageA(edit, WM_CHAR, VK_RETURN, 0);
    pumpMessages();
    EXPECT_EQ(dialogState.committed, (std::vector<std::string>{"09:30"}));
    EXPECT_EQ(inPlaceEdit.window, nullptr);
    EXPECT_FALSE(IsWindow(edit));
}

// The loss of focus on closing must not commit the typed text, and the text given at the start
// must stay in the record.
TEST_F(InPlaceEditTest, EscapeDiscards)
{
    HWND edit = begin(0, "08:45");
    SetWindowTextA(edit, "garbage");
    SendMessageA(edit, WM_CHAR, VK_ESCAPE, 0);
    pumpMessages();
    EXPECT_TRUE(dialogState.committed.empty());
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_STREQ(inPlaceEdit.text, "08:45");
}

TEST_F(InPlaceEditTest, LeavingTheBoxCommitsAndTheNextCellOpensANewEdit)
{
    HWND edit = begin(0, "08:45");
    SetWindowTextA(edit, "10:00");
    SetFocus(item(IDC_WAYPOINT_LIST));  // a click on another cell
    pumpMessages();
    EXPECT_EQ(dialogState.committed, (std::vector<std::string>{"10:00"}));
    EXPECT_FALSE(IsWindow(edit));
    HWND next = begin(2, "+4 min");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(GetFocus(), next);
    SendMessageA(next, WM_CHAR, VK_RETURN, 0);
    // Checked without pumping messages, so the commit has to arrive while WM_CHAR is being
    // handled.
    EXPECT_EQ(dialogState.committed, (std::vector<std::string>{"10:00", "+4 min"}));
}

}  // namespace
