// Xlib and RandR through dlopen; see linux/desktop/x11_library.h.
#include "linux/desktop/x11_library.h"

#include <dlfcn.h>

namespace {

// Loads Xlib and RandR at run time and fills one table of function pointers. x11Library does the
// loading on its first call: Xlib is required, and one missing call makes the result null, while
// RandR is optional and its pointers end up either all set or all null. The library handles are
// never closed, so the pointers stay valid.
template <typename Function>
bool bind(void* library, const char* name, Function& function)
{
    // The pointer type is deduced from the table's member, so the cast follows the type declared
    // in the header.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool bindXlib(void* library, X11Library& x)
{
    return library && bind(library, "XOpenDisplay", x.openDisplay) && bind(library, "XCloseDisplay", x.closeDisplay) &&
           bind(library, "XFree", x.free) && bind(library, "XGetAtomName", x.getAtomName) &&
           bind(library, "XGetWindowProperty", x.getWindowProperty) && bind(library, "XKillClient", x.killClient) &&
           bind(library, "XCreateImage", x.createImage) && bind(library, "XCreatePixmap", x.createPixmap) &&
           bind(library, "XCreateGC", x.createGC) && bind(library, "XPutImage", x.putImage) &&
           bind(library, "XFreeGC", x.freeGC) && bind(library, "XInternAtom", x.internAtom) &&
           bind(library, "XGrabServer", x.grabServer) && bind(library, "XUngrabServer", x.ungrabServer) &&
           bind(library, "XChangeProperty", x.changeProperty) &&
           bind(library, "XSetWindowBackgroundPixmap", x.setWindowBackgroundPixmap) &&
           bind(library, "XClearWindow", x.clearWindow) && bind(library, "XSetCloseDownMode", x.setCloseDownMode);
}

void bindRandr(void* library, X11Library& x)
{
    if (library && bind(library, "XRRQueryExtension", x.randrQueryExtension) &&
        bind(library, "XRRGetMonitors", x.randrGetMonitors) && bind(library, "XRRFreeMonitors", x.randrFreeMonitors))
        return;
    // A lookup that failed midway may have left earlier pointers set; clearing all three means a
    // test of one answers for the rest.
    x.randrQueryExtension = nullptr;
    x.randrGetMonitors = nullptr;
    x.randrFreeMonitors = nullptr;
}

}  // namespace

const X11Library* x11Library()
{
    // A local static is initialized once even when threads race here, and a null result is kept
    // too, so a failed load is not tried again.
    static const X11Library* loaded = []() -> const X11Library* {
        static X11Library calls;
        if (!bindXlib(dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL), calls))
            return nullptr;
        bindRandr(dlopen("libXrandr.so.2", RTLD_NOW | RTLD_LOCAL), calls);
        return &calls;
    }();
    return loaded;
}
