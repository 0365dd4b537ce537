// Shared pieces of the tests of the Windows program's parts, which run in
// the test process under Wine: fresh program and data folders with a small
// working map, the picture paths and screen size of a tiny desktop, waiting
// with the messages dispatched, whether the shell holds the tray icon, and a
// watcher that finds the program's message boxes, keeps their texts and
// closes them.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/data_files.h"
#include "base/folders.h"
#include "mapdata/map_container.h"
#include "platform/clock.h"
#include "settings/preferences.h"
#include "settings/view_settings.h"
#include "tests/folders_fixture.h"
#include "windows/core/app_state.h"
#include "windows/core/main_dialog.h"
#include "windows/core/messages.h"
#include "windows/core/render_slots.h"
#include "windows/core/tray_icon.h"
#include "windows/desktop/desktop_integration.h"
#include "windows/ui/ui_classes.h"

// Writes a whole file; true when every byte is in place.
inline bool writeWholeFile(const char* path, const std::vector<uint8_t>& bytes)
{
    return replaceFileWhole(path, bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
}

// A working map of width x height: ocean blue with a green band, the trailer behind.
inline std::vector<uint8_t> smallWorkingMap(int32_t width, int32_t height)
{
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++) {
            bool land = x > width / 3 && x < width / 2;
            bytes.push_back(land ? 40 : 160);  // blue
            bytes.push_back(land ? 150 : 80);  // green
            bytes.push_back(land ? 60 : 20);   // red
        }
    for (int32_t v : {1, width, height})
        for (int i = 0; i < 4; i++)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return bytes;
}

// The longest wait for a worker: far beyond what a worker takes even on a
// loaded machine; every wait ends as soon as its state is reached.
constexpr int longestWaitMilliseconds = 120000;

// Waits until no preview worker runs, then forgets their results.
inline bool waitForPreviewWorkers()
{
    for (int i = 0; i < longestWaitMilliseconds / 10 && (mapPreview.busy || screenPreview.busy); i++)
        Sleep(10);
    mapPreview.result = 0;
    screenPreview.result = 0;
    return !mapPreview.busy && !screenPreview.busy;
}

// Waits until no image worker runs.
inline bool waitForRenders()
{
    for (int i = 0; i < longestWaitMilliseconds / 10; i++) {
        if (!renderSlots[0].busy && !renderSlots[1].busy)
            return true;
        Sleep(10);
    }
    return false;
}

// Dispatches the messages of this thread for a while.
inline void pumpFor(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    do {
        pumpMessages();
        Sleep(2);
    } while (GetTickCount() - start < milliseconds);
}

// Dispatches the messages until no preview worker runs, then a little
// longer for the pictures' size messages.
inline bool waitForPreviews()
{
    for (int i = 0; i < longestWaitMilliseconds / 5; i++) {
        pumpMessages();
        if (!mapPreview.busy && !screenPreview.busy)
            break;
        Sleep(5);
    }
    pumpFor(20);
    return !mapPreview.busy && !screenPreview.busy;
}

// The window classes, with a bold Tahoma as the title font of the dialogs.
inline void registerProgramUiClasses()
{
    static HFONT font = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
    boldDialogFont = font;
    registerUiClasses(font);
}

// Closes a test's main dialog once its previews are done, and gives the
// main dialog the program's calls again.
inline void closeMainDialog(HWND dialog)
{
    waitForPreviews();
    if (dialog && IsWindow(dialog))
        DestroyWindow(dialog);
    pumpFor(10);
    mainDialogHooks = programMainDialogHooks();
}

inline void resetRenderState()
{
    for (RenderSlot& slot : renderSlots) {
        slot.pending = 0;
        slot.cancel = 0;
        slot.result = 0;
    }
    wallpaperReady = 0;
    firstSlot = 0;
}

// The program's main-dialog hooks with nothing rendered and nothing put on
// the desktop (its wallpaper and screen saver shown as not ours), for the
// tests that open dialogs over the real main dialog.
inline MainDialogHooks quietMainDialogHooks()
{
    MainDialogHooks hooks = programMainDialogHooks();
    hooks.requestRender = [](int32_t, int32_t, bool) { return 0; };
    hooks.checkWallpaper = [] { return false; };
    hooks.checkScreenSaver = [] { return false; };
    hooks.applyWallpaper = [](int32_t) { return 0; };
    hooks.applyScreenSaver = [](int32_t) {};
    return hooks;
}

// Program and data folders, the map "Tiny" with its thumbnail, the live records at their
// defaults with that map and without clouds or labels, a 64 x 32 desktop.
class AppFolders : public FoldersTest {
protected:
    void SetUp() override
    {
        FoldersTest::SetUp();
        programInstance = GetModuleHandleA(nullptr);
        mainDialog = nullptr;
        ASSERT_TRUE(writeWholeFile(programFile("Tiny.map").c_str(), smallWorkingMap(60, 30)));
        ASSERT_TRUE(writeWholeFile(programFile("Tiny.min").c_str(), smallWorkingMap(thumbnailWidth, thumbnailHeight)));
        resetViewCopies();
        activeCopy = 0;
        preferences = preferenceDefaults();
        preferences.cloudDataMode = 2;
        preferences.lowThreadPriority = 0;
        for (ViewSettings& copy : viewCopies) {
            std::snprintf(copy.mapName, sizeof copy.mapName, "%s", "Tiny");
            copy.cloudsEnabled = 0;
            copy.citiesEnabled = 0;
        }
        screenWidth = 64;
        screenHeight = 32;
        std::snprintf(wallpaperImagePath, maxPathLength, "%s", dataFile("Lumaterra.bmp").c_str());
        std::snprintf(screenSaverImagePath, maxPathLength, "%s", dataFile("LMScrsvr.bmp").c_str());
        resetRenderState();
    }
    void TearDown() override
    {
        waitForRenders();
        waitForPreviewWorkers();
        resetRenderState();
        resetViewCopies();
        preferences = preferenceDefaults();
        FoldersTest::TearDown();
    }
};

// True while the shell knows the tray icon of the owner: a modify without
// changes succeeds.
inline bool shellHasIcon(HWND owner)
{
    NOTIFYICONDATAA data = {};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = trayIconId;
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

// Finds every message box captioned "Lumaterra" that appears while it
// runs, keeps its text and presses its first button.
class MessageBoxWatcher {
public:
    MessageBoxWatcher() : thread_([this] { watch(); }) {}
    ~MessageBoxWatcher()
    {
        stop_ = true;
        thread_.join();
    }
    std::vector<std::string> texts()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return texts_;
    }

private:
    void watch()
    {
        while (!stop_) {
            HWND box = FindWindowA("#32770", "Lumaterra");
            if (box && GetDlgItem(box, 0xFFFF)) {
                char text[1024] = "";
                GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                {
                    std::lock_guard<std::mutex> hold(lock_);
                    texts_.push_back(text);
                }
                SendMessageA(box, WM_COMMAND, IDOK, 0);
                for (int i = 0; i < 200 && IsWindow(box); i++)
                    Sleep(5);
            }
            Sleep(5);
        }
    }
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::vector<std::string> texts_;
    std::thread thread_;
};
