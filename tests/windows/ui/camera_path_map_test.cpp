// Tests of the camera-path map: waypoints pressed, selected and dragged with
// the mouse land in the record; the dots and lines it paints.
#include "tests/windows/ui/ui_test_support.h"

#include <cmath>

#include "tests/test_folder.h"
#include "windows/ui/camera_path_map.h"

namespace {

constexpr double degree = 0.017453292519943295;

// The map at 360 x 180 pixels, so that a pixel is a degree: three waypoints
// at (0 N, 0 E), (45 N, 90 E) and (45 S, 150 W).

// Whether a line passes the pixel: the colour within a pixel of it.
bool lineNear(const ControlPicture& picture, int x, int y, COLORREF color)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (picture.at(x + dx, y + dy) == color)
                return true;
    return false;
}
class CameraPathMapTest : public TestDialogFixture {
protected:
    void SetUp() override
    {
        TestDialogFixture::SetUp();
        giveViewSize(cameraMap, 360, 180);
        ViewSettings& r = dialogState.record;
        r.cameraPointCount = 3;
        setPoint(0, 0, 0, 525);
        setPoint(1, 45, 90, 30);
        setPoint(2, -45, -150, 0);
        dialogState.notifications.clear();
    }
    void setPoint(int index, double latitude, double longitude, int minutes)
    {
        CameraPoint& p = dialogState.record.cameraPoints[index];
        p.latitude = latitude * degree;
        p.longitude = longitude * degree;
        p.zoom = 1;
        p.minutes = minutes;
    }
    void expectPlace(int index, double latitude, double longitude)
    {
        const CameraPoint& p = dialogState.record.cameraPoints[index];
        EXPECT_NEAR(p.latitude / degree, latitude, 1e-9) << "waypoint " << index;
        EXPECT_NEAR(p.longitude / degree, longitude, 1e-9) << "waypoint " << index;
    }
    HWND window() const { return cameraMap.window; }
};

TEST_F(CameraPathMapTest, APressSelectsTheWaypointAndPutsItUnderThePointer)
{
    mouse(window(), WM_LBUTTONDOWN, 272, 47, MK_LBUTTON);  // 2 pixels off waypoint 1
    EXPECT_EQ(cameraMap.selectedIndex, 1);
    EXPECT_EQ(cameraMap.dragIndex, 1);
    expectPlace(1, 90 - 47, 272 - 180);
    ASSERT_EQ(dialogState.notifications.size(), 1u);
    EXPECT_EQ(dialogState.notifications[0].id, IDC_CAMERA_MAP);
    EXPECT_EQ(dialogState.notifications[0].lParam, 0);
    mouse(window(), WM_MOUSEMOVE, 300, 30, MK_LBUTTON);
    expectPlace(1, 60, 120);
    EXPECT_EQ(dialogState.notifications.size(), 2u);  // one on every move
    mouse(window(), WM_LBUTTONUP, 300, 30);
    EXPECT_EQ(cameraMap.dragIndex, -1);
    mouse(window(), WM_MOUSEMOVE, 10, 10);
    expectPlace(1, 60, 120);  // released: no longer dragged
    expectPlace(0, 0, 0);
    expectPlace(2, -45, -150);
    EXPECT_EQ(dialogState.record.cameraPoints[1].minutes, 30);
}

// Within a pixel: a waypoint's pixel is truncated from radians.
void expectBox(const RECT& box, int left, int top, int right, int bottom)
{
    EXPECT_NEAR(box.left, left, 1);
    EXPECT_NEAR(box.top, top, 1);
    EXPECT_NEAR(box.right, right, 1);
    EXPECT_NEAR(box.bottom, bottom, 1);
}

TEST_F(CameraPathMapTest, ADraggedWaypointRepaintsItsDotItsLegsAndWhereTheyWere)
{
    mouse(window(), WM_LBUTTONDOWN, 270, 45, MK_LBUTTON);
    // Waypoint 1 with its neighbours at (180, 90) and (30, 135).
    expectBox(cameraMap.lastRepaint, 30 - 5, 45 - 5, 270 + 6, 135 + 6);
    mouse(window(), WM_MOUSEMOVE, 300, 20, MK_LBUTTON);
    expectBox(cameraMap.lastRepaint, 30 - 5, 20 - 5, 300 + 6, 135 + 6);
    mouse(window(), WM_LBUTTONUP, 300, 20);
}

