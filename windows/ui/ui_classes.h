// Start-up of the dialog helpers and custom controls: the window classes of
// the image view and the hyperlink, and the font that group boxes and default
// buttons get. Win32 only.
#pragma once
#include <windows.h>

// Called once at start-up, after the bold dialog font exists: registers
// "CImgViewClass" and "CHyperlinkWnd" and remembers the font for
// applyDialogTitleFont. False when a class cannot be registered.
bool registerUiClasses(HFONT boldDialogFont);
