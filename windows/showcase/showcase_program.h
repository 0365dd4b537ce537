// What the showcase programs of the Windows program share: the start-up of
// the program's state over real program and data folders with a quiet main
// dialog (no renders to the desktop), waiting with the messages dispatched,
// and the hand-over to the screenshot taker: HANDSHAKE\<n>-<name>.ready once
// a view is shown, then waiting (at most 60 s) for HANDSHAKE\<n>.shot.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "base/data_folder.h"
#include "platform/file_ops.h"
#include "render/random_table.h"
#include "render/render_job.h"
#include "settings/preferences.h"
#include "settings/settings_files.h"
#include "settings/view_settings.h"
#include "windows/core/app_state.h"
#include "windows/core/front_end_hooks.h"
#include "windows/core/main_dialog.h"
#include "windows/core/messages.h"
#include "windows/core/render_slots.h"
#include "windows/core/startup_jobs.h"
#include "windows/ui/ui_classes.h"

inline void waitFor(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        pumpMessages();
        Sleep(10);
    }
}

// First `settleMilliseconds` (long enough for a preview timer to fire), then
// until no preview worker runs, then a little longer for the pictures.
inline void waitForPreviews(DWORD settleMilliseconds)
{
    waitFor(settleMilliseconds);
    for (int i = 0; i < 3000 && (mapPreview.busy || screenPreview.busy); i++)
        waitFor(10);
    waitFor(300);
}

// Tells the screenshot taker that view `number` is ready and waits for its shot.
inline void handOverForShot(const std::string& handshake, int number, const char* name)
{
    std::string ready = handshake + "\\" + std::to_string(number) + "-" + name + ".ready";
    std::string shot = handshake + "\\" + std::to_string(number) + ".shot";
    if (FILE* f = std::fopen(ready.c_str(), "w"))
        std::fclose(f);
    for (int i = 0; i < 6000 && !fileExists(shot.c_str()); i++)
        waitFor(10);
}

// The main dialog's calls without renders to the desktop, with the wallpaper
// and screen saver shown as ours.
inline MainDialogHooks quietShowcaseHooks()
{
    MainDialogHooks calls = programMainDialogHooks();
    calls.requestRender = [](int32_t, int32_t, bool) { return 0; };
    calls.checkWallpaper = [] { return true; };
    calls.checkScreenSaver = [] { return true; };
    calls.applyWallpaper = [](int32_t) { return 0; };
    calls.applyScreenSaver = [](int32_t) {};
    return calls;
}

// The program's state as start-up makes it, over the given folders, on a
// 1280 x 1024 desktop without the tray icon; false when the folders or the
// maps could not be prepared.
inline bool startShowcaseProgram(const char* programPath, const char* dataPath, const MainDialogHooks& calls)
{
    if (!setProgramFolder(programPath) || !setDataFolder(dataPath))
        return false;
    programInstance = GetModuleHandleA(nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    initRandomTable();
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = 340;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
    metrics.lfMessageFont.lfWeight = FW_BOLD;
    boldDialogFont = CreateFontIndirectA(&metrics.lfMessageFont);
    registerUiClasses(boldDialogFont);
    if (extractAllMapsAtStartup() != 0 || prepareCloudMapsAtStartup() != 0)
        return false;
    screenWidth = 1280;
    screenHeight = 1024;
    setDesktopSize(screenWidth, screenHeight);
    loadSettings(programSettingsHooks());
    preferences.showTrayIcon = 0;
    mainDialogHooks = calls;
    return true;
}

// The start of a showcase's main: the arguments PROGRAM-FOLDER DATA-FOLDER
// HANDSHAKE-FOLDER checked, the program started over the folders, and its
// main dialog shown without the scheduler's timer. 0, or the exit code
// after a message on stderr.
inline int openShowcaseMainDialog(int argc, char** argv, const MainDialogHooks& calls, std::string& handshakeOut,
                                  HWND& dialogOut)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PROGRAM-FOLDER DATA-FOLDER HANDSHAKE-FOLDER\n", argv[0]);
        return 2;
    }
    handshakeOut = argv[3];
    if (!startShowcaseProgram(argv[1], argv[2], calls)) {
        std::fprintf(stderr, "the folders or the maps could not be prepared\n");
        return 1;
    }
    dialogOut = createMainDialog();
    if (!dialogOut)
        return 1;
    KillTimer(dialogOut, mainTimerId);
    ShowWindow(dialogOut, SW_SHOWNORMAL);
    return 0;
}
