// Tests of the image view and the two selectors in a real dialog under Wine:
// fitting the window to a picture, loading and painting pictures, and the
// mouse on the screen-area and viewpoint selectors, read back from the
// record as the dialog stores them.
#include "tests/windows/ui/ui_test_support.h"

#include <atomic>
#include <thread>

#include "tests/test_folder.h"
#include "windows/ui/area_selector.h"
#include "windows/ui/image_view.h"

namespace {

// The first four numbers are the input: the space available and the picture's size. The last four
// are the window expected from them.
struct PlaceCase {
    int areaWidth, areaHeight;
    int imageWidth, imageHeight;
    int left, top, width, height;  // the window in the dialog, the area starting at (10, 10)
    friend void PrintTo(const PlaceCase& c, std::ostream* out)
    {
        *out << c.imageWidth << "x" << c.imageHeight << " in " << c.areaWidth << "x" << c.areaHeight;
    }
};

class PlaceImageViewTest : public TestDialogFixture, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceImageViewTest, KeepsTheRatioNeverLargerAndCentred)
{
    const PlaceCase& c = GetParam();
    // The area's right and bottom are inclusive: a width of 300 starting at 10 ends at 309.
    screenSelector.area = {10, 10, 10 + c.areaWidth - 1, 10 + c.areaHeight - 1};
    placeImageView(screenSelector, c.imageWidth, c.imageHeight);
    RECT box;
    GetWindowRect(screenSelector.window, &box);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(box.left, c.left);
    EXPECT_EQ(box.top, c.top);
    EXPECT_EQ(box.right - box.left, c.width);
    EXPECT_EQ(box.bottom - box.top, c.height);
    EXPECT_EQ(screenSelector.width, c.width);
    EXPECT_EQ(screenSelector.height, c.height);
    EXPECT_TRUE(GetWindowLongA(screenSelector.window, GWL_STYLE) & WS_VISIBLE);
}

// In the first case the width limits: 267 / 300 = 0.89, so the height is 133.5, cut to 133, and
// the top is 10 + (154 - 133) / 2 = 20. The second has room to spare and keeps 300 x 150, centred
// at (60, 135). The third is limited by width to 100 x 50, the fourth by height to 200 x 100.
INSTANTIATE_TEST_SUITE_P(Cases, PlaceImageViewTest,
                         ::testing::Values(PlaceCase{267, 154, 300, 150, 10, 20, 267, 133},
                                           PlaceCase{400, 400, 300, 150, 60, 135, 300, 150},
                                           PlaceCase{100, 200, 300, 150, 10, 85, 100, 50},
                                           PlaceCase{600, 100, 300, 150, 210, 10, 200, 100}));

class ImageViewTest : public TestDialogFixture {
protected:
    TestFolder folder;
};

TEST_F(ImageViewTest, LoadedPictureIsShownUpsideRightAndFitsTheWindow)
{
    std::string path = folder.path("preview.bmp");
    ASSERT_TRUE(writeTestBitmap(path, 40, 20));
    // The area is 200 x 100, far larger than the picture, so the view must shrink to 40 x 20
    // rather than stretch it.
    screenSelector.area = {10, 10, 209, 109};
    ASSERT_EQ(loadViewImage(path.c_str(), screenSelector), 0);
    pumpMessages();  // UM_IMAGESIZE
    EXPECT_EQ(screenSelector.width, 40);
    EXPECT_EQ(screenSelector.height, 20);
    screenSelector.x0 = screenSelector.y0 = 0.5;  // keep the frame off the probed pixels
    ControlPicture picture = pictureOf(screenSelector.window);
    // The green row would move to the bottom if the picture were flipped, and red and blue would
    // change places if it were mirrored or its colour channels were swapped.
    EXPECT_EQ(picture.at(5, 0), RGB(0, 255, 0));   // top row green
    EXPECT_EQ(picture.at(5, 10), RGB(255, 0, 0));  // left half red
    EXPECT_EQ(picture.at(15, 15), RGB(255, 0, 0));
    EXPECT_EQ(picture.at(30, 15), RGB(0, 0, 255));  // right half blue
}

