// Tests of the text rasteriser of the platform layer: exact colours, the
// bottom-up pixel rows, shapes, text measuring, centring and clipping. The
// fonts differ between platforms, so the tests check behaviour, not glyphs.
#include "platform/text_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Draws into small in-memory surfaces and reads the pixels back, so every expectation is about
// exact colours, positions or sizes. Most tests start with makeSurface, which leaves a filled
// surface with a font selected; pixelAt then reads single pixels in top-down coordinates, and
// inkOf summarises one colour over an area. Where the result depends on the font, the tests
// compare measurements with each other or use loose bounds. The three colours are distinct in
// every channel, so a swapped or blended channel shows up as a foreign colour.
constexpr uint32_t white = rasterRgb(255, 255, 255);
constexpr uint32_t paper = rasterRgb(200, 210, 220);
constexpr uint32_t ink = rasterRgb(10, 20, 30);

uint32_t pixelAt(RasterSurface& surface, int32_t x, int32_t y)
{
    // The last row is stored first: with height 3 and stride 16, y = 0 starts at byte 32. A pixel
    // is three bytes in the order blue, green, red. There is no range check, so x and y must lie
    // inside the surface.
    const uint8_t* p = rasterPixels(surface) + static_cast<size_t>(surface.height - 1 - y) * surface.stride + 3 * x;
    return rasterRgb(p[2], p[1], p[0]);
}

// A surface of width x height filled with one colour, with the label font.
void makeSurface(RasterSurface& surface, int32_t width, int32_t height, uint32_t fill, bool bold = false)
{
    // The order matters: the bitmap needs the context, and the fill needs a selected bitmap to
    // draw into. An ASSERT here returns from this helper only; the failure is recorded, but the
    // calling test goes on.
    ASSERT_TRUE(createRasterContext(surface));
    ASSERT_TRUE(createRasterBitmap(surface, width, height));
    ASSERT_TRUE(selectRasterBitmap(surface));
    ASSERT_TRUE(selectRasterFont(surface, "Arial", 12, bold ? 600 : 400));
    ASSERT_TRUE(fillRasterRect(surface, {0, 0, width, height}, fill));
}

// The pixels of one colour: how many, and their bounding box.
struct Ink {
    // The start values lie beyond any pixel, so the first match sets all four edges; with no match
    // count stays 0 and right stays -1. strangers counts the pixels that are neither the colour
    // nor the background.
    int32_t count = 0, left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1, strangers = 0;
};

// The area excludes its right and bottom edges, but the box returned includes them: a single pixel
// at x = 4 gives left and right 4.
Ink inkOf(RasterSurface& surface, uint32_t colour, uint32_t background, RasterRect area)
{
    Ink found;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x) {
            uint32_t c = pixelAt(surface, x, y);
            if (c == colour) {
                ++found.count;
                found.left = std::min(found.left, x), found.right = std::max(found.right, x);
                found.top = std::min(found.top, y), found.bottom = std::max(found.bottom, y);
            } else if (c != background) {
                ++found.strangers;
            }
        }
    return found;
}

TEST(TextRaster, SurfaceRowsAreBottomUpAndPadded)
{
    RasterSurface surface;
    makeSurface(surface, 5, 3, paper);
    EXPECT_EQ(surface.width, 5);
    EXPECT_EQ(surface.height, 3);
    // Five pixels take 15 bytes, padded to the next multiple of 4.
    EXPECT_EQ(surface.stride, 16u);
    ASSERT_TRUE(fillRasterRect(surface, {1, 0, 3, 1}, rasterRgb(1, 2, 3)));  // two pixels of the top row
    // The top row is the last of three in memory. The fill covers x = 1 and 2, which are bytes 3
    // to 8, so byte 9 is the blue of the first untouched pixel.
    const uint8_t* topRow = rasterPixels(surface) + 2 * surface.stride;
    EXPECT_EQ(topRow[0], 220);  // blue first
    EXPECT_EQ(topRow[3], 3);
    EXPECT_EQ(topRow[4], 2);
    EXPECT_EQ(topRow[5], 1);
    EXPECT_EQ(topRow[9], 220);  // right edge is exclusive
    EXPECT_EQ(pixelAt(surface, 1, 1), paper);
}

