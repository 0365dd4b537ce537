// The hyperlink control of hyperlink.h. Win32 only.
#include "windows/ui/hyperlink.h"

#include <shellapi.h>

#include <cstring>

// Replaces a dialog's static text with a focusable window that behaves as a link. The window finds
// its Hyperlink object through its user data, and that object carries text, font, use count and
// the function that opens the address. A mouse press takes the focus, and the release or the space
// bar then counts the use, repaints and opens the address. The object must stay alive while its
// window exists; destroying the window keeps the count, so the colour carries over to the next
// dialog.
const char* const makerWebSite = "https://www.lumaterra.net/";

namespace {

Hyperlink* linkOf(HWND window)
{
    return reinterpret_cast<Hyperlink*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void paintLink(Hyperlink& link, HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    HGDIOBJ oldFont = SelectObject(dc, link.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, hyperlinkTextColor(link));
    RECT box = link.textRect;
    DrawTextA(dc, link.text, -1, &box, DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_CENTER);
    // The focus frame shows keyboard users that Space will act on the link.
    if (GetFocus() == window) {
        SetTextColor(dc, RGB(0, 0, 0));
        DrawFocusRect(dc, &link.textRect);
    }
    SelectObject(dc, oldFont);
    EndPaint(window, &paint);
}

void useLink(Hyperlink& link, HWND window)
{
    // A button release counts only when the link holds the focus, which WM_LBUTTONDOWN gives it.
    if (GetFocus() != window)
        return;
    // Counted before the repaint is requested, so the link changes colour even if opening the
    // address fails.
    ++link.visits;
    InvalidateRect(window, nullptr, TRUE);
    if (link.openAddress)
        link.openAddress(link.url);
}

// The text's size in the link's font.
SIZE measureText(HWND window, HFONT font, const char* text)
{
    HDC dc = GetDC(window);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT box = {0, 0, 0, 0};
    // DT_CALCRECT draws nothing and enlarges the empty box to the size of the text.
    DrawTextA(dc, text, -1, &box, DT_CALCRECT | DT_SINGLELINE | DT_CENTER | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    ReleaseDC(window, dc);
    return {box.right - box.left, box.bottom - box.top};
}

}  // namespace

void openAddressInShell(const char* url)
{
    ShellExecuteA(nullptr, nullptr, url, nullptr, nullptr, SW_SHOWNORMAL);
}

COLORREF hyperlinkTextColor(const Hyperlink& link)
{
    return link.visits <= 0 ? RGB(0, 0, 255) : RGB(128, 0, 128);
}

int32_t registerHyperlinkWindowClass()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HyperlinkProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = hyperlinkClassName;
    if (RegisterClassA(&windowClass))
        return 1;
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? 0 : -1;
}

void registerHyperlinkClass(Hyperlink& link)
{
    // A later dialog gets 0 here, so the count from earlier in the run is kept.
    if (registerHyperlinkWindowClass() == 1) {
        link.window = nullptr;
        link.visits = 0;
    }
}

bool createHyperlink(HWND dialog, Hyperlink& link)
{
    // The object is reused between dialogs, so a window and font it still holds are released
    // before they are overwritten.
    destroyHyperlink(link);
    link.controlId = hyperlinkId;
    link.parent = dialog;
    std::strcpy(link.url, makerWebSite);
    link.text[0] = 0;
    HWND placeholder = GetDlgItem(dialog, hyperlinkId);
    if (!placeholder)
        return false;
    GetWindowTextA(placeholder, link.text, sizeof link.text);
    RECT place;
    GetClientRect(placeholder, &place);
    // Mapping one point converts left and top alone to dialog coordinates. Right and bottom keep
    // the client size, because a client rectangle starts at 0, 0.
    MapWindowPoints(placeholder, dialog, reinterpret_cast<POINT*>(&place), 1);
    int placeWidth = place.right, placeHeight = place.bottom;  // still the static's size
    DestroyWindow(placeholder);

    HWND window = CreateWindowExA(
        0, hyperlinkClassName, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, place.left, place.top, placeWidth, placeHeight,
        dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(hyperlinkId)), GetModuleHandleA(nullptr), nullptr);
    if (!window)
        return false;
    link.window = window;
    // Messages sent during creation arrive before this and go to DefWindowProcA, since
    // HyperlinkProc finds no object yet.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&link));
    link.font = CreateFontA(16, 0, 0, 0, FW_NORMAL, FALSE, TRUE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN, "Times New Roman");
    SIZE text = measureText(window, link.font, link.text);
    // Leaves two pixels on either side of the text. In a place 200 wide, a text of 100 starts 48
    // from its left edge and gets a window 104 wide.
    SetWindowPos(window, nullptr, place.left + (placeWidth - text.cx) / 2 - 2, place.top, text.cx + 4, text.cy + 2,
                 SWP_NOREDRAW | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(window, &link.textRect);
    return true;
}

void destroyHyperlink(Hyperlink& link)
{
    if (!link.window)
        return;
    HWND window = link.window;
    // Cleared before DestroyWindow, so a nested call during destruction returns at once. The font
    // goes last, when no window can paint with it.
    link.window = nullptr;
    DestroyWindow(window);
    if (link.font)
        DeleteObject(link.font);
    link.font = nullptr;
}

LRESULT CALLBACK HyperlinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Hyperlink* link = linkOf(window);
    if (!link)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        paintLink(*link, window);
        break;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        break;
    case WM_LBUTTONUP:
        useLink(*link, window);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE)
            useLink(*link, window);
        break;
    }
    // Handled mouse, key and paint messages come here too. After paintLink the update region is
    // already valid, so the default handling of WM_PAINT has nothing left to draw.
    return DefWindowProcA(window, message, wParam, lParam);
}
