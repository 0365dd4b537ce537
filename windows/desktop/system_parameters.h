// What the wallpaper and screen-saver installation share inside the desktop
// integration: the update flags of every SystemParametersInfoA call that
// changes a setting. Win32 only; include after <windows.h>.
#pragma once

// SPIF_SENDWININICHANGE alone when isWow64 is set, else with SPIF_UPDATEINIFILE.
UINT systemParameterUpdateFlags();
