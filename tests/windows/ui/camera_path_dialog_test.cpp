// Tests of the Camera path dialog under Wine, driven by messages: the
// waypoint commands and their lines, cells edited in place after a double
// click on the column, a waypoint dragged on the map, the working copy that
// only OK hands back, and saving, loading and deleting camera-path files of
// a fresh data folder (saving through the system's save box).
#include "tests/data_folder_fixture.h"
#include "tests/windows/ui/dialog_script.h"
#include "tests/windows/ui/ui_test_support.h"

#include "settings/presets.h"
#include "windows/resources/path_dialog_ids.h"
#include "windows/ui/camera_path_dialog.h"
#include "windows/ui/in_place_edit.h"

namespace {

// Radians in one degree. The records hold angles in radians, while the tests and the list lines
// speak in degrees.
constexpr double degree = 0.017453292519943295;

// At namespace scope because the picture hook receives only the map and has no other way to learn
// the path. SetUp fills it before a dialog can ask for the picture.
std::string mapPicturePath;

// The camera picture as the program hands it over: a bitmap of the map's
// area, two to one.
int32_t loadTestCameraPicture(CameraPathMap& map)
{
    // Both edges belong to the area, hence the added one: left 10 and right 209 give 200 pixels,
    // and so a bitmap of 200 by 100.
    int width = map.area.right - map.area.left + 1;
    if (!writeTestBitmap(mapPicturePath, width, width / 2))
        return 1;
    return loadViewImage(mapPicturePath.c_str(), map);
}

class CameraPathDialogTest : public DataFolderTest {
protected:
    // The base class goes first, since `file()` names a path in the data folder it sets up. The
    // picture hook is assigned after `recorded` is reset, because the reset would wipe it out.
    // Each test starts from the default settings with no waypoints.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        prepareDialogClasses();
        recorded = RecordedHooks{};
        mapPicturePath = file("LMCamImg.bmp");
        recorded.renderCameraImage = loadTestCameraPicture;
        hooks = recordingHooks();
        active = wallpaperDefaults();
        active.cameraPointCount = 0;
        original = active;
    }
    // Works on `active` itself, so a test reads the outcome there after the call. The added first
    // step fills `dialog`, which the later steps read only when they run.
    int32_t run(std::vector<ScriptStep> steps)
    {
        steps.insert(steps.begin(), waitForDialog("Camera path", &dialog));
        return runDialogScript(
            [this] { return showCameraPathDialog(GetModuleHandleA(nullptr), testOwner(), active, hooks); },
            std::move(steps));
    }
    // Sent rather than posted: the dialog has finished with the command when the step ends, so the
    // next step can read its effect. Not for a command that opens a modal box, which would hold
    // the step until the box closed.
    ScriptStep command(int id)
    {
        return doStep([this, id] { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); });
    }
    // Copies the waypoint lines and, if asked, the selected index, which is -1 when no line is
    // selected. The pointers are used when the step runs, so their targets must live until `run`
    // returns. Callers start the index at -2, a value the list does not give, to tell a step that
    // never ran.
    ScriptStep readLines(std::vector<std::string>* linesOut, int* selectedOut = nullptr)
    {
        return doStep([this, linesOut, selectedOut] {
            *linesOut = listItems(dialog, IDC_WAYPOINTS);
            if (selectedOut)
                *selectedOut = static_cast<int>(SendDlgItemMessageA(dialog, IDC_WAYPOINTS, LB_GETCURSEL, 0, 0));
        });
    }
    // Fills the record from the front and takes the snapshot again, so that `original` matches
    // what the dialog is about to open with. Entries past the new count keep their old contents.
    // The list must fit the array, which holds `maxCameraPoints` entries.
    void givePath(std::initializer_list<CameraPoint> points)
    {
        int i = 0;
        for (const CameraPoint& p : points)
            active.cameraPoints[i++] = p;
        active.cameraPointCount = static_cast<uint8_t>(i);
        original = active;
    }

    DialogHooks hooks;
    HWND dialog = nullptr;
    ViewSettings active = {};
    ViewSettings original = {};
};

// Takes degrees and stores radians. The zoom of 1.0 is what the lines show as 100.
CameraPoint place(double latitude, double longitude, int32_t minutes)
{
    return CameraPoint{latitude * degree, longitude * degree, 1.0, minutes, 0};
}

