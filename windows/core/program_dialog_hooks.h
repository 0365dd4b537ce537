// The program's side of the hooks of windows/ui/dialog_hooks.h: its message boxes,
// its help file, the camera-path picture and the main dialog's refresh.
// Win32 only.
#pragma once

struct DialogHooks;

const DialogHooks& programDialogHooks();
