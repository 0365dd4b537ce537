// Win32 implementation of platform/text_raster.h with GDI: a memory device
// context compatible with the screen, a 24-bit DIB section, fonts made by
// CreateFontA without anti-aliasing, FillRect, Rectangle, Polygon and DrawTextA.
#include "platform/text_raster.h"

#include <windows.h>
#include <new>

// Draws shapes and text with GDI into a bitmap in memory whose pixels the caller can read
// directly. The calls build on each other: createRasterContext makes the state, createRasterBitmap
// adds the pixels, and selectRasterBitmap must follow before drawing reaches them. RasterState
// keeps the objects the context held at first, so that releaseRaster can put them back before it
// deletes its own. Functions that need the state return false or 0 without it, and rasterPixels
// comes after the drawing.
struct RasterState {
    HDC context = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    HFONT font = nullptr;
    HGDIOBJ previousFont = nullptr;
};

namespace {

RECT rectOf(RasterRect rect)
{
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

UINT drawTextFlags(uint32_t flags)
{
    UINT format = 0;
    if (flags & rasterTextCentre)
        format |= DT_CENTER;
    if (flags & rasterTextVCentre)
        format |= DT_VCENTER;
    if (flags & rasterTextSingleLine)
        format |= DT_SINGLELINE;
    if (flags & rasterTextNoPrefix)
        format |= DT_NOPREFIX;
    return format;
}

// Selects a pen and a brush for one shape and restores and deletes them
// afterwards.
class ShapeTools {
public:
    // Selects both tools or neither: if one could not be created, the previous handles stay null,
    // ready() is false and the context keeps what it had. One object must live until its shape is
    // drawn.
    ShapeTools(HDC context, uint32_t frameColour, uint32_t fillColour)
        : context_(context), pen_(CreatePen(PS_SOLID, 1, frameColour)), brush_(CreateSolidBrush(fillColour))
    {
        if (pen_ && brush_) {
            previousPen_ = SelectObject(context_, pen_);
            previousBrush_ = SelectObject(context_, brush_);
        }
    }
    ~ShapeTools()
    {
        // The old tools go back first, since GDI objects must not be deleted while a context still
        // has them selected.
        if (previousPen_)
            SelectObject(context_, previousPen_);
        if (previousBrush_)
            SelectObject(context_, previousBrush_);
        if (pen_)
            DeleteObject(pen_);
        if (brush_)
            DeleteObject(brush_);
    }
    ShapeTools(const ShapeTools&) = delete;
    ShapeTools& operator=(const ShapeTools&) = delete;
    bool ready() const { return previousPen_ && previousBrush_; }

private:
    HDC context_;
    HPEN pen_;
    HBRUSH brush_;
    HGDIOBJ previousPen_ = nullptr;
    HGDIOBJ previousBrush_ = nullptr;
};

}  // namespace

RasterSurface::~RasterSurface()
{
    releaseRaster(*this);
}

bool createRasterContext(RasterSurface& surface)
{
    // Makes the call repeatable: an earlier context, bitmap and font are freed rather than leaked
    // when the surface is set up again.
    releaseRaster(surface);
    HDC context = CreateCompatibleDC(nullptr);
    if (!context)
        return false;
    surface.state = new (std::nothrow) RasterState;
    if (!surface.state) {
        // The context is not yet owned by a state, so releaseRaster could not free it.
        DeleteDC(context);
        return false;
    }
    surface.state->context = context;
    return true;
}

bool createRasterBitmap(RasterSurface& surface, int32_t width, int32_t height)
{
    // A negative height would make a top-down bitmap; the rows must be bottom-up.
    if (!surface.state || surface.state->bitmap || width <= 0 || height <= 0)
        return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // positive: rows bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(surface.state->context, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return false;
    surface.state->bitmap = bitmap;
    surface.pixels = static_cast<uint8_t*>(bits);
    surface.width = width;
    surface.height = height;
    // Rows of a DIB are padded to a multiple of 4 bytes. For a width of 5, 120 bits plus 31 is
    // 151, divided by 32 gives 4, times 4 gives 16 bytes for 15 bytes of pixels. The 64-bit
    // product keeps large widths from overflowing.
    surface.stride = static_cast<uint32_t>(((static_cast<int64_t>(width) * 24 + 31) / 32) * 4);
    return true;
}

bool selectRasterBitmap(RasterSurface& surface)
{
    if (!surface.state || !surface.state->bitmap)
        return false;
    HGDIOBJ previous = SelectObject(surface.state->context, surface.state->bitmap);
    if (!previous || previous == HGDI_ERROR)
        return false;
    // Only the first call sees the context's own bitmap; a repeated call gets ours back, which
    // must not be taken for the one to restore.
    if (!surface.state->previousBitmap)
        surface.state->previousBitmap = previous;
    return true;
}

int32_t rasterPointsToPixels(const RasterSurface& surface, int32_t points)
{
    if (!surface.state)
        return 0;
    // A point is 1/72 inch. At 96 pixels per inch 9 points give 12 pixels, and 11 points give
    // 14.67, which MulDiv rounds to 15.
    return MulDiv(points, GetDeviceCaps(surface.state->context, LOGPIXELSY), 72);
}

bool selectRasterFont(RasterSurface& surface, const char* face, int32_t characterHeight, int32_t weight)
{
    if (!surface.state)
        return false;
    // The minus sign makes GDI match the height of the characters; a positive value would mean the
    // whole cell, including internal leading, and give smaller letters.
    HFONT font =
        CreateFontA(-characterHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
    if (!font)
        return false;
    HGDIOBJ previous = SelectObject(surface.state->context, font);
    // The earlier font is still selected and recorded here, so a failure leaves the surface usable
    // as it was.
    if (!previous || previous == HGDI_ERROR) {
        DeleteObject(font);
        return false;
    }
    // From the second font on, previous is our own last font, now out of the context and free to
    // delete. The first time it is the context's original font, kept for releaseRaster.
    if (surface.state->font)
        DeleteObject(surface.state->font);  // the one just replaced
    else
        surface.state->previousFont = previous;
    surface.state->font = font;
    return true;
}

bool setRasterTextColour(RasterSurface& surface, uint32_t colour)
{
    // The value goes to GDI unchanged, so it is in COLORREF order, 0x00bbggrr: pure red is
    // 0x0000ff.
    return surface.state && SetTextColor(surface.state->context, colour) != CLR_INVALID;
}

bool setRasterBackground(RasterSurface& surface, uint32_t colour)
{
    // The colour shows behind text only in OPAQUE mode, so both are set together;
    // setRasterTransparent switches the mode back.
    return surface.state && SetBkColor(surface.state->context, colour) != CLR_INVALID &&
           SetBkMode(surface.state->context, OPAQUE) != 0;
}

bool setRasterTransparent(RasterSurface& surface)
{
    return surface.state && SetBkMode(surface.state->context, TRANSPARENT) != 0;
}

bool fillRasterRect(RasterSurface& surface, RasterRect rect, uint32_t colour)
{
    if (!surface.state)
        return false;
    HBRUSH brush = CreateSolidBrush(colour);
    if (!brush)
        return false;
    RECT area = rectOf(rect);
    bool ok = FillRect(surface.state->context, &area, brush) != 0;
    DeleteObject(brush);
    return ok;
}

bool drawRasterBox(RasterSurface& surface, RasterRect rect, uint32_t frameColour, uint32_t fillColour)
{
    if (!surface.state)
        return false;
    ShapeTools tools(surface.state->context, frameColour, fillColour);
    // Rectangle leaves out the right and bottom edges: a box from 0 to 10 covers pixels 0 to 9,
    // frame included.
    return tools.ready() && Rectangle(surface.state->context, rect.left, rect.top, rect.right, rect.bottom);
}

bool drawRasterTriangle(RasterSurface& surface, const RasterPoint corners[3], uint32_t frameColour, uint32_t fillColour)
{
    if (!surface.state)
        return false;
    ShapeTools tools(surface.state->context, frameColour, fillColour);
    POINT points[3];
    for (int i = 0; i < 3; ++i)
        points[i] = POINT{corners[i].x, corners[i].y};
    // Polygon joins the last corner to the first, so three points close the triangle.
    return tools.ready() && Polygon(surface.state->context, points, 3);
}

bool drawRasterText(RasterSurface& surface, const char* text, RasterRect rect, uint32_t flags)
{
    if (!surface.state)
        return false;
    if (!*text)
        return true;  // nothing to draw; DrawTextA reports 0 for it
    RECT area = rectOf(rect);
    return DrawTextA(surface.state->context, text, -1, &area, drawTextFlags(flags)) != 0;
}

// Draws nothing: DT_CALCRECT makes DrawTextA adjust the rectangle to the text in the currently
// selected font. Select the font first and pass the same flags as for drawing, or the size will
// not fit. rect changes only on success.
bool measureRasterText(RasterSurface& surface, const char* text, uint32_t flags, RasterRect& rect)
{
    if (!surface.state)
        return false;
    RECT area = rectOf(rect);
    int height = DrawTextA(surface.state->context, text, -1, &area, drawTextFlags(flags) | DT_CALCRECT);
    // A height of 0 is a failure only when there was text to measure.
    if (height == 0 && *text)
        return false;
    rect = RasterRect{area.left, area.top, area.right, area.bottom};
    return true;
}

const uint8_t* rasterPixels(RasterSurface& surface)
{
    // Call this again after further drawing and before reading. The pointer belongs to the bitmap
    // and ends with releaseRaster; it is null before createRasterBitmap.
    GdiFlush();  // drawing into a DIB section may still be queued
    return surface.pixels;
}

void releaseRaster(RasterSurface& surface)
{
    RasterState* state = surface.state;
    if (state) {
        // Order matters: the original objects are selected back, then ours are deleted, then the
        // context goes. Fields that were never set are skipped, so a half-built surface can be
        // released too.
        if (state->previousFont)
            SelectObject(state->context, state->previousFont);
        if (state->previousBitmap)
            SelectObject(state->context, state->previousBitmap);
        if (state->font)
            DeleteObject(state->font);
        if (state->bitmap)
            DeleteObject(state->bitmap);
        DeleteDC(state->context);
        delete state;
    }
    // With the state cleared, a second release, such as the one from the destructor, does nothing
    // more.
    surface.state = nullptr;
    surface.pixels = nullptr;
    surface.width = surface.height = 0;
    surface.stride = 0;
}