TEST(TextRaster, FillsAreClippedToTheSurface)
{
    RasterSurface surface;
    makeSurface(surface, 4, 4, paper);
    ASSERT_TRUE(fillRasterRect(surface, {-5, 2, 100, 100}, ink));
    Ink filled = inkOf(surface, ink, paper, {0, 0, 4, 4});
    // Clipping leaves rows 2 and 3 over all four columns, 2 x 4 = 8 pixels.
    EXPECT_EQ(filled.count, 8);
    EXPECT_EQ(filled.top, 2);
}

TEST(TextRaster, BoxHasAFrameOnItsOutermostPixels)
{
    RasterSurface surface;
    makeSurface(surface, 12, 10, white);
    const uint32_t frame = rasterRgb(0, 0, 0), box = rasterRgb(255, 255, 225);
    // The rectangle covers x 1 to 8 and y 2 to 7, so 8 x 6 = 48 pixels: 24 of frame and 24 inside.
    // The sum below proves that the box has no gaps and spills no pixels of its two colours.
    ASSERT_TRUE(drawRasterBox(surface, {1, 2, 9, 8}, frame, box));
    EXPECT_EQ(pixelAt(surface, 1, 2), frame);
    EXPECT_EQ(pixelAt(surface, 8, 7), frame);  // right and bottom edges are the last pixels inside
    EXPECT_EQ(pixelAt(surface, 5, 7), frame);
    EXPECT_EQ(pixelAt(surface, 2, 3), box);
    EXPECT_EQ(pixelAt(surface, 7, 6), box);
    EXPECT_EQ(pixelAt(surface, 9, 5), white);
    EXPECT_EQ(pixelAt(surface, 5, 8), white);
    EXPECT_EQ(inkOf(surface, frame, white, {0, 0, 12, 10}).count + inkOf(surface, box, white, {0, 0, 12, 10}).count,
              48);
}

TEST(TextRaster, TriangleFillsTheCornerItPointsAt)
{
    RasterSurface surface;
    makeSurface(surface, 12, 12, white);
    const uint32_t frame = rasterRgb(0, 0, 0), arrow = rasterRgb(255, 0, 0);
    // The right angle is at the origin and the slanted side runs where x + y = 7. So (2,2) and
    // (1,4) lie inside, and (5,5) lies beyond it.
    const RasterPoint corner[3] = {{0, 0}, {0, 7}, {7, 0}};
    ASSERT_TRUE(drawRasterTriangle(surface, corner, frame, arrow));
    EXPECT_EQ(pixelAt(surface, 0, 0), frame);
    EXPECT_EQ(pixelAt(surface, 0, 7), frame);
    EXPECT_EQ(pixelAt(surface, 7, 0), frame);
    EXPECT_EQ(pixelAt(surface, 2, 2), arrow);
    EXPECT_EQ(pixelAt(surface, 1, 4), arrow);
    EXPECT_EQ(pixelAt(surface, 5, 5), white);
    EXPECT_EQ(pixelAt(surface, 8, 0), white);
    EXPECT_EQ(pixelAt(surface, 0, 8), white);
    Ink inside = inkOf(surface, arrow, white, {0, 0, 12, 12});
    // When arrow pixels are counted on white, the strangers must be exactly the frame pixels, so
    // no fourth colour was drawn.
    EXPECT_EQ(inside.strangers, inkOf(surface, frame, white, {0, 0, 12, 12}).count);
    // The points strictly inside number 5 + 4 + 3 + 2 + 1 = 15; the lower bound leaves room for
    // platforms that draw the slanted side differently.
    EXPECT_GT(inside.count, 8);
}

TEST(TextRaster, TextPixelsHaveExactlyTheTextColour)
{
    for (bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        RasterSurface surface;
        makeSurface(surface, 120, 30, paper, bold);
        ASSERT_TRUE(setRasterTextColour(surface, ink));
        // Without an opaque cell behind the text, only ink and paper may appear, so a single
        // stranger means a blended edge.
        ASSERT_TRUE(setRasterTransparent(surface));
        ASSERT_TRUE(drawRasterText(surface, "Sydney 12:34", {0, 0, 120, 30}, rasterTextNoPrefix));
        Ink text = inkOf(surface, ink, paper, {0, 0, 120, 30});
        EXPECT_EQ(text.strangers, 0) << "anti-aliased or blended pixels";
        EXPECT_GT(text.count, 60);
        EXPECT_LT(text.bottom - text.top, 16);  // 12-pixel characters
    }
}

