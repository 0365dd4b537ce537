// The two selectors of the main dialog's previews: the screen-area selector
// over the screen preview (control 1127) and the viewpoint selector over the
// map preview (control 1126). They live for the whole run, their windows
// with the dialog (windows/core/main_dialog_controls.cpp makes them with its
// view controls). The preview workers render at their sizes and hand them the
// pictures. Win32 only.
#pragma once
#include "windows/ui/area_selector.h"

extern AreaSelector screenAreaSelector;
extern AreaSelector viewpointSelector;