TEST_F(CameraPathDialogTest, NewAddsAWaypointAtTheOriginWithItsLineAndOkHandsThePathBack)
{
    std::vector<std::string> lines;
    int selected = -2;
    int32_t result = run({command(IDC_WAYPOINT_NEW), command(IDC_WAYPOINT_NEW), readLines(&lines, &selected),
                          postCommand(&dialog, IDOK)});
    EXPECT_EQ(result, IDOK);
    // The first line shows its time as a clock, 00:10, and the later one as plain minutes, 10. The
    // octal escape 260 is the degree sign in the Windows code page.
    EXPECT_EQ(lines, (std::vector<std::string>{"0\260 N\t0\260 E   \t00:10\t100", "0\260 N\t0\260 E   \t10\t100"}));
    // Indexes count from 0, so this is the second waypoint: New selects the one it has just added.
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(active.cameraPointCount, 2);
    EXPECT_EQ(active.cameraPoints[1].minutes, 10);
    EXPECT_EQ(active.cameraPoints[1].zoom, 1.0);
}

TEST_F(CameraPathDialogTest, CancelLeavesTheRecordAsItWas)
{
    givePath({place(10, 10, 60)});
    int32_t result = run({command(IDC_WAYPOINT_NEW), command(IDC_WAYPOINT_CLEAR), postCommand(&dialog, IDCANCEL)});
    EXPECT_EQ(result, IDCANCEL);
    // Compares the whole record byte for byte, so a change to any field would show, not just one
    // to the waypoints.
    EXPECT_EQ(std::memcmp(&active, &original, sizeof active), 0);
}

TEST_F(CameraPathDialogTest, NewWithTwentyWaypointsDoesNothing)
{
    // Fills every slot, so New has no free entry left to use. The count must stay at 20 both in
    // the list and in the record that OK hands back.
    for (int i = 0; i < maxCameraPoints; i++)
        active.cameraPoints[i] = place(i, i, i);
    active.cameraPointCount = maxCameraPoints;
    std::vector<std::string> lines;
    run({command(IDC_WAYPOINT_NEW), readLines(&lines), postCommand(&dialog, IDOK)});
    EXPECT_EQ(lines.size(), 20u);
    EXPECT_EQ(active.cameraPointCount, 20);
}

TEST_F(CameraPathDialogTest, DeleteMovesTheLaterWaypointsForwardAndNeedsASelection)
{
    givePath({place(10, 0, 60), place(20, 0, 5), place(30, 0, 6)});
    std::vector<std::string> untouched, afterMiddle, afterLast;
    int selectedAfterMiddle = -2, selectedAfterLast = -2;
    // Four deletes on 10, 20 and 30 degrees. The first has no selection and leaves all three. The
    // second removes 20, so 30 moves to index 1 and stays selected. The third removes 30 and
    // leaves nothing selected, so the fourth does nothing and 10 remains.
    run({command(IDC_WAYPOINT_DELETE), readLines(&untouched), doStep([&] { selectListItem(dialog, IDC_WAYPOINTS, 1); }),
         command(IDC_WAYPOINT_DELETE), readLines(&afterMiddle, &selectedAfterMiddle), command(IDC_WAYPOINT_DELETE),
         readLines(&afterLast, &selectedAfterLast), command(IDC_WAYPOINT_DELETE), postCommand(&dialog, IDOK)});
    EXPECT_EQ(untouched.size(), 3u);
    ASSERT_EQ(afterMiddle.size(), 2u);
    EXPECT_EQ(afterMiddle[1], "30\260 N\t0\260 E   \t6\t100");
    EXPECT_EQ(selectedAfterMiddle, 1);  // the waypoint that moved up
    EXPECT_EQ(afterLast.size(), 1u);
    EXPECT_EQ(selectedAfterLast, -1);  // the last one gone: no line selected, and Delete does nothing
    EXPECT_EQ(active.cameraPointCount, 1);
    EXPECT_EQ(active.cameraPoints[0].latitude, 10 * degree);
}

