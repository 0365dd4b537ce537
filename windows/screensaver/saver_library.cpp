// The screen-saver library that the module is built on, with the interface of
// <scrnsave.h>: the program entry and its command line (full screen, preview
// inside a given window, configuration, password change), the window of class
// "WindowsScreenSaverClass" over the virtual screen or the preview window's
// client area, the message loop, and DefScreenSaverProc, which closes the
// full-screen window on keys, buttons and mouse movement. Win32 only (ANSI).
#include <windows.h>
#include <windowsx.h>

#include <cstdlib>

#include <scrnsave.h>

#include "windows/screensaver/saver_command_line.h"

extern "C" {
HINSTANCE hMainInstance;
HWND hMainWindow;
WINBOOL fChildPreview;
TCHAR szName[TITLEBARNAMELEN];
TCHAR szAppName[APPNAMEBUFFERLEN];
TCHAR szIniFile[MAXFILELEN];
TCHAR szScreenSaver[22];
TCHAR szHelpFile[MAXFILELEN];
TCHAR szNoHelpMemory[BUFFLEN];
UINT MyHelpMessage;
}

namespace {

constexpr const char* saverClassName = "WindowsScreenSaverClass";
// A mouse that moves less than this (in either direction) from where it was
// first seen is a tremor, not a user.
constexpr int mouseTolerance = 4;

struct CloseWatch {
    bool cursorSeen;
    POINT firstCursor;
    bool closing;
};
CloseWatch closeWatch;

void closeOnInput(HWND window)
{
    if (closeWatch.closing)
        return;
    closeWatch.closing = true;
    PostMessageA(window, WM_CLOSE, 0, 0);
}

// True when the mouse has moved beyond the tolerance since its first report.
bool mouseMovedAway(LPARAM position)
{
    POINT p = {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    if (!closeWatch.cursorSeen) {
        closeWatch.cursorSeen = true;
        closeWatch.firstCursor = p;
        return false;
    }
    return abs(p.x - closeWatch.firstCursor.x) > mouseTolerance || abs(p.y - closeWatch.firstCursor.y) > mouseTolerance;
}

bool registerSaverClass()
{
    WNDCLASSA saverClass = {};
    saverClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_SAVEBITS;
    saverClass.lpfnWndProc = ScreenSaverProc;
    saverClass.hInstance = hMainInstance;
    saverClass.hIcon = LoadIconA(hMainInstance, MAKEINTRESOURCEA(ID_APP));
    saverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    saverClass.lpszClassName = saverClassName;
    return RegisterClassA(&saverClass) != 0;
}

int runMessageLoop()
{
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

// The window over the whole virtual screen, above every other window.
int runFullScreen()
{
    fChildPreview = FALSE;
    if (!registerSaverClass())
        return 1;
    int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    hMainWindow = CreateWindowExA(WS_EX_TOPMOST, saverClassName, szName, WS_POPUP | WS_VISIBLE, left, top, width,
                                  height, nullptr, nullptr, hMainInstance, nullptr);
    if (!hMainWindow)
        return 0;  // the module declined: nothing to show
    SetForegroundWindow(hMainWindow);
    return runMessageLoop();
}

// A child window filling the client area of the given window, which belongs
// to the display settings (or any other caller).
int runPreview(HWND parent)
{
    if (!parent || !IsWindow(parent))
        return 1;
    fChildPreview = TRUE;
    if (!registerSaverClass())
        return 1;
    RECT client;
    GetClientRect(parent, &client);
    hMainWindow = CreateWindowExA(0, saverClassName, "Preview", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                  client.bottom, parent, nullptr, hMainInstance, nullptr);
    if (!hMainWindow)
        return 0;
    return runMessageLoop();
}

// The module's dialog procedure answers with a truth value; dialogs want INT_PTR.
INT_PTR CALLBACK configureDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ScreenSaverConfigureDialog(dialog, message, wParam, lParam);
}

int runConfiguration(HWND parent)
{
    if (!RegisterDialogClasses(hMainInstance))
        return 1;
    DialogBoxParamA(hMainInstance, MAKEINTRESOURCEA(DLG_SCRNSAVECONFIGURE), parent, configureDialogProc, 0);
    return 0;
}

}  // namespace

LRESULT WINAPI DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!fChildPreview) {
        switch (message) {
        case WM_SETCURSOR:
            SetCursor(nullptr);
            return TRUE;
        case WM_MOUSEMOVE:
            if (mouseMovedAway(lParam))
                closeOnInput(window);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_XBUTTONDOWN:
        case WM_MOUSEWHEEL:
            closeOnInput(window);
            return 0;
        case WM_ACTIVATEAPP:
            if (!wParam)
                closeOnInput(window);
            break;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_SCREENSAVE)
                return 0;  // already showing
            break;
        default:
            break;
        }
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Windows NT keeps the screen-saver password with the logon: nothing to change here.
void WINAPI ScreenSaverChangePassword(HWND) {}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int)
{
    hMainInstance = instance;
    if (!LoadStringA(instance, IDS_DESCRIPTION, szName, sizeof szName))
        lstrcpynA(szName, "Screen saver", sizeof szName);
    lstrcpynA(szAppName, szName, sizeof szAppName);

    SaverCommandLine line = parseSaverCommandLine(arguments);
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(line.window));
    switch (line.command) {
    case SaverCommand::fullScreen:
        return runFullScreen();
    case SaverCommand::preview:
        return runPreview(window);
    case SaverCommand::changePassword:
        ScreenSaverChangePassword(window);
        return 0;
    case SaverCommand::configure:
        break;
    }
    return runConfiguration(window);
}