// A good picture is loaded first, so that the failed loads have something to drop. Keeping the old
// pixels would show a picture that no longer matches the chosen file.
TEST_F(ImageViewTest, APictureThatCannotBeLoadedLeavesTheButtonFaceAndNoOverlay)
{
    std::string path = folder.path("preview.bmp");
    ASSERT_TRUE(writeTestBitmap(path, 40, 20));
    ASSERT_EQ(loadViewImage(path.c_str(), screenSelector), 0);
    pumpMessages();
    EXPECT_NE(loadViewImage(folder.path("missing.bmp").c_str(), screenSelector), 0);
    EXPECT_NE(loadViewImage("", screenSelector), 0);
    EXPECT_EQ(screenSelector.image.pixels, nullptr);
    ControlPicture picture = pictureOf(screenSelector.window);
    EXPECT_EQ(picture.at(0, 0), GetSysColor(COLOR_BTNFACE));  // no red frame without a picture
    EXPECT_EQ(picture.at(20, 10), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ImageViewTest, OverlaysShowTheFrameAndTheViewpoint)
{
    std::string path = folder.path("preview.bmp");
    ASSERT_TRUE(writeTestBitmap(path, 200, 100));
    // The casts give both selectors their common base type, which the braced list needs to form
    // one sequence.
    for (ImageView* view : {static_cast<ImageView*>(&screenSelector), static_cast<ImageView*>(&viewpointSelector)}) {
        view->area = {10, 10, 209, 109};
        ASSERT_EQ(loadViewImage(path.c_str(), *view), 0);
    }
    pumpMessages();
    dialogState.record.screenArea[0] = 0.25;
    dialogState.record.screenArea[1] = 0.25;
    dialogState.record.screenArea[2] = 0.75;
    dialogState.record.screenArea[3] = 0.75;
    dialogState.record.viewpointX = 0.75;
    dialogState.record.viewpointY = 0.5;
    // The selectors draw from their own values, so the record has to be carried into the controls
    // before they are painted.
    load();
    ControlPicture frame = pictureOf(screenSelector.window);
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    EXPECT_EQ(frame.at(50, 60), red);   // left edge
    // FrameRect leaves out the right and bottom coordinates, so the frame from 50 to 150 has its
    // right edge in column 149 and the one from 25 to 75 its bottom edge in row 74. The probes
    // from x = 120 on lie in the picture's blue half, so red there comes from the frame.
    EXPECT_EQ(frame.at(149, 30), red);  // FrameRect stays inside (50, 25)-(150, 75)
    EXPECT_EQ(frame.at(150, 30), blue);
    EXPECT_EQ(frame.at(148, 30), blue);
    EXPECT_EQ(frame.at(120, 25), red);   // top edge
    EXPECT_EQ(frame.at(120, 74), red);   // bottom edge
    EXPECT_EQ(frame.at(120, 50), blue);  // inside: the picture
    ControlPicture point = pictureOf(viewpointSelector.window);
    // 0.75 of 200 and 0.5 of 100 give the centre. The next two probes, 6 pixels above and to the
    // left, show that the dot ends before them.
    EXPECT_EQ(point.at(150, 50), red);   // the dot at (150, 50)
    EXPECT_EQ(point.at(150, 44), blue);  // above it the picture
    EXPECT_EQ(point.at(144, 50), blue);
}

// Loading on one thread while the other paints checks that the view never draws from pixels being
// replaced. The main thread keeps pumping, because the new size reaches the window as a message.
TEST_F(ImageViewTest, AWorkerReplacesThePictureWhileTheWindowPaints)
{
    std::string small = folder.path("small.bmp"), large = folder.path("large.bmp");
    ASSERT_TRUE(writeTestBitmap(small, 40, 20));
    ASSERT_TRUE(writeTestBitmap(large, 120, 60));
    giveViewSize(screenSelector, 120, 60);
    std::atomic<bool> done{false};
    // A plain int is enough: only the worker changes it, and it is read after the join.
    int failures = 0;
    std::thread worker([&] {
        for (int i = 0; i < 60; ++i) {
            // Every third path is empty and is meant to fail, so its result is not counted; the
            // others alternate between the two pictures by odd and even i. The temporary string
            // made for the empty path lives until the end of the whole expression, so its c_str()
            // stays valid during the call.
            failures += loadViewImage((i % 3 == 2 ? ""
                                       : i % 2    ? small
                                                  : large)
                                          .c_str(),
                                      screenSelector) != 0 &&
                        i % 3 != 2;
        }
        done = true;
    });
    int paints = 0;
    // At least five paints are made even when the worker finishes first.
    while (!done || paints < 5) {
        ControlPicture picture = pictureOf(screenSelector.window);
        EXPECT_EQ(picture.width, screenSelector.width);
        pumpMessages();
        ++paints;
    }
    worker.join();
    EXPECT_EQ(failures, 0);
    // The worker's last round, i = 59, uses the empty path and leaves no picture, so a known one
    // is loaded before the final checks.
    EXPECT_EQ(loadViewImage(large.c_str(), screenSelector), 0);
    pumpMessages();
    EXPECT_EQ(screenSelector.width, 120);
    EXPECT_EQ(pictureOf(screenSelector.window).at(100, 30), RGB(0, 0, 255));
}

// The screen-area selector at 200 x 100 pixels with the frame (0.25, 0.25,
// 0.75, 0.75), i.e. pixels (50, 25)-(150, 75).
class ScreenAreaTest : public TestDialogFixture {
protected:
    void SetUp() override
    {
        TestDialogFixture::SetUp();
        giveViewSize(screenSelector, 200, 100);
        double area[4] = {0.25, 0.25, 0.75, 0.75};
        std::copy(area, area + 4, dialogState.record.screenArea);
        dialogState.record.originX = dialogState.record.originY = 0;
        load();
        // Dropped so that the tests count only what their own mouse input causes.
        dialogState.notifications.clear();
    }
    // The stop halfway makes two moves of each drag, which shows errors that build up when
    // movement is added step by step. The record is current only after store(), so it comes last.
    void drag(int fromX, int fromY, int toX, int toY, WPARAM keys = 0)
    {
        HWND window = screenSelector.window;
        mouse(window, WM_LBUTTONDOWN, fromX, fromY, MK_LBUTTON | keys);
        mouse(window, WM_MOUSEMOVE, (fromX + toX) / 2, (fromY + toY) / 2, MK_LBUTTON | keys);
        mouse(window, WM_MOUSEMOVE, toX, toY, MK_LBUTTON | keys);
        mouse(window, WM_LBUTTONUP, toX, toY, keys);
        store();
    }
    void expectArea(double left, double top, double right, double bottom)
    {
        const double* a = dialogState.record.screenArea;
        EXPECT_NEAR(a[0], left, 1e-9);
        EXPECT_NEAR(a[1], top, 1e-9);
        EXPECT_NEAR(a[2], right, 1e-9);
        EXPECT_NEAR(a[3], bottom, 1e-9);
    }
};

// Mouse positions are pixels in the 200 x 100 view; the expected frame and origin are fractions of
// its size.
struct DragCase {
    const char* what;
    int fromX, fromY, toX, toY;
    bool ctrl;
    double left, top, right, bottom;
    double originX, originY;
    friend void PrintTo(const DragCase& c, std::ostream* out) { *out << c.what; }
};

class ScreenAreaDragTest : public ScreenAreaTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScreenAreaDragTest, MovesTheRecordsScreenAreaAndOrigin)
{
    const DragCase& c = GetParam();
    SCOPED_TRACE(c.what);
    drag(c.fromX, c.fromY, c.toX, c.toY, c.ctrl ? MK_CONTROL : 0);
    expectArea(c.left, c.top, c.right, c.bottom);
    EXPECT_NEAR(dialogState.record.originX, c.originX, 1e-9);
    EXPECT_NEAR(dialogState.record.originY, c.originY, 1e-9);
    // The release notifies even when the press hit nothing, so this also holds for the case
    // outside the frame.
    ASSERT_FALSE(dialogState.notifications.empty());
    EXPECT_EQ(dialogState.notifications.back().lParam, 0);  // the release
    EXPECT_EQ(screenSelector.dragState, -1);
}

