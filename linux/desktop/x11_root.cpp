// The root window's background pixmap, set as X11 wallpaper setters do: the
// pixmap is kept by the server (RetainPermanent) after we close the display,
// and the properties that other programs (terminals with transparency,
// compositors) read name it. The pixmap an earlier setter left is freed.
#include "linux/desktop/desktop_wallpaper.h"

#include <cstdlib>
#include <cstring>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "linux/desktop/x11_library.h"

namespace {

// The pixmap a property names, or None.
Pixmap rootProperty(const X11Library& x, Display* display, Window root, Atom property)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    Pixmap pixmap = None;
    if (x.getWindowProperty(display, root, property, 0, 1, False, XA_PIXMAP, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_PIXMAP && format == 32 && count == 1 && data)
        pixmap = *reinterpret_cast<Pixmap*>(data);
    if (data)
        x.free(data);
    return pixmap;
}

// Frees the pixmap of an earlier setter that left it to the server: both
// properties name it, so it is ours to end (the esetroot convention).
void freeEarlierPixmap(const X11Library& x, Display* display, Window root, Atom rootId, Atom esetrootId)
{
    Pixmap earlier = rootProperty(x, display, root, rootId);
    if (earlier != None && earlier == rootProperty(x, display, root, esetrootId))
        x.killClient(display, earlier);
}

// Bits of a channel mask: its shift and width, so that 8-bit values fit any visual.
void maskShift(unsigned long mask, int* shiftOut, int* bitsOut)
{
    int shift = 0, bits = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    while (mask & 1) {
        mask >>= 1;
        bits++;
    }
    *shiftOut = shift;
    *bitsOut = bits;
}

unsigned long channelBits(uint8_t value, int shift, int bits)
{
    return bits >= 8 ? static_cast<unsigned long>(value) << (shift + bits - 8)
                     : static_cast<unsigned long>(value >> (8 - bits)) << shift;
}

// The picture as an image of the screen's visual; null when memory runs out.
XImage* makeImage(const X11Library& x, Display* display, int screen, const WallpaperPicture& picture)
{
    Visual* visual = DefaultVisual(display, screen);
    int depth = DefaultDepth(display, screen);
    XImage* image = x.createImage(display, visual, depth, ZPixmap, 0, nullptr, picture.width, picture.height, 32, 0);
    if (!image)
        return nullptr;
    image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * picture.height));
    if (!image->data) {
        XDestroyImage(image);
        return nullptr;
    }
    int rs, rb, gs, gb, bs, bb;
    maskShift(visual->red_mask, &rs, &rb);
    maskShift(visual->green_mask, &gs, &gb);
    maskShift(visual->blue_mask, &bs, &bb);
    for (int32_t y = 0; y < picture.height; y++) {
        const uint8_t* row = picture.rows + static_cast<size_t>(y) * picture.width * 3;
        for (int32_t x = 0; x < picture.width; x++) {
            const uint8_t* p = row + x * 3;
            XPutPixel(image, x, y, channelBits(p[2], rs, rb) | channelBits(p[1], gs, gb) | channelBits(p[0], bs, bb));
        }
    }
    return image;
}

}  // namespace

int32_t setRootWindowPicture(const char* displayName, const WallpaperPicture& picture)
{
    const X11Library* library = x11Library();
    Display* display = library ? library->openDisplay(displayName && *displayName ? displayName : nullptr) : nullptr;
    if (!display)
        return wallpaperNoDisplay;
    const X11Library& x = *library;
    int screen = DefaultScreen(display);
    Window root = RootWindow(display, screen);
    XImage* image = makeImage(x, display, screen, picture);
    if (!image) {
        x.closeDisplay(display);
        return wallpaperToolFailed;
    }
    Pixmap pixmap = x.createPixmap(display, root, picture.width, picture.height, DefaultDepth(display, screen));
    GC gc = x.createGC(display, pixmap, 0, nullptr);
    x.putImage(display, pixmap, gc, image, 0, 0, 0, 0, picture.width, picture.height);
    x.freeGC(display, gc);
    XDestroyImage(image);

    Atom rootId = x.internAtom(display, "_XROOTPMAP_ID", False);
    Atom esetrootId = x.internAtom(display, "ESETROOT_PMAP_ID", False);
    x.grabServer(display);
    freeEarlierPixmap(x, display, root, rootId, esetrootId);
    x.changeProperty(display, root, rootId, XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pixmap),
                     1);
    x.changeProperty(display, root, esetrootId, XA_PIXMAP, 32, PropModeReplace,
                     reinterpret_cast<unsigned char*>(&pixmap), 1);
    x.setWindowBackgroundPixmap(display, root, pixmap);
    x.clearWindow(display, root);
    x.ungrabServer(display);
    x.setCloseDownMode(display, RetainPermanent);
    x.closeDisplay(display);
    return wallpaperSet;
}