TEST(TextRaster, BoldIsWiderThanRegular)
{
    int32_t widths[2];
    for (int bold = 0; bold < 2; ++bold) {
        RasterSurface surface;
        makeSurface(surface, 8, 8, paper, bold == 1);
        // Measuring starts at the rectangle's left edge, so with left at 0 the right edge is the
        // width. Ten wide letters let a small difference per letter add up.
        RasterRect rect{0, 0, 0, 0};
        ASSERT_TRUE(measureRasterText(surface, "Mmmmmmmmmm", rasterTextNoPrefix, rect));
        widths[bold] = rect.right;
    }
    EXPECT_GT(widths[1], widths[0]);
}

TEST(TextRaster, OpaqueBackgroundFillsTheTextCell)
{
    RasterSurface surface;
    makeSurface(surface, 100, 40, paper);
    const uint32_t back = rasterRgb(5, 5, 5);
    ASSERT_TRUE(setRasterTextColour(surface, ink));
    ASSERT_TRUE(setRasterBackground(surface, back));
    // No flags: the text starts in the top left corner, which is why the cell's left and top must
    // be 0. The drawing rectangle is far larger than the word, so the upper bound on right shows
    // that only the text cell is filled, not the rectangle.
    ASSERT_TRUE(drawRasterText(surface, "Oslo", {0, 0, 100, 40}, 0));
    Ink cell = inkOf(surface, back, paper, {0, 0, 100, 40});
    EXPECT_EQ(cell.left, 0);
    EXPECT_EQ(cell.top, 0);
    EXPECT_GT(cell.bottom, 10);
    EXPECT_LT(cell.right, 60);
    EXPECT_EQ(cell.strangers, inkOf(surface, ink, paper, {0, 0, 100, 40}).count);  // only text beside it
    EXPECT_EQ(pixelAt(surface, 99, 39), paper);
}

TEST(TextRaster, MeasuresTheWidestLineAndEveryLine)
{
    RasterSurface surface;
    makeSurface(surface, 8, 8, paper);
    // shifted starts away from the origin to show that measuring keeps left and top and places
    // right and bottom relative to them.
    RasterRect one{0, 0, 0, 0}, wide{0, 0, 0, 0}, both{0, 0, 0, 0}, shifted{3, 4, 3, 4}, none{0, 0, 0, 0};
    ASSERT_TRUE(measureRasterText(surface, "Ab", rasterTextCentre | rasterTextNoPrefix, one));
    ASSERT_TRUE(measureRasterText(surface, "Abcdef", rasterTextCentre | rasterTextNoPrefix, wide));
    ASSERT_TRUE(measureRasterText(surface, "Ab\nAbcdef", rasterTextCentre | rasterTextNoPrefix, both));
    ASSERT_TRUE(measureRasterText(surface, "Ab", rasterTextCentre | rasterTextNoPrefix, shifted));
    ASSERT_TRUE(measureRasterText(surface, "", rasterTextCentre | rasterTextNoPrefix, none));
    EXPECT_GT(one.right, 0);
    EXPECT_GE(one.bottom, 12);  // a line is at least the character height
    EXPECT_LT(one.bottom, 20);
    EXPECT_GT(wide.right, one.right);
    EXPECT_EQ(both.right, wide.right);
    // The line break adds one full line height, while the width is that of the longer line alone.
    EXPECT_EQ(both.bottom, 2 * one.bottom);
    EXPECT_EQ(shifted.left, 3);
    EXPECT_EQ(shifted.top, 4);
    EXPECT_EQ(shifted.right, 3 + one.right);
    EXPECT_EQ(shifted.bottom, 4 + one.bottom);
    // Only the width of an empty text is fixed; its height is left open.
    EXPECT_EQ(none.right, 0);
}

TEST(TextRaster, PrefixCharacterIsHiddenUnlessAskedNotTo)
{
    RasterSurface surface;
    makeSurface(surface, 8, 8, paper);
    RasterRect plain{0, 0, 0, 0}, prefixed{0, 0, 0, 0}, literal{0, 0, 0, 0};
    ASSERT_TRUE(measureRasterText(surface, "AB", 0, plain));
    ASSERT_TRUE(measureRasterText(surface, "A&B", 0, prefixed));
    ASSERT_TRUE(measureRasterText(surface, "A&B", rasterTextNoPrefix, literal));
    // By default the ampersand marks a prefix and takes no width, so A&B measures the same as AB.
    // With rasterTextNoPrefix it is an ordinary character and makes the text wider.
    EXPECT_EQ(prefixed.right, plain.right);
    EXPECT_GT(literal.right, plain.right);
}