// Movement counts from the press: Ctrl on the left edge moves 31 pixels left, and 0.25 - 31 / 200
// = 0.095, not the pointer's own 0.1. An edge dragged past its opposite stops 0.1 short of it, at
// 0.65 against 0.75. A frame pushed beyond the corner keeps its size of 0.5 and rests on the
// edges. Ctrl inside moves the origin by 20 / 200 = 0.1 and 20 / 100 = 0.2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenAreaDragTest,
    ::testing::Values(
        DragCase{"inside moves the frame", 100, 50, 120, 60, false, 0.35, 0.35, 0.85, 0.85, 0, 0},
        DragCase{"left edge past the right edge", 51, 50, 190, 50, false, 0.65, 0.25, 0.75, 0.75, 0, 0},
        DragCase{"bottom-right corner", 150, 75, 180, 95, false, 0.25, 0.25, 0.9, 0.95, 0, 0},
        DragCase{"top edge upward past the control", 100, 26, 100, -40, false, 0.25, 0, 0.75, 0.75, 0, 0},
        DragCase{"frame beyond the corner sticks to the edges", 100, 50, 250, -30, false, 0.5, 0, 1, 0.5, 0, 0},
        DragCase{"Ctrl inside moves the origin", 100, 50, 120, 70, true, 0.25, 0.25, 0.75, 0.75, 0.1, 0.2},
        DragCase{"Ctrl on an edge resizes", 51, 50, 20, 50, true, 0.095, 0.25, 0.75, 0.75, 0, 0},
        DragCase{"a press outside does nothing", 5, 5, 100, 50, false, 0.25, 0.25, 0.75, 0.75, 0, 0}));

