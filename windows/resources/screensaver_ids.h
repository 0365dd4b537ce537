// Resource ids of the screen-saver module Lumaterra.scr: its string table and
// the configuration dialog that the screen-saver library opens. Shared by
// windows/resources/screensaver.rc and the module's code.
#pragma once

#define IDS_SAVER_NAME 1            // the library's description string: the window title
#define IDS_SAVER_CONFIGURE_NOTE 2  // shown instead of settings
#define IDD_SAVER_CONFIGURE 2003    // the dialog id the library opens for "/c"
