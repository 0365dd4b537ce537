// POSIX implementation of platform/text_raster.h: an in-memory 24-bit
// surface, text rendered by FreeType in monochrome from the Liberation fonts
// (Liberation Serif for "Times New Roman", Liberation Sans for "Arial"), and
// the few shapes the callers need. Lays text out the way the Windows text
// drawing does: lines of the font's full height, advances in whole pixels.
#include "platform/text_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Draws text, boxes and triangles into a 24-bit bitmap in memory whose rows are stored bottom up.
// A surface goes through createRasterContext, createRasterBitmap and selectRasterBitmap before
// shapes can be drawn, and text also needs selectRasterFont. Measuring text needs the context and
// the font, but no bitmap. Text is split into lines by layoutLines, and drawLine then renders it
// glyph by glyph through the single glyph slot of the FreeType face. This state owns the pixels,
// the face and the library until releaseRaster, and the surface's pixel pointer points into it.
struct RasterState {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Non-empty once the bitmap exists. The vector must not be resized after that, since the
    // surface keeps a plain pointer to its data.
    std::vector<uint8_t> pixels;
    bool bitmapSelected = false;
    int32_t ascent = 0;   // pixels above the baseline in a line
    int32_t descent = 0;  // pixels below it
    uint32_t textColour = rasterRgb(0, 0, 0);
    uint32_t backgroundColour = rasterRgb(255, 255, 255);
    // While set, drawLine paints the line's cell in backgroundColour before the glyphs.
    bool opaque = true;
};

namespace {

constexpr int32_t screenPixelsPerInch = 96;
constexpr int32_t defaultCharacterHeight = 16;

// Font files by name (say "LiberationSans-Bold.ttf"), found once under the
// system's font folder wherever the package put them.
const std::map<std::string, std::string>& fontFiles()
{
    // The folder is walked once, on the first call, and the result is kept for the life of the
    // process, so fonts installed later are not noticed.
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> found;
        std::error_code error;
        auto options = std::filesystem::directory_options::skip_permission_denied;
        // The overloads that take an error code report failures without throwing. An error ends
        // the walk, and the fonts found so far remain usable.
        for (std::filesystem::recursive_directory_iterator it("/usr/share/fonts", options, error), end;
             !error && it != end; it.increment(error)) {
            std::string name = it->path().filename().string();
            // When the same file name turns up in several folders, the first one met is kept.
            if (name.rfind("Liberation", 0) == 0 && !found.count(name))
                found[name] = it->path().string();
        }
        return found;
    }();
    return files;
}

std::string fontFileFor(const char* face, int32_t weight)
{
    // A face name other than "Times New Roman" falls to the sans family. An empty result means the
    // font file was not found, and selectRasterFont then fails.
    std::string family = std::string_view(face) == "Times New Roman" ? "LiberationSerif" : "LiberationSans";
    // Weights nearer 700 than 400 take the bold face, as the system's font mapper does.
    std::string name = family + (weight >= 550 ? "-Bold.ttf" : "-Regular.ttf");
    auto it = fontFiles().find(name);
    return it == fontFiles().end() ? std::string() : it->second;
}

// Windows code page 1252 to Unicode; 0x80..0x9F differ from Latin-1.
uint32_t unicodeOf(uint8_t c)
{
    static const uint16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // For example, 0x80 becomes 0x20AC through the table, while 0xE9 passes unchanged because
    // Latin-1 codes equal their Unicode values.
    return c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c;
}

// The text's lines, with '&' prefixes resolved unless asked not to ("&&" is
// one '&', a single '&' marks the next character and is dropped).
std::vector<std::string> layoutLines(const char* text, uint32_t flags)
{
    // One line exists from the start, so lines.back() is valid even before the first character.
    std::vector<std::string> lines(1);
    for (const char* p = text; *p; ++p) {
        bool lineBreak = *p == '\n' || *p == '\r';
        // In single-line mode a line break stays in the line as a character, and loadGlyph later
        // skips it as a control character.
        if (lineBreak && !(flags & rasterTextSingleLine)) {
            // A carriage return with a line feed is one break: "a\r\nb" gives two lines, not
            // three.
            if (*p == '\r' && p[1] == '\n')
                ++p;
            lines.emplace_back();
            continue;
        }
        if (*p == '&' && !(flags & rasterTextNoPrefix)) {
            // A lone '&' at the very end marks nothing and is dropped. Stopping here also keeps
            // the step below from moving onto the terminator, which the loop would then run past.
            if (p[1] == '\0')
                break;
            ++p;
        }
        lines.back() += *p;
    }
    // Just one empty line is removed: "a\n\n" still gives "a" and an empty line, and a text of a
    // single empty line keeps it.
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();  // a final line break opens no new line
    return lines;
}