// While the button is down notifications carry 1, and drag() makes two moves, hence at least two.
// The origin ends at 40 / 200 = 0.2, which the edit shows as the percentage 20.
TEST_F(ScreenAreaTest, OriginDragNotifiesWhileMovingAndTheEditFollows)
{
    drag(100, 50, 140, 90, MK_CONTROL);
    int moving = 0;
    for (const Notification& n : dialogState.notifications)
        moving += n.id == IDC_SCREEN_AREA && n.lParam == 1;
    EXPECT_GE(moving, 2);
    EXPECT_EQ(text(IDC_ORIGIN_X), "20");
    EXPECT_EQ(screenSelector.originMode, 0);
}

TEST_F(ScreenAreaTest, DoubleClickResetsFrameAndOrigin)
{
    // Starts away from zero so that the reset has something to undo.
    dialogState.record.originX = 0.3;
    load();
    HWND window = screenSelector.window;
    mouse(window, WM_LBUTTONDOWN, 100, 50, MK_LBUTTON);
    mouse(window, WM_LBUTTONUP, 100, 50);
    mouse(window, WM_LBUTTONDBLCLK, 100, 50, MK_LBUTTON);
    mouse(window, WM_LBUTTONUP, 100, 50);
    EXPECT_EQ(screenSelector.originX, 0);
    // Neither click moves the pointer, so none of the notifications may carry the 1 of a drag in
    // progress.
    ASSERT_EQ(dialogState.notifications.size(), 3u);
    for (const Notification& n : dialogState.notifications) {
        EXPECT_EQ(n.id, IDC_SCREEN_AREA);
        EXPECT_EQ(n.lParam, 0);
    }
    SetDlgItemTextA(dialog, IDC_ORIGIN_X, "0");
    store();
    expectArea(0, 0, 1, 1);
}

