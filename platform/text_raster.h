// A small raster surface for text and simple shapes: the platform layer under
// the placeholder picture and the city labels. GDI on Windows
// (platform/win32/text_raster.cpp), FreeType with the Liberation fonts
// elsewhere (platform/posix/text_raster.cpp). It only draws; what to draw is
// decided by its callers.
//
// Sequence: createRasterContext, createRasterBitmap, selectRasterBitmap,
// selectRasterFont, then drawing; rasterPixels reads the result. Everything
// is released by releaseRaster or when the surface is destroyed.
//
// Pixels are 24-bit, rows bottom-up, each row blue, green, red padded to
// 4 bytes (the bitmap file's own layout). Text is drawn without
// anti-aliasing, so every drawn pixel has exactly the colour asked for.
// Colours are 0x00BBGGRR (red in the low byte), as rasterRgb makes them.
#pragma once
#include <cstdint>

struct RasterState;  // the platform's drawing objects

struct RasterSurface {
    RasterState* state = nullptr;
    uint8_t* pixels = nullptr;  // bottom-up rows, valid after selectRasterBitmap
    int32_t width = 0;
    int32_t height = 0;
    uint32_t stride = 0;  // bytes per row

    RasterSurface() = default;
    RasterSurface(const RasterSurface&) = delete;
    RasterSurface& operator=(const RasterSurface&) = delete;
    ~RasterSurface();
};

// A rectangle in surface pixels, y downward; right and bottom are exclusive.
struct RasterRect {
    int32_t left, top, right, bottom;
};

struct RasterPoint {
    int32_t x, y;
};

constexpr uint32_t rasterRgb(uint32_t red, uint32_t green, uint32_t blue)
{
    return red | (green << 8) | (blue << 16);
}

// Text layout flags, as the system's text drawing has them.
constexpr uint32_t rasterTextCentre = 1;      // each line centred horizontally
constexpr uint32_t rasterTextVCentre = 2;     // with rasterTextSingleLine: centred vertically
constexpr uint32_t rasterTextSingleLine = 4;  // line breaks are not followed
constexpr uint32_t rasterTextNoPrefix = 8;    // '&' is an ordinary character

// A drawing context compatible with the screen.
bool createRasterContext(RasterSurface& surface);
// A 24-bit bitmap of width x height pixels (both positive), all black.
bool createRasterBitmap(RasterSurface& surface, int32_t width, int32_t height);
// Makes the bitmap the drawing target.
bool selectRasterBitmap(RasterSurface& surface);
// The pixel size of a font of the given points at the context's vertical
// pixels per inch, rounded to nearest.
int32_t rasterPointsToPixels(const RasterSurface& surface, int32_t points);
// Creates and selects a font: face "Times New Roman" (serif) or "Arial"
// (sans serif), character height in pixels, weight 400 regular .. 700 bold.
bool selectRasterFont(RasterSurface& surface, const char* face, int32_t characterHeight, int32_t weight);

bool setRasterTextColour(RasterSurface& surface, uint32_t colour);
// Text cells are filled with this colour behind the text.
bool setRasterBackground(RasterSurface& surface, uint32_t colour);
// Text cells are left as they are behind the text.
bool setRasterTransparent(RasterSurface& surface);

bool fillRasterRect(RasterSurface& surface, RasterRect rect, uint32_t colour);
// A rectangle with a 1-pixel frame on its outermost pixels and a filled inside.
bool drawRasterBox(RasterSurface& surface, RasterRect rect, uint32_t frameColour, uint32_t fillColour);
// A filled triangle with a 1-pixel outline.
bool drawRasterTriangle(RasterSurface& surface, const RasterPoint corners[3], uint32_t frameColour,
                        uint32_t fillColour);

// Draws text (ANSI, Windows code page 1252) in rect, clipped to it; lines
// break at line feeds unless rasterTextSingleLine. False on failure.
bool drawRasterText(RasterSurface& surface, const char* text, RasterRect rect, uint32_t flags);
// The size the text would take (widest line, all lines), from rect's
// top-left corner: sets rect's right and bottom.
bool measureRasterText(RasterSurface& surface, const char* text, uint32_t flags, RasterRect& rect);

// The finished pixels, once all drawing has reached them.
const uint8_t* rasterPixels(RasterSurface& surface);

void releaseRaster(RasterSurface& surface);