// Measuring and drawing load glyphs with the same flags, so hinting gives both the same advances.
constexpr FT_Int32 monochromeLoad = FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;

// The result lands in the face's one glyph slot and lasts until the next load, so callers must use
// it before loading another character. On false the slot holds nothing to use, and callers skip
// the character.
bool loadGlyph(FT_Face face, uint8_t c, bool render)
{
    if (c < 0x20)
        return false;  // control characters take no room
    return FT_Load_Char(face, unicodeOf(c), monochromeLoad | (render ? FT_LOAD_RENDER : 0)) == 0;
}

int32_t advanceOf(FT_Face face)
{
    // FreeType gives the advance in 64ths of a pixel, and adding 32 rounds to the nearest whole
    // one: 416 (6.5 pixels) gives 7, 415 gives 6.
    return static_cast<int32_t>((face->glyph->advance.x + 32) >> 6);
}

// Adds up the same rounded advances by which drawLine moves its pen, so centring and the
// background cell fit the drawn text. It overwrites the glyph slot, so it must not be called
// between rendering a glyph and drawing it.
int32_t lineWidth(FT_Face face, const std::string& line)
{
    int32_t width = 0;
    for (char c : line)
        if (loadGlyph(face, static_cast<uint8_t>(c), false))
            width += advanceOf(face);
    return width;
}

int32_t lineHeight(const RasterState& state)
{
    return state.ascent + state.descent;
}

// Right and bottom lie just outside the area. If right is not above left, or bottom not above top,
// the area is empty and the loops over it do nothing.
struct Clip {
    int32_t left, top, right, bottom;
};

// A rectangle wholly off the surface comes out empty or inverted: on a surface 100 wide, left 120
// and right 150 become 120 and 100.
Clip clipTo(const RasterSurface& surface, RasterRect rect)
{
    return Clip{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, surface.width),
                std::min(rect.bottom, surface.height)};
}

// Makes no bounds check, so x and y must already be within the surface. Row 0 is the top one for
// callers but the last in memory: with height 10, y = 0 is stored row 9. The colour's highest of
// three bytes goes first, so 0x112233 is stored as 11, 22, 33.
void putPixel(RasterSurface& surface, int32_t x, int32_t y, uint32_t colour)
{
    uint8_t* p =
        surface.pixels + static_cast<size_t>(surface.height - 1 - y) * surface.stride + 3 * static_cast<size_t>(x);
    p[0] = static_cast<uint8_t>(colour >> 16);
    p[1] = static_cast<uint8_t>(colour >> 8);
    p[2] = static_cast<uint8_t>(colour);
}

// For glyphs and line segments, whose pixels may fall outside the clip one by one.
void putClippedPixel(RasterSurface& surface, const Clip& clip, int32_t x, int32_t y, uint32_t colour)
{
    if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
        putPixel(surface, x, y, colour);
}

void fillClip(RasterSurface& surface, const Clip& clip, uint32_t colour)
{
    for (int32_t y = clip.top; y < clip.bottom; ++y)
        for (int32_t x = clip.left; x < clip.right; ++x)
            putPixel(surface, x, y, colour);
}

// The glyph just rendered, with its origin at the pen position on the baseline.
void drawGlyph(RasterSurface& surface, const Clip& clip, FT_GlyphSlot glyph, int32_t penX, int32_t baseline,
               uint32_t colour)
{
    const FT_Bitmap& bitmap = glyph->bitmap;
    // The loop below reads one bit per pixel, so a bitmap in another format is left undrawn; the
    // caller's pen still advances.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const uint8_t* bits = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        // bitmap_top counts upwards from the baseline to the glyph's top row, while y grows
        // downwards: baseline 20 and bitmap_top 12 put the first row at y = 8.
        int32_t y = baseline - glyph->bitmap_top + static_cast<int32_t>(row);
        // The leftmost pixel is the highest bit of a byte: column 10 is in byte 1 under the mask
        // 0x80 >> 2, that is 0x20.
        for (unsigned column = 0; column < bitmap.width; ++column)
            if (bits[column >> 3] & (0x80 >> (column & 7)))
                putClippedPixel(surface, clip, penX + glyph->bitmap_left + static_cast<int32_t>(column), y, colour);
    }
}