// The flags add up: 1 left, 2 top, 4 right, 8 bottom, so the top-left corner gives 3 and the
// bottom-right 12. 0 means inside and -1 outside. With the right edge at 150, x = 153 still grips
// the edge, 154 counts as inside and 155 is outside.
TEST_F(ScreenAreaTest, HitTestNamesTheEdgesUnderThePointer)
{
    struct Hit {
        int x, y, flags;
    };
    for (Hit hit : {Hit{50, 25, 3}, Hit{150, 75, 12}, Hit{150, 25, 6}, Hit{50, 75, 9}, Hit{100, 50, 0}, Hit{10, 10, -1},
                    Hit{53, 50, 1}, Hit{100, 22, 2}, Hit{155, 50, -1}, Hit{154, 50, 0}, Hit{153, 50, 4}}) {
        EXPECT_EQ(hitTestFrame(screenSelector, hit.x, hit.y), hit.flags) << hit.x << "," << hit.y;
    }
}

// The viewpoint selector at 200 x 100 pixels with the point at (0.5, 0.5).
class ViewpointTest : public TestDialogFixture {
protected:
    void SetUp() override
    {
        TestDialogFixture::SetUp();
        giveViewSize(viewpointSelector, 200, 100);
        dialogState.record.viewpointX = dialogState.record.viewpointY = 0.5;
        load();
        dialogState.notifications.clear();
    }
    // Stores first, so it can be called in the middle of a drag to check the position reached so
    // far.
    void expectViewpoint(double x, double y)
    {
        store();
        EXPECT_NEAR(dialogState.record.viewpointX, x, 1e-9);
        EXPECT_NEAR(dialogState.record.viewpointY, y, 1e-9);
    }
};

TEST_F(ViewpointTest, APressAwayFromTheDotMovesItToThePointer)
{
    mouse(viewpointSelector.window, WM_LBUTTONDOWN, 20, 80, MK_LBUTTON);
    expectViewpoint(0.1, 0.8);
    // The press itself must report the move, with 1 because the button is still down; the release
    // then reports 0.
    ASSERT_EQ(dialogState.notifications.size(), 1u);
    EXPECT_EQ(dialogState.notifications[0].lParam, 1);
    mouse(viewpointSelector.window, WM_LBUTTONUP, 20, 80);
    EXPECT_EQ(dialogState.notifications.back().lParam, 0);
}

// The press is 2 pixels right of the dot's centre and 1 below it, and that offset is kept. Moving
// by (10, 5) gives 0.5 + 10 / 200 = 0.55 and 0.5 + 5 / 100 = 0.55; jumping to the pointer would
// give 0.56 for both.
TEST_F(ViewpointTest, APressOnTheDotMovesItByTheMovementOnly)
{
    HWND window = viewpointSelector.window;
    mouse(window, WM_LBUTTONDOWN, 102, 51, MK_LBUTTON);
    expectViewpoint(0.5, 0.5);
    mouse(window, WM_MOUSEMOVE, 112, 56, MK_LBUTTON);
    expectViewpoint(0.55, 0.55);
    mouse(window, WM_MOUSEMOVE, 400, -50, MK_LBUTTON);
    expectViewpoint(1, 0);  // kept on the control
    mouse(window, WM_LBUTTONUP, 400, -50);
}

TEST_F(ViewpointTest, MovingWithoutTheButtonChangesNothing)
{
    mouse(viewpointSelector.window, WM_MOUSEMOVE, 20, 20);
    expectViewpoint(0.5, 0.5);
    EXPECT_TRUE(dialogState.notifications.empty());
}

// The first press moves the point to 40 / 200 = 0.2 and 30 / 100 = 0.3, and the double click must
// leave it there, unlike on the screen-area selector, where it resets the frame.
TEST_F(ViewpointTest, ADoubleClickDoesNotResetTheViewpoint)
{
    mouse(viewpointSelector.window, WM_LBUTTONDOWN, 40, 30, MK_LBUTTON);
    mouse(viewpointSelector.window, WM_LBUTTONUP, 40, 30);
    mouse(viewpointSelector.window, WM_LBUTTONDBLCLK, 40, 30, MK_LBUTTON);
    expectViewpoint(0.2, 0.3);
}

}  // namespace
