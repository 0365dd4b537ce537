// The image view of image_view.h: the window class, placing, loading the
// picture on any thread and painting it on the user-interface thread.
// Win32 only.
#include "windows/ui/image_view.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "windows/ui/program_messages.h"

namespace {

// Shows a 24-bit picture in a child window, fitted into an area of its parent. Loading decodes
// into a separate image, swaps it in under imageLock, then posts UM_IMAGESIZE and invalidates the
// window; painting holds the same lock while it reads the pixels. Painting goes through an
// off-screen canvas where possible and adds the caller's overlay only over a picture that was
// drawn. The window reaches its ImageView through its user data, so the view must outlive the
// window.
BITMAPINFOHEADER bitmapHeaderOf(const KitImage& image, int32_t rows)
{
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = image.width;
    header.biHeight = rows;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    return header;
}

// The rows one at a time, top of the picture first, when the whole picture
// did not go in one call.
bool drawImageRows(HDC dc, const KitImage& image)
{
    BITMAPINFOHEADER rowHeader = bitmapHeaderOf(image, 1);
    for (int32_t row = 0; row < image.height; ++row) {
        // The rows are stored bottom up, so the top row of the picture is the last in memory: with
        // height 100, row 0 starts 99 rows in.
        const uint8_t* pixels = image.pixels + static_cast<size_t>(image.height - 1 - row) * image.bytesPerRow;
        int drawn = SetDIBitsToDevice(dc, 0, row, image.width, 1, 0, 0, 0, 1, pixels,
                                      reinterpret_cast<const BITMAPINFO*>(&rowHeader), DIB_RGB_COLORS);
        if (drawn != 1)
            return false;
    }
    return true;
}

bool drawImage(HDC dc, const KitImage& image)
{
    BITMAPINFOHEADER header = bitmapHeaderOf(image, image.height);
    int drawn = SetDIBitsToDevice(dc, 0, 0, image.width, image.height, 0, 0, 0, image.height, image.pixels,
                                  reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS);
    // SetDIBitsToDevice returns the number of rows it set; any count but the full height leads to
    // the row-by-row attempt.
    return drawn == image.height || drawImageRows(dc, image);
}

void drawMessage(HDC dc, const char* message, RECT box)
{
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    DrawTextA(dc, message, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

// A memory device context with a bitmap of the window's size selected, for
// painting off screen; released on every path.
class OffscreenCanvas {
public:
    // The bitmap is made from the window's context, because a fresh memory context would give a
    // monochrome one. A view without a size yet still gets one pixel each way.
    OffscreenCanvas(HDC screen, int width, int height)
        : dc_(CreateCompatibleDC(screen)),
          bitmap_(CreateCompatibleBitmap(screen, std::max(width, 1), std::max(height, 1)))
    {
        if (dc_ && bitmap_)
            old_ = SelectObject(dc_, bitmap_);
    }
    ~OffscreenCanvas()
    {
        // A bitmap cannot be deleted while it is selected, so the old one goes back in first.
        if (old_)
            SelectObject(dc_, old_);
        if (bitmap_)
            DeleteObject(bitmap_);
        if (dc_)
            DeleteDC(dc_);
    }
    // A copy would release the same context and bitmap a second time.
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;
    // old_ is set only when both objects exist and the selection worked, so this one test covers
    // the three steps.
    bool ready() const { return old_ != nullptr; }
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_ = nullptr;
};

void paintInto(ImageView& view, HDC dc, void (*drawOverlay)(ImageView& view, HDC dc))
{
    bool drawn = paintImageView(view, dc);
    if (drawn && drawOverlay)
        drawOverlay(view, dc);
}

}  // namespace

// Creates just what is missing, so a repeated call neither leaks nor replaces an object in use.
void createImageViewObjects(ImageView& view)
{
    if (!view.redBrush)
        view.redBrush = CreateSolidBrush(RGB(255, 0, 0));
    if (!view.greenBrush)
        view.greenBrush = CreateSolidBrush(RGB(0, 255, 0));
    if (!view.redPen)
        view.redPen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    if (!view.greenPen)
        view.greenPen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    if (!view.bluePen)
        view.bluePen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    if (!view.blackPen)
        view.blackPen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
}

void deleteImageViewObjects(ImageView& view)
{
    HGDIOBJ objects[] = {view.redBrush, view.greenBrush, view.redPen, view.greenPen, view.bluePen, view.blackPen};
    for (HGDIOBJ object : objects)
        if (object)
            DeleteObject(object);
    // Cleared so that createImageViewObjects can make them again and a second delete finds
    // nothing.
    view.redBrush = view.greenBrush = nullptr;
    view.redPen = view.greenPen = view.bluePen = view.blackPen = nullptr;
    std::lock_guard<std::mutex> hold(view.imageLock);
    kitReleaseImage(view.image);
}

bool registerImageViewClass()
{
    WNDCLASSA windowClass = {};
    // Without this style Windows sends no double-click messages to the window. No background brush
    // is set, so nothing is erased before a paint, which avoids flicker.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.lpszClassName = imageViewClassName;
    if (RegisterClassA(&windowClass))
        return true;
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

int32_t createImageView(ImageView& view, int32_t controlId, const RECT& area, HWND parent, WNDPROC procedure)
{
    // An existing window counts as success and keeps its old area, parent and procedure.
    if (view.window)
        return 0;
    registerImageViewClass();  // a class registered before is fine
    createImageViewObjects(view);
    view.parent = parent;
    view.controlId = controlId;
    view.area = area;
    HWND window =
        CreateWindowExA(0, imageViewClassName, "", WS_CHILD, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), GetModuleHandleA(nullptr), nullptr);
    if (!window)
        return 1;
    view.window = window;
    // The view is attached before the procedure is replaced, so the new procedure can find it from
    // its first message on.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&view));
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    // Above the placeholder static whose frame it sits in.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The window was created hidden and without a size; this call gives it both. The area's right
    // and bottom edges are inclusive, hence the + 1: 0 to 199 is 200 wide.
    placeImageView(view, area.right - area.left + 1, area.bottom - area.top + 1);
    return 0;
}

void placeImageView(ImageView& view, int32_t imageWidth, int32_t imageHeight)
{
    int32_t areaWidth = view.area.right - view.area.left + 1;
    int32_t areaHeight = view.area.bottom - view.area.top + 1;
    // Without a usable size the view fills the area; this also keeps the division below away from
    // 0.
    if (imageWidth <= 0 || imageHeight <= 0) {
        imageWidth = areaWidth;
        imageHeight = areaHeight;
    }
    double ratio = static_cast<double>(imageWidth) / imageHeight;
    int32_t cy = imageHeight;
    int32_t cx;
    // Fits the width first, then the height, and never enlarges. In an area of 200 by 100, a
    // picture of 800 by 600 first gets height 150, which is too tall, so it ends as 133 by 100,
    // placed 33 from the left. One of 400 by 100 becomes 200 by 50, and one of 50 by 40 keeps its
    // size.
    if (areaWidth < imageWidth)
        cy = static_cast<int32_t>(areaWidth / ratio);
    if (areaHeight < cy) {
        cy = areaHeight;
        cx = static_cast<int32_t>(ratio * areaHeight);
    } else {
        cx = std::min(areaWidth, imageWidth);
    }
    SetWindowPos(view.window, nullptr, view.area.left + (areaWidth - cx) / 2, view.area.top + (areaHeight - cy) / 2, cx,
                 cy, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
    // Painting takes the size of its canvas and message box from these two, so they must match the
    // window.
    view.width = cx;
    view.height = cy;
}

int32_t loadViewImage(const char* path, ImageView& view)
{
    // Decode outside the lock so that a paint waits only for the exchange.
    KitImage loaded;
    KitImageInfo info = {};
    int32_t result = kitImageInfo(path, imageBmp, &info);
    if (result == kitOk)
        result = kitAllocateImage(loaded, info.width, info.height, 24);
    if (result == kitOk)
        result = kitLoadImage(path, imageBmp, loaded);
    if (result != kitOk)
        kitReleaseImage(loaded);
    {
        std::lock_guard<std::mutex> hold(view.imageLock);
        // The swap happens after a failure too: the view then loses its previous picture instead
        // of showing one that does not belong to the path.
        std::swap(view.image, loaded);
    }
    kitReleaseImage(loaded);  // the previous picture
    if (result != kitOk) {
        if (view.window)
            InvalidateRect(view.window, nullptr, TRUE);
        return result;
    }
    if (view.window) {
        // Posted so that a loading thread need not wait for the user-interface thread. Width
        // travels in the low word and height in the high word, 16 bits each.
        PostMessageA(view.window, UM_IMAGESIZE, MAKEWPARAM(info.width, info.height), 0);
        InvalidateRect(view.window, nullptr, TRUE);
    }
    return 0;
}

void clearViewMessage(ImageView& view)
{
    view.message[0] = 0;
    if (view.window)
        InvalidateRect(view.window, nullptr, TRUE);
}

void destroyImageView(ImageView& view)
{
    {
        std::lock_guard<std::mutex> hold(view.imageLock);
        // Brushes and pens stay; deleteImageViewObjects releases those.
        kitReleaseImage(view.image);
    }
    if (view.window) {
        HWND window = view.window;
        // Cleared first, so code that runs during the destruction sees a view without a window.
        view.window = nullptr;
        DestroyWindow(window);
    }
}

bool paintImageView(ImageView& view, HDC dc)
{
    RECT box = {0, 0, view.width, view.height};
    bool drawn = true;
    {
        // Held for the whole drawing, because a load on another thread could otherwise swap out
        // and free the pixels being read.
        std::lock_guard<std::mutex> hold(view.imageLock);
        if (!view.image.pixels) {
            FillRect(dc, &box, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
            drawn = false;  // no overlay before the first picture
        } else if (!drawImage(dc, view.image)) {
            FillRect(dc, &box, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
            // The text stays in the view and is drawn by later paints as well, until something
            // such as clearViewMessage empties it.
            std::strcpy(view.message, "Image display error!");
            drawn = false;
        }
    }
    // Drawn over a good picture as well as over the plain background, and before the caller's
    // overlay.
    if (view.message[0])
        drawMessage(dc, view.message, box);
    return drawn;
}

void paintViewWindow(ImageView& view, HWND window, UINT message, WPARAM wParam,
                     void (*drawOverlay)(ImageView& view, HDC dc))
{
    // The sender supplies the device context in wParam, and there is no update region to validate,
    // so BeginPaint is not used.
    if (message == WM_PRINTCLIENT) {
        paintInto(view, reinterpret_cast<HDC>(wParam), drawOverlay);
        return;
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    OffscreenCanvas canvas(dc, view.width, view.height);
    if (canvas.ready()) {
        paintInto(view, canvas.dc(), drawOverlay);
        // The finished frame reaches the screen in one copy, so the steps of drawing it are not
        // seen. Without a canvas the same drawing goes straight to the window.
        BitBlt(dc, 0, 0, view.width, view.height, canvas.dc(), 0, 0, SRCCOPY);
    } else {
        paintInto(view, dc, drawOverlay);
    }
    EndPaint(window, &paint);
}

void notifyParent(const ImageView& view, LPARAM lParam)
{
    // The high word of wParam is 0, so the parent gets the plain control id; lParam passes through
    // as the caller gave it. The call returns after the parent has handled it.
    SendMessageA(view.parent, WM_COMMAND, static_cast<WPARAM>(view.controlId), lParam);
}

LRESULT CALLBACK ImageViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ImageView* view = reinterpret_cast<ImageView*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // The view is still null for messages that arrive before createImageView attaches it; those
    // get the default handling.
    if (view && (message == WM_PAINT || message == WM_PRINTCLIENT)) {
        paintViewWindow(*view, window, message, wParam, nullptr);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