TEST(TextRaster, CentresEachLineAndASingleLineVertically)
{
    RasterSurface surface;
    makeSurface(surface, 120, 60, paper);
    ASSERT_TRUE(setRasterTextColour(surface, ink));
    ASSERT_TRUE(setRasterTransparent(surface));
    ASSERT_TRUE(
        drawRasterText(surface, "HHHH", {0, 0, 120, 60}, rasterTextSingleLine | rasterTextVCentre | rasterTextCentre));
    Ink single = inkOf(surface, ink, paper, {0, 0, 120, 60});
    EXPECT_NEAR((single.left + single.right) / 2.0, 60.0, 2.0);
    // The tolerance is wider than for the horizontal centre because a line's height includes room
    // for descenders, which the letter H doesn't use.
    EXPECT_NEAR((single.top + single.bottom) / 2.0, 30.0, 4.0);

    // The first text has to be painted over, or its pixels would count as ink of the second one.
    ASSERT_TRUE(fillRasterRect(surface, {0, 0, 120, 60}, paper));
    ASSERT_TRUE(drawRasterText(surface, "H\nHHHHHH", {0, 0, 120, 60}, rasterTextCentre | rasterTextNoPrefix));
    // These 14 rows are meant to catch the single H of the first line. Ink of the second line in
    // them would widen the box and fail the comparison of widths below.
    Ink first = inkOf(surface, ink, paper, {0, 0, 120, 14});
    Ink all = inkOf(surface, ink, paper, {0, 0, 120, 60});
    EXPECT_NEAR((first.left + first.right) / 2.0, 60.0, 2.0);
    EXPECT_NEAR((all.left + all.right) / 2.0, 60.0, 2.0);
    EXPECT_GT(all.right - all.left, 3 * (first.right - first.left));
    EXPECT_LT(all.top, 6);  // without vertical centring the lines start at the top
    EXPECT_GT(all.bottom, 16);
}

TEST(TextRaster, TextIsClippedToItsRectangle)
{
    RasterSurface surface;
    makeSurface(surface, 60, 30, paper);
    ASSERT_TRUE(setRasterTextColour(surface, ink));
    ASSERT_TRUE(setRasterBackground(surface, rasterRgb(5, 5, 5)));
    // Eight wide letters need far more than the 10 pixels available, and centring makes them
    // overflow on both sides. The opaque background must be clipped as well as the letters.
    ASSERT_TRUE(drawRasterText(surface, "WWWWWWWW", {10, 5, 20, 25}, rasterTextCentre | rasterTextNoPrefix));
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 60; ++x) {
            if (x < 10 || x >= 20 || y < 5 || y >= 25) {
                // ASSERT stops at the first wrong pixel; otherwise a failure could print up to
                // 1600 messages, 60 x 30 pixels less the 10 x 20 inside.
                ASSERT_EQ(pixelAt(surface, x, y), paper) << x << "," << y;
            }
        }
    }
    // Without this check the test would also pass if nothing had been drawn at all.
    EXPECT_GT(inkOf(surface, ink, paper, {10, 5, 20, 25}).count, 0);
}

TEST(TextRaster, PointsBecomePixelsAtTheScreensResolution)
{
    RasterSurface surface;
    // The conversion needs only the context; no bitmap or font is selected.
    ASSERT_TRUE(createRasterContext(surface));
    // A point is 1/72 inch, so 9 points are 9 x 96 / 72 = 12 pixels.
    EXPECT_EQ(rasterPointsToPixels(surface, 9), 12);   // 96 pixels per inch
    EXPECT_EQ(rasterPointsToPixels(surface, 20), 27);  // 26.67 rounds up
    EXPECT_EQ(rasterPointsToPixels(surface, 90), 120);
}

TEST(TextRaster, ReleasingTwiceAndBadSizes)
{
    RasterSurface surface;
    ASSERT_TRUE(createRasterContext(surface));
    // Zero and negative sizes must be refused with false, and the context must still be releasable
    // afterwards.
    EXPECT_FALSE(createRasterBitmap(surface, 0, 10));
    EXPECT_FALSE(createRasterBitmap(surface, 10, -1));
    releaseRaster(surface);
    // The second release finds nothing left to free and must do no harm; the null pointers checked
    // below are the state that both calls leave behind.
    releaseRaster(surface);
    EXPECT_EQ(surface.state, nullptr);
    EXPECT_EQ(surface.pixels, nullptr);
}

}  // namespace
