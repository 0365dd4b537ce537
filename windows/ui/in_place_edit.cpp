// The in-place edit control of in_place_edit.h: a subclassed system edit
// box. Win32 only.
#include "windows/ui/in_place_edit.h"

namespace {

InPlaceEdit* editOf(HWND window)
{
    return reinterpret_cast<InPlaceEdit*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// Once per edit: the object no longer names the window after the first
// commit or discard, so the loss of focus that the destruction causes finds
// nothing to commit.
void commit(InPlaceEdit& edit, HWND window)
{
    if (edit.window != window)
        return;
    edit.text[0] = 0;
    GetWindowTextA(window, edit.text, sizeof edit.text);
    SendMessageA(edit.target, WM_COMMAND, static_cast<WPARAM>(edit.commandId), 0);
    endInPlaceEdit(edit);
}

}  // namespace

int32_t beginInPlaceEdit(const RECT& cell, HWND target, InPlaceEdit& edit, HWND parent)
{
    if (edit.window)
        return 0;
    edit.commandId = inPlaceEditCommand;
    edit.target = target;
    HWND window = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | ES_AUTOHSCROLL,
                                  cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(inPlaceEditCommand)),
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window)
        return 1;
    SetWindowTextA(window, edit.text);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&edit));
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    edit.oldProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(InPlaceEditProc)));
    edit.window = window;
    SetFocus(window);
    return 0;
}

void endInPlaceEdit(InPlaceEdit& edit)
{
    if (!edit.window)
        return;
    HWND window = edit.window;
    edit.window = nullptr;
    DestroyWindow(window);
}

LRESULT CALLBACK InPlaceEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    InPlaceEdit* edit = editOf(window);
    WNDPROC oldProc = edit ? edit->oldProc : nullptr;
    if (!edit || !oldProc)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_CHAR:
        if (wParam == VK_RETURN) {
            commit(*edit, window);
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            endInPlaceEdit(*edit);
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        // The edit class tidies its caret first; then the text is committed.
        CallWindowProcA(oldProc, window, message, wParam, lParam);
        commit(*edit, window);
        return 0;
    }
    return CallWindowProcA(oldProc, window, message, wParam, lParam);
}
