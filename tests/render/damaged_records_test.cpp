// Tests of renders of records that no file check has seen: values no dialog
// can set (no numbers, positions millions of maps away, percentages above
// 100) must still give a whole picture, quickly and without undefined
// arithmetic; the sanitizer build runs the same cases. Several come from
// inputs that once failed under the fuzz harness of the view records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "mapdata/map_container.h"
#include "render/image_render.h"
#include "render/render_job.h"
#include "render/view_setup.h"
#include "tests/data_folder_fixture.h"
#include "tests/folders_fixture.h"

namespace {

// Every ordered comparison with this value is false, so a range check written as a pair of
// comparisons lets it through unchanged.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr int64_t noon = 1781784000;  // 2026-06-18 12:00 UTC

// One way of spoiling an otherwise good record; the text names the case when a check fails. The
// lambdas capture nothing, which is what lets them convert to a plain function pointer.
struct DamagedRecord {
    const char* what;
    void (*apply)(ViewSettings&);
};

// Both tests run through the whole table, so a new entry is rendered as a small picture and also
// checked point by point at full-screen size.
const DamagedRecord damagedRecords[] = {
    {"no number as the Sun view's longitude offset (globe)",
     [](ViewSettings& r) {
         r.projection = projectionGlobe;
         r.viewMode = viewFromSun;
         r.sunViewLongitudeOffset = notANumber;
     }},
    {"a viewpoint 1.9 million maps west, kept on screen",
     [](ViewSettings& r) {
         r.viewpointX = -1.9e6;
         r.keepViewpointOnScreen = 1;
         r.zoom = 1;
     }},
    {"a viewpoint 1.9 million maps west on the globe",
     [](ViewSettings& r) {
         r.projection = projectionGlobe;
         r.viewpointX = -1.9e6;
         r.keepViewpointOnScreen = 1;
     }},
    {"a camera path with a huge latitude",
     [](ViewSettings& r) {
         r.viewMode = viewCameraPath;
         r.cameraPointCount = 2;
         r.cameraPoints[0] = CameraPoint{1e300, 0, 1, 0, 0};
         r.cameraPoints[1] = CameraPoint{-1e300, 1e300, 1e300, 600, 0};
     }},
    {"screen area and viewpoint beyond any range, transitions of weeks",  // once failed
     [](ViewSettings& r) {
         // Far beyond any integer type: converting such a double to an integer without limiting it
         // first is undefined behaviour.
         r.screenArea[2] = -3.1e231;
         r.screenArea[3] = -3.1e231;
         r.viewpointX = -2.7e154;
         r.viewpointY = -2.7e154;
         r.viewMode = viewFromSun;
         r.transitionMinutesEquator = 23040;
         r.transitionMinutesPolar = 30720;
     }},
    {"percentages and adjustments far outside their ranges",  // once failed
     [](ViewSettings& r) {
         r.urbanVisibility = 211;
         r.urbanDensity = 140;
         r.sunReflectionBrightness = 132;
         r.sunReflectionSize = 251;
         r.dayBrightness = 110;
         r.dayContrast = -32;
         r.dayColor = -1;
         r.cloudDensity = -61;
         r.cloudOpacity = 122;
         r.atmosphereEnabled = 1;
         r.atmosphereThickness = 127;
         r.atmosphereRefraction = -100;
         r.transitionMinutesEquator = 931240448;
         r.transitionMinutesPolar = -512676113;
     }},
    {"a map window at the end of the 32-bit range with an unknown view mode",  // once failed
     [](ViewSettings& r) {
         r.viewMode = 7;
         // The first and third values add up to 3502268786, more than the 2147483647 a signed
         // 32-bit integer holds, so plain 32-bit arithmetic on them would overflow.
         r.sourceRect = Rect32{1750073344, 1735357551, 1752195442, 673211241};
         r.zoom = 0;
     }},
};

class DamagedRecordTest : public FoldersTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because programFile below needs its folders.
        FoldersTest::SetUp();
        // Three bytes a pixel and a 12-byte trailer, 279948 bytes in all. The trailer comes after
        // the pixels and has to state the same width and height.
        std::vector<uint8_t> bytes(static_cast<size_t>(432) * 216 * 3 + 12, 90);
        MapTrailer trailer = {mapKindSurface, 432, 216};
        std::memcpy(&bytes[bytes.size() - 12], &trailer, 12);
        writeBytes(programFile("Small.map"), bytes.data(), bytes.size());
    }

    ViewSettings damaged(const DamagedRecord& damage) const
    {
        ViewSettings r = wallpaperDefaults();
        std::strcpy(r.mapName, "Small");
        r.cloudsEnabled = 0;
        // Applied last, so that the damage overrides the defaults and the map name and cloud
        // switch set above.
        damage.apply(r);
        return r;
    }
};

TEST_F(DamagedRecordTest, EachRendersAWholePicture)
{
    std::string output = dataFile("picture.bmp");
    for (const DamagedRecord& damage : damagedRecords) {
        ViewSettings r = damaged(damage);
        // An ASSERT, since a record that could not be prepared has nothing to render; it ends the
        // whole loop, while the EXPECT lines below let the remaining records run.
        ASSERT_EQ(prepareImageRender(r, 64, 40, preferenceDefaults(), noon), 0) << damage.what;
        EXPECT_EQ(renderView(output.c_str(), r, nullptr), 0) << damage.what;
        // A row of 64 pixels takes 192 bytes, already a multiple of four, so no padding is added:
        // 54 + 192 * 40 = 7734 bytes.
        EXPECT_EQ(readBytes(output).size(), 54u + 192u * 40u) << damage.what;
    }
}

// At a full-screen size every pixel maps into the map (or off the Earth) in
// constant time, with finite coordinates.
TEST_F(DamagedRecordTest, EveryFullScreenPixelMapsToAFinitePlace)
{
    for (const DamagedRecord& damage : damagedRecords) {
        ViewSettings r = damaged(damage);
        ASSERT_EQ(prepareImageRender(r, 1920, 1080, preferenceDefaults(), noon), 0) << damage.what;
        ScreenMapping mapping = makeScreenMapping(r);
        int outside = 0;
        // Every seventh row, but all its columns: 155 rows of 1920 points for each record, which
        // keeps the test short.
        for (int row = 0; row < 1080; row += 7) {
            for (int column = 0; column < 1920; ++column) {
                ScreenPoint p = screenToMap(mapping, column, row);
                // Points with a negative distance are left out of the check. A distance that is no
                // number is not below 0, so such a point is still checked.
                if (p.discDistance < 0)
                    continue;
                bool finite = std::isfinite(p.longitude) && std::isfinite(p.latitude);
                // The column range is checked only for points on the Earth in the map projection;
                // a mapX that is no number fails both comparisons and counts as outside.
                bool inMap = !p.onEarth || r.projection != projectionMap || (p.mapX >= 0 && p.mapX < r.mapWidth);
                // Adds 0 or 1 for each point, so a damaged record reports one total instead of a
                // failure for every pixel.
                outside += !(finite && inMap);
            }
        }
        EXPECT_EQ(outside, 0) << damage.what;
    }
}

}  // namespace
