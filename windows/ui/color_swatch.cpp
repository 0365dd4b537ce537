// The colour swatch of color_swatch.h over ChooseColorA. Win32 only.
#include "windows/ui/color_swatch.h"

#include <commdlg.h>

// Turns dialog controls into colour fields that show and edit a colour owned by the caller.
// attachColorSwatch puts the colour's address into the window's user data and installs
// ColorSwatch, which paints from that address and on a double click lets ChooseColorA change the
// colour in place. All swatches share these custom colours for the run.
COLORREF customColors[16] = {};

namespace {

ColorRef* swatchColor(HWND window)
{
    return reinterpret_cast<ColorRef*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void fillSwatch(HWND window, HDC dc)
{
    RECT client;
    GetClientRect(window, &client);
    if (const ColorRef* color = swatchColor(window)) {
        HBRUSH brush = CreateSolidBrush(*color);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    } else {
        // The cast of a system colour index plus one is GDI's form for a system brush, which must
        // not be deleted.
        FillRect(dc, &client, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    }
}

void paintSwatch(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    fillSwatch(window, dc);
    EndPaint(window, &paint);
}

void pickColor(HWND window)
{
    ColorRef* color = swatchColor(window);
    if (!color)
        return;
    CHOOSECOLORA choice = {};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = window;
    choice.rgbResult = *color;
    choice.lpCustColors = customColors;
    choice.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    // Cancelling returns zero and leaves the colour untouched, with no message to the parent.
    if (!ChooseColorA(&choice))
        return;
    *color = choice.rgbResult;
    InvalidateRect(window, nullptr, TRUE);
    // Sent after the new colour is written, so the parent can read it while handling the command.
    SendMessageA(GetParent(window), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(window)), 0);
}

}  // namespace

void attachColorSwatch(HWND dialog, int id, ColorRef* color)
{
    HWND swatch = GetDlgItem(dialog, id);
    // The address is set before the procedure that reads it, and must stay valid as long as the
    // control exists.
    SetWindowLongPtrA(swatch, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(color));
    SetWindowLongPtrA(swatch, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ColorSwatch));
    InvalidateRect(swatch, nullptr, TRUE);
}

LRESULT CALLBACK ColorSwatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paintSwatch(window);
        return 0;
    case WM_PRINTCLIENT:
        fillSwatch(window, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        pickColor(window);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