void drawLine(RasterSurface& surface, const Clip& clip, const std::string& line, int32_t x, int32_t top)
{
    RasterState& state = *surface.state;
    if (state.opaque) {
        // The cell spans the full advance width and line height, not just the inked pixels. It is
        // filled before any glyph is rendered, since lineWidth reuses the glyph slot and the fill
        // would cover ink already drawn.
        RasterRect cell{x, top, x + lineWidth(state.face, line), top + lineHeight(state)};
        Clip cellClip = clipTo(surface, cell);
        cellClip = Clip{std::max(cellClip.left, clip.left), std::max(cellClip.top, clip.top),
                        std::min(cellClip.right, clip.right), std::min(cellClip.bottom, clip.bottom)};
        fillClip(surface, cellClip, state.backgroundColour);
    }
    int32_t pen = x;
    for (char c : line) {
        if (!loadGlyph(state.face, static_cast<uint8_t>(c), true))
            continue;
        drawGlyph(surface, clip, state.face->glyph, pen, top + state.ascent, state.textColour);
        pen += advanceOf(state.face);
    }
}

// Bresenham's line, both end points included.
void drawSegment(RasterSurface& surface, const Clip& clip, RasterPoint a, RasterPoint b, uint32_t colour)
{
    // dy is kept negative so that one error term serves all directions. From (0,0) to (4,2) dx is
    // 4, dy is -2 and error starts at 2, and the pixels are (0,0), (1,1), (2,1), (3,2) and (4,2).
    int32_t dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    int32_t stepX = a.x < b.x ? 1 : -1, stepY = a.y < b.y ? 1 : -1;
    int32_t error = dx + dy;
    for (;;) {
        putClippedPixel(surface, clip, a.x, a.y, colour);
        if (a.x == b.x && a.y == b.y)
            return;
        // Both tests use the value from before either step, so a single round can move in x and y
        // together, which makes a diagonal step.
        int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            a.x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            a.y += stepY;
        }
    }
}

// The cross product of a to b and a to the point: its sign tells the side of the line the point is
// on, and 0 means on the line. For a (0,0), b (4,0) and the point (0,3) it is 4 * 3 - 0 = 12. The
// products are taken in 64 bits because two coordinate differences multiplied can exceed 32.
int64_t edge(RasterPoint a, RasterPoint b, int32_t x, int32_t y)
{
    return static_cast<int64_t>(b.x - a.x) * (y - a.y) - static_cast<int64_t>(b.y - a.y) * (x - a.x);
}

// Drawing depends on this check: a bitmap can be selected only once its pixels exist, so
// surface.pixels is then set.
bool ready(const RasterSurface& surface)
{
    return surface.state && surface.state->bitmapSelected;
}

}  // namespace

RasterSurface::~RasterSurface()
{
    releaseRaster(*this);
}

bool createRasterContext(RasterSurface& surface)
{
    // Releasing first lets a surface be used again without leaking its old state. Bitmap, font and
    // colours all start afresh.
    releaseRaster(surface);
    surface.state = new (std::nothrow) RasterState;
    return surface.state != nullptr;
}

