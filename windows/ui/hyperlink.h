// The hyperlink: a child window of the class "CHyperlinkWnd" that takes the
// place of a static text of a dialog, shows the text underlined in blue
// (purple once used) and opens the maker's web site when clicked or when
// Space is pressed on it. Win32 only; user-interface thread only.
//
// Use: the class is registered once (registerUiClasses at start-up),
// createHyperlink in the dialog's WM_INITDIALOG, destroyHyperlink in its
// WM_DESTROY. The object lives for the run, so a used link stays purple.
#pragma once
#include <windows.h>

#include <cstdint>

constexpr const char* hyperlinkClassName = "CHyperlinkWnd";
constexpr int32_t hyperlinkId = 1124;
extern const char* const makerWebSite;

// Opens an address; the default gives it to the shell (ShellExecuteA) and
// ignores a failure.
void openAddressInShell(const char* url);

struct Hyperlink {
    int32_t controlId = hyperlinkId;
    HWND window = nullptr;  // none while not created
    HWND parent = nullptr;
    char text[260] = {};
    char url[260] = {};
    int32_t visits = 0;    // how often the link was used in this run
    HFONT font = nullptr;  // owned
    RECT textRect = {};
    void (*openAddress)(const char* url) = openAddressInShell;
};

// Registers the class (button-face background, a pointing hand): 1 when it
// was registered now, 0 when it was registered before, -1 on failure.
int32_t registerHyperlinkWindowClass();
// The same for a dialog's link; the first registration of the run also
// clears the object's window and visits.
void registerHyperlinkClass(Hyperlink& link);
// Replaces the dialog's static text 1124 by the link, sized to its text and
// centred over the static's place. False when the window cannot be created
// (the static is gone then).
bool createHyperlink(HWND dialog, Hyperlink& link);
// Destroys the window and deletes the font, when a window exists.
void destroyHyperlink(Hyperlink& link);

// The colour of the text: blue until the link was used, purple after.
COLORREF hyperlinkTextColor(const Hyperlink& link);

LRESULT CALLBACK HyperlinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
