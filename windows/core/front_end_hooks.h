// What the engine asks of the Windows program: the render's progress on the
// tray icon, the status report in the open status window, the cloud
// download's map list, render requests and status page, and the settings
// layer's map sizes and autostart shortcut. Win32 only.
#pragma once

struct SettingsHooks;

// Installs the render progress, status and cloud download hooks.
void installFrontEndHooks();

// The hooks that loadSettings and saveSettings take.
const SettingsHooks& programSettingsHooks();