bool createRasterBitmap(RasterSurface& surface, int32_t width, int32_t height)
{
    // A context takes one bitmap; another size needs createRasterContext again.
    if (!surface.state || !surface.state->pixels.empty() || width <= 0 || height <= 0)
        return false;
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, and (120 + 31) / 32 * 4
    // gives 16.
    uint64_t stride = ((static_cast<uint64_t>(width) * 24 + 31) / 32) * 4;
    // Even the largest 32-bit width and height keep this product below 2^64, so the comparison
    // cannot be fooled by a wrap-around.
    if (stride * static_cast<uint64_t>(height) > (uint64_t{1} << 32))
        return false;  // larger than any bitmap file can describe
    try {
        surface.state->pixels.assign(static_cast<size_t>(stride * height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    surface.pixels = surface.state->pixels.data();
    surface.width = width;
    surface.height = height;
    surface.stride = static_cast<uint32_t>(stride);
    return true;
}

bool selectRasterBitmap(RasterSurface& surface)
{
    if (!surface.state || surface.state->pixels.empty())
        return false;
    surface.state->bitmapSelected = true;
    return true;
}

int32_t rasterPointsToPixels(const RasterSurface&, int32_t points)
{
    // points x 96 / 72, rounded half away from zero.
    int64_t scaled = static_cast<int64_t>(points) * screenPixelsPerInch;
    // Integer division cuts towards zero, so half the divisor is added with the sign of the value:
    // 10 points give (960 + 36) / 72 = 13, and -10 gives -13.
    return static_cast<int32_t>(scaled >= 0 ? (scaled + 36) / 72 : (scaled - 36) / 72);
}

bool selectRasterFont(RasterSurface& surface, const char* face, int32_t characterHeight, int32_t weight)
{
    if (!surface.state || characterHeight < 0)
        return false;
    if (characterHeight == 0)
        characterHeight = defaultCharacterHeight;  // height 0 asks for the default size
    RasterState& state = *surface.state;
    // FreeType is started with the first font and then kept for later ones, until releaseRaster.
    if (!state.library && FT_Init_FreeType(&state.library) != 0) {
        state.library = nullptr;
        return false;
    }
    std::string file = fontFileFor(face, weight);
    // The new face is opened and sized before the old one is let go, so a failure leaves the
    // previous font and its line height in use.
    FT_Face loaded = nullptr;
    if (file.empty() || FT_New_Face(state.library, file.c_str(), 0, &loaded) != 0)
        return false;
    if (FT_Set_Pixel_Sizes(loaded, 0, static_cast<FT_UInt>(characterHeight)) != 0) {
        FT_Done_Face(loaded);
        return false;
    }
    if (state.face)
        FT_Done_Face(state.face);
    state.face = loaded;
    // The line height of the Windows text drawing: the font's Windows ascent
    // and descent, scaled to the character height.
    const TT_OS2* metrics = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(loaded, FT_SFNT_OS2));
    // Converts font units to pixels: with 2048 units to the em and height 16 the scale is 1/128,
    // so an ascent of 1854 units becomes 14 pixels.
    double scale = static_cast<double>(characterHeight) / loaded->units_per_EM;
    if (metrics && metrics->usWinAscent + metrics->usWinDescent > 0) {
        state.ascent = static_cast<int32_t>(std::lround(metrics->usWinAscent * scale));
        state.descent = static_cast<int32_t>(std::lround(metrics->usWinDescent * scale));
    } else {
        // FreeType's own metrics are in 64ths of a pixel and are rounded up here. Its descender is
        // negative below the baseline, hence the sign change.
        state.ascent = static_cast<int32_t>((loaded->size->metrics.ascender + 63) >> 6);
        state.descent = static_cast<int32_t>((-loaded->size->metrics.descender + 63) >> 6);
    }
    return true;
}

bool setRasterTextColour(RasterSurface& surface, uint32_t colour)
{
    if (!surface.state)
        return false;
    surface.state->textColour = colour & 0xFFFFFF;
    return true;
}

bool setRasterBackground(RasterSurface& surface, uint32_t colour)
{
    if (!surface.state)
        return false;
    surface.state->backgroundColour = colour & 0xFFFFFF;
    // Setting a background colour also ends the transparent mode that setRasterTransparent began.
    surface.state->opaque = true;
    return true;
}

bool setRasterTransparent(RasterSurface& surface)
{
    if (!surface.state)
        return false;
    surface.state->opaque = false;
    return true;
}

bool fillRasterRect(RasterSurface& surface, RasterRect rect, uint32_t colour)
{
    if (!ready(surface))
        return false;
    fillClip(surface, clipTo(surface, rect), colour);
    return true;
}

bool drawRasterBox(RasterSurface& surface, RasterRect rect, uint32_t frameColour, uint32_t fillColour)
{
    if (!ready(surface))
        return false;
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return true;
    // The whole box is painted in the frame colour and its inside then painted over, which leaves
    // a frame one pixel wide. A box two pixels wide or high has no inside and stays all frame.
    fillClip(surface, clipTo(surface, rect), frameColour);
    fillClip(surface, clipTo(surface, {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}), fillColour);
    return true;
}

bool drawRasterTriangle(RasterSurface& surface, const RasterPoint corners[3], uint32_t frameColour, uint32_t fillColour)
{
    if (!ready(surface))
        return false;
    Clip clip = clipTo(surface, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    RasterPoint a = corners[0], b = corners[1], c = corners[2];
    // The sign tells which way round the corners run, so callers may give them in either order. At
    // 0 the corners lie on one line, and only the outline is drawn.
    int64_t orientation = edge(a, b, c.x, c.y);
    if (orientation != 0) {
        // Only the corners' bounding box within the surface is tested, which also makes the
        // unchecked putPixel below valid. The + 1 is there because right and bottom are exclusive.
        int32_t left = std::max(std::min({a.x, b.x, c.x}), clip.left);
        int32_t right = std::min(std::max({a.x, b.x, c.x}) + 1, clip.right);
        int32_t top = std::max(std::min({a.y, b.y, c.y}), clip.top);
        int32_t bottom = std::min(std::max({a.y, b.y, c.y}) + 1, clip.bottom);
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) {
                int64_t e0 = edge(a, b, x, y), e1 = edge(b, c, x, y), e2 = edge(c, a, x, y);
                bool inside = orientation > 0 ? (e0 >= 0 && e1 >= 0 && e2 >= 0) : (e0 <= 0 && e1 <= 0 && e2 <= 0);
                if (inside)
                    putPixel(surface, x, y, fillColour);
            }
    }
    // The outline comes after the fill, which includes the edges and would otherwise cover it.
    drawSegment(surface, clip, a, b, frameColour);
    drawSegment(surface, clip, b, c, frameColour);
    drawSegment(surface, clip, c, a, frameColour);
    return true;
}

bool drawRasterText(RasterSurface& surface, const char* text, RasterRect rect, uint32_t flags)
{
    if (!ready(surface) || !surface.state->face)
        return false;
    if (!*text)
        return true;
    const RasterState& state = *surface.state;
    std::vector<std::string> lines = layoutLines(text, flags);
    Clip clip = clipTo(surface, rect);
    int32_t top = rect.top;
    // Vertical centring applies to single-line text alone. In a rectangle from 0 to 40 with a line
    // height of 18, top becomes 11. Positions come from rect, not from the clip, so text partly
    // off the surface keeps its place and is merely cut.
    if ((flags & rasterTextSingleLine) && (flags & rasterTextVCentre))
        top = rect.top + (rect.bottom - rect.top - lineHeight(state)) / 2;
    for (const std::string& line : lines) {
        int32_t x = rect.left;
        // Each line is centred by its own width. One wider than the rectangle starts left of it
        // and is clipped on both sides.
        if (flags & rasterTextCentre)
            x = rect.left + (rect.right - rect.left - lineWidth(state.face, line)) / 2;
        drawLine(surface, clip, line, x, top);
        top += lineHeight(state);
    }
    return true;
}

// Uses the same line splitting and widths as drawRasterText, so the same flags must be passed to
// both. It moves only right and bottom: two lines of height 18 put bottom 36 below top.
bool measureRasterText(RasterSurface& surface, const char* text, uint32_t flags, RasterRect& rect)
{
    if (!surface.state || !surface.state->face)
        return false;
    const RasterState& state = *surface.state;
    if (!*text) {  // no line at all, unless it is a single line
        rect.right = rect.left;
        rect.bottom = rect.top + ((flags & rasterTextSingleLine) ? lineHeight(state) : 0);
        return true;
    }
    std::vector<std::string> lines = layoutLines(text, flags);
    int32_t widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, lineWidth(state.face, line));
    rect.right = rect.left + widest;
    rect.bottom = rect.top + static_cast<int32_t>(lines.size()) * lineHeight(state);
    return true;
}

const uint8_t* rasterPixels(RasterSurface& surface)
{
    // Null until createRasterBitmap succeeds; the pointer is good until the surface is released.
    return surface.pixels;
}

void releaseRaster(RasterSurface& surface)
{
    RasterState* state = surface.state;
    if (state) {
        // The face goes before the library, because FT_Done_FreeType also destroys the faces still
        // open and would leave this pointer dangling.
        if (state->face)
            FT_Done_Face(state->face);
        if (state->library)
            FT_Done_FreeType(state->library);
        delete state;
    }
    // Clearing the fields makes a second release harmless, such as the destructor's after an
    // explicit call.
    surface.state = nullptr;
    surface.pixels = nullptr;
    surface.width = surface.height = 0;
    surface.stride = 0;
}