// One test for every edit through the pointer: it moves the system's
// pointer, which no other test may do at the same time.
TEST_F(CameraPathDialogTest, DoubleClickingACellEditsItsColumnInPlace)
{
    // Each case edits the second waypoint, which starts as 10 N, 20 E, 5 minutes, 100. `lineAfter`
    // is the whole line, so a case also shows that the other three columns kept their values.
    struct Case {
        const char* name;
        int column;
        const char* typed;
        UINT key;  // VK_RETURN commits, VK_ESCAPE discards
        const char* lineAfter;
        const char* cell;  // the text the editor opened with
    } cases[] = {
        {"zoom", 3, "250", VK_RETURN, "10\260 N\t20\260 E   \t5\t250", "100"},
        {"latitude south", 0, "30 S", VK_RETURN, "30\260 S\t20\260 E   \t5\t100", "10\260 N"},
        {"longitude west", 1, "74 W", VK_RETURN, "10\260 N\t74\260 W   \t5\t100", "20\260 E"},
        {"leg minutes", 2, "42", VK_RETURN, "10\260 N\t20\260 E   \t42\t100", "5"},
        {"escape", 3, "999", VK_ESCAPE, "10\260 N\t20\260 E   \t5\t100", "100"},
    };
    for (const Case& c : cases) {
        // Set again for every case, because closing with OK stores the previous case's edit in
        // `active`.
        givePath({place(0, 0, 480), place(10, 20, 5)});
        std::string cellText, lineAfter;
        bool editorOpened = false;
        run({doStep([&] { selectListItem(dialog, IDC_WAYPOINTS, 1); }), doStep([&] {
                 HWND list = GetDlgItem(dialog, IDC_WAYPOINTS);
                 RECT item;
                 SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
                 int starts[4] = {0, 27, 58, 90};  // the tab stops, in pixels of this dialog
                 // The stops are in dialog units, and MapDialogRect turns them into pixels for the
                 // dialog's font. With a base width of 6 pixels, for example, 58 becomes 58 * 6 /
                 // 4 = 87.
                 for (int& start : starts) {
                     RECT r = {start, 0, 0, 0};
                     MapDialogRect(dialog, &r);
                     start = r.left;
                 }
                 // Four pixels inside the column and halfway down the line, so that rounding can't
                 // put the point in a neighbouring cell. The item's rectangle is relative to the
                 // list, hence the conversion to screen coordinates.
                 POINT at = {item.left + starts[c.column] + 4, (item.top + item.bottom) / 2};
                 ClientToScreen(list, &at);
                 // The double-click notice carries no position, so the pointer itself must be over
                 // the cell before the notice is sent.
                 SetCursorPos(at.x, at.y);
                 SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_WAYPOINTS, LBN_DBLCLK),
                              reinterpret_cast<LPARAM>(list));
                 // Typed in the same step: a window of another program that took
                 // the focus in between would commit the cell as it stands.
                 HWND editor = GetDlgItem(GetDlgItem(dialog, IDC_WAYPOINTS), inPlaceEditCommand);
                 editorOpened = editor != nullptr;
                 // Leaves only this step. The script still goes on to close the dialog, and the
                 // failure is reported by the check on `editorOpened` afterwards.
                 if (!editor)
                     return;
                 char text[64] = {};
                 GetWindowTextA(editor, text, sizeof text);
                 cellText = text;
                 SetWindowTextA(editor, c.typed);
                 // Return and Escape have the same values as key codes and as characters, so the
                 // constants can be sent as WM_CHAR. The opening text was read above, before the
                 // typed text replaced it.
                 SendMessageA(editor, WM_CHAR, c.key, 0);
             }),
             doStep([&] { lineAfter = listItems(dialog, IDC_WAYPOINTS).at(1); }), postCommand(&dialog, IDOK)});
        EXPECT_TRUE(editorOpened) << c.name;
        EXPECT_EQ(lineAfter, c.lineAfter) << c.name;
        EXPECT_EQ(cellText, c.cell) << c.name;
    }
    EXPECT_EQ(active.cameraPoints[1].zoom, 1.0);  // the last case was discarded
}

TEST_F(CameraPathDialogTest, AWaypointDraggedOnTheMapRewritesItsLine)
{
    givePath({place(0, 0, 480), place(0, 90, 30)});
    std::vector<std::string> lines;
    int selected = -2;
    bool mapShown = false;
    run({doStep([&] {
             mapShown = IsWindowVisible(cameraPathMap.window) != 0;
             // Worked out inside the step because the pixels depend on the map of the open dialog.
             // Arguments are latitude, then longitude, in radians: the drag goes from 0, 90 E to
             // 45 N, 90 W.
             POINT from = cameraPointPixel(cameraPathMap, 0, 90 * degree);
             POINT to = cameraPointPixel(cameraPathMap, 45 * degree, -90 * degree);
             mouse(cameraPathMap.window, WM_LBUTTONDOWN, from.x, from.y, MK_LBUTTON);
             mouse(cameraPathMap.window, WM_MOUSEMOVE, to.x, to.y, MK_LBUTTON);
             mouse(cameraPathMap.window, WM_LBUTTONUP, to.x, to.y);
         }),
         readLines(&lines, &selected), postCommand(&dialog, IDOK)});
    EXPECT_TRUE(mapShown);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "45\260 N\t90\260 W   \t30\t100");
    // Nothing was selected beforehand, so this shows that dragging a waypoint also selects its
    // line.
    EXPECT_EQ(selected, 1);
    // The drop point is a whole pixel, so the longitude read back from it can differ a little from
    // the one asked for.
    EXPECT_NEAR(active.cameraPoints[1].longitude, -90 * degree, 2 * degree);
}

