// The calls of Xlib and of its RandR extension that the desktop code makes,
// from the libraries loaded when an X server is first needed rather than at
// every start of the program: most of its commands never talk to one.
#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

struct X11Library {
    decltype(&XOpenDisplay) openDisplay;
    decltype(&XCloseDisplay) closeDisplay;
    decltype(&XFree) free;
    decltype(&XGetAtomName) getAtomName;
    decltype(&XGetWindowProperty) getWindowProperty;
    decltype(&XKillClient) killClient;
    decltype(&XCreateImage) createImage;
    decltype(&XCreatePixmap) createPixmap;
    decltype(&XCreateGC) createGC;
    decltype(&XPutImage) putImage;
    decltype(&XFreeGC) freeGC;
    decltype(&XInternAtom) internAtom;
    decltype(&XGrabServer) grabServer;
    decltype(&XUngrabServer) ungrabServer;
    decltype(&XChangeProperty) changeProperty;
    decltype(&XSetWindowBackgroundPixmap) setWindowBackgroundPixmap;
    decltype(&XClearWindow) clearWindow;
    decltype(&XSetCloseDownMode) setCloseDownMode;
    // RandR's: all null when libXrandr cannot be loaded.
    decltype(&XRRQueryExtension) randrQueryExtension;
    decltype(&XRRGetMonitors) randrGetMonitors;
    decltype(&XRRFreeMonitors) randrFreeMonitors;
};

// Loaded once, on first use, for the life of the process; null when libX11
// or one of its calls is missing (as if no X server answered).
const X11Library* x11Library();