TEST_F(CameraPathMapTest, DraggingBeyondTheEdgePutsTheWaypointOnIt)
{
    struct Edge {
        int x, y;
        double latitude, longitude;
    };
    for (Edge edge : {Edge{-50, -20, 90, -180}, Edge{500, 400, -90, 180}, Edge{-1, 90, 0, -180}}) {
        mouse(window(), WM_LBUTTONDOWN, 180, 90, MK_LBUTTON);
        mouse(window(), WM_MOUSEMOVE, edge.x, edge.y, MK_LBUTTON);
        mouse(window(), WM_LBUTTONUP, edge.x, edge.y);
        expectPlace(0, edge.latitude, edge.longitude);
        setPoint(0, 0, 0, 525);
    }
}

TEST_F(CameraPathMapTest, APressAwayFromEveryWaypointChangesNothing)
{
    cameraMap.selectedIndex = 2;
    mouse(window(), WM_LBUTTONDOWN, 186, 90, MK_LBUTTON);  // 6 pixels off waypoint 0
    mouse(window(), WM_MOUSEMOVE, 200, 100, MK_LBUTTON);
    mouse(window(), WM_LBUTTONUP, 200, 100);
    EXPECT_EQ(cameraMap.selectedIndex, 2);
    EXPECT_TRUE(dialogState.notifications.empty());
    expectPlace(0, 0, 0);
}

TEST_F(CameraPathMapTest, TwoWaypointsOnOneSpotGiveTheHigherIndex)
{
    setPoint(2, 0, 0, 5);
    mouse(window(), WM_LBUTTONDOWN, 181, 89, MK_LBUTTON);
    EXPECT_EQ(cameraMap.selectedIndex, 2);
    mouse(window(), WM_LBUTTONUP, 181, 89);
}

TEST_F(CameraPathMapTest, WithoutWaypointsPressesDoNothing)
{
    dialogState.record.cameraPointCount = 0;
    mouse(window(), WM_LBUTTONDOWN, 180, 90, MK_LBUTTON);
    mouse(window(), WM_MOUSEMOVE, 100, 100, MK_LBUTTON);
    mouse(window(), WM_LBUTTONUP, 100, 100);
    EXPECT_EQ(cameraMap.selectedIndex, -1);
    EXPECT_TRUE(dialogState.notifications.empty());
    expectPlace(0, 0, 0);
}

TEST_F(CameraPathMapTest, ACountPastTheTwentyPointsReadsNoFurther)
{
    dialogState.record.cameraPointCount = 200;
    setPoint(19, 10, 10, 3);
    mouse(window(), WM_LBUTTONDOWN, 190, 80, MK_LBUTTON);
    EXPECT_EQ(cameraMap.selectedIndex, 19);
    mouse(window(), WM_LBUTTONUP, 190, 80);
    TestFolder folder;
    std::string path = folder.path("map.bmp");
    ASSERT_TRUE(writeTestBitmap(path, 360, 180));
    ASSERT_EQ(loadViewImage(path.c_str(), cameraMap), 0);
    pictureOf(window());  // paints twenty points, no more
}

TEST_F(CameraPathMapTest, DotsAndLinesShowSelectionAndTravel)
{
    TestFolder folder;
    std::string path = folder.path("map.bmp");
    ASSERT_TRUE(writeTestBitmap(path, 360, 180));
    ASSERT_EQ(loadViewImage(path.c_str(), cameraMap), 0);
    pumpMessages();
    cameraMap.selectedIndex = 2;
    ControlPicture picture = pictureOf(window());
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), black = RGB(0, 0, 0);
    const COLORREF blue = RGB(0, 0, 255);
    EXPECT_EQ(picture.at(178, 90), red);    // waypoint 0, beside the leg that leaves it
    EXPECT_EQ(picture.at(272, 45), red);    // waypoint 1
    EXPECT_EQ(picture.at(30, 135), green);  // waypoint 2, selected
    EXPECT_EQ(picture.at(175, 90), black);  // the dot's outline
    // The leg to waypoint 1 takes 30 minutes: red, over the blue half.
    EXPECT_TRUE(lineNear(picture, 225, 67, red));
    // The leg to the selected waypoint is green.
    EXPECT_TRUE(lineNear(picture, 150, 90, green));
    EXPECT_FALSE(lineNear(picture, 150, 80, green));
    cameraMap.selectedIndex = -1;
    picture = pictureOf(window());
    // A leg of 0 minutes is blue, here over the red half.
    EXPECT_TRUE(lineNear(picture, 150, 90, blue));
    EXPECT_EQ(picture.at(30, 135), red);
}

}  // namespace