TEST_F(CameraPathDialogTest, SavedPathIsListedAndLoadsBackByDoubleClick)
{
    givePath({place(51.5, 0, 525), place(40.7, -74, 8), place(35.5, 139.6, 11)});
    std::vector<std::string> files, linesAfterLoad;
    int countAfterClear = -1;
    // Save As is posted because a sent command would not return while the modal save box is open,
    // and the step that answers the box would never get its turn.
    int32_t result = run(
        {postCommand(&dialog, IDC_PATH_SAVE_AS), confirmSaveBox(&dialog, file("Trip.lmc")), doStep([] {}),
         doStep([&] { files = listItems(dialog, IDC_PATH_FILES); }), command(IDC_WAYPOINT_CLEAR), doStep([&] {
             // An empty list at this point proves that the three lines read later came from the
             // file and not from the path still in the dialog.
             countAfterClear = static_cast<int>(SendDlgItemMessageA(dialog, IDC_WAYPOINTS, LB_GETCOUNT, 0, 0));
             HWND list = GetDlgItem(dialog, IDC_PATH_FILES);
             // Setting the selection by message sends the dialog no notice, so the double click is
             // sent by hand. The list shows names without the extension: Trip.lmc appears as Trip.
             SendMessageA(list, LB_SETCURSEL, findListItem(dialog, IDC_PATH_FILES, "Trip"), 0);
             SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_PATH_FILES, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
         }),
         readLines(&linesAfterLoad), postCommand(&dialog, IDOK)});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(files, std::vector<std::string>{"Trip"});
    EXPECT_EQ(readBytes(file("Trip.lmc")).size(), 640u);
    EXPECT_EQ(countAfterClear, 0);
    EXPECT_EQ(linesAfterLoad.size(), 3u);
    EXPECT_EQ(active.cameraPointCount, 3);
    EXPECT_EQ(active.cameraPoints[2].minutes, 11);
    EXPECT_TRUE(recorded.messages.empty());
}

TEST_F(CameraPathDialogTest, DeleteOfAPathFileAsksAndRemovesItOnlyOnOk)
{
    givePath({place(10, 10, 60)});
    // Written before the dialog opens, so that the file is already there when its list is filled.
    ASSERT_EQ(saveCameraPath(file("Old Trip.lmc").c_str(), active), 0);
    // Cancel has to come first: it leaves the file in place for the second round, where OK removes
    // it.
    for (int answer : {IDCANCEL, IDOK}) {
        // The records add up over both rounds unless cleared, and the checks below expect exactly
        // one question and one owner per round.
        recorded.messages.clear();
        recorded.owners.clear();
        recorded.answers = {answer};
        std::vector<std::string> files;
        run({doStep([&] {
                 SendDlgItemMessageA(dialog, IDC_PATH_FILES, LB_SETCURSEL, 0, 0);
                 // The notification half of the parameter is 0, which equals BN_CLICKED. Sending
                 // is possible here because the question is answered from `recorded.answers`, with
                 // no box waiting for a user.
                 SendMessageA(dialog, WM_COMMAND, IDC_PATH_DELETE, 0);
             }),
             doStep([&] { files = listItems(dialog, IDC_PATH_FILES); }), postCommand(&dialog, IDCANCEL)});
        EXPECT_EQ(recorded.messages, std::vector<unsigned int>{deleteFileQuestion});
        EXPECT_EQ(recorded.owners, std::vector<HWND>{dialog}) << "the question belongs to the dialog";
        bool kept = answer == IDCANCEL;
        // Checked after the dialog was closed with Cancel in both rounds, so a confirmed deletion
        // stands even when the path itself is discarded.
        EXPECT_EQ(GetFileAttributesA(file("Old Trip.lmc").c_str()) != INVALID_FILE_ATTRIBUTES, kept);
        EXPECT_EQ(files.size(), kept ? 1u : 0u);
    }
}

TEST_F(CameraPathDialogTest, HelpOpensTheViewpointTopic)
{
    // Help leaves the dialog open, so the script still has to close it, here with Cancel.
    run({command(IDC_DIALOG_HELP), postCommand(&dialog, IDCANCEL)});
    EXPECT_EQ(recorded.helpTopics, std::vector<std::string>{"Viewpoint.htm"});
}

}  // namespace
