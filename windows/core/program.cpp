// Start-up, message loop and shutdown of the Windows program (windows/core/program.h).
// Win32 only.
#include "windows/core/program.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "base/data_folder.h"
#include "base/folders.h"
#include "base/path_format.h"
#include "cities/city_database.h"
#include "mapdata/bitmap_file.h"
#include "platform/clock.h"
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
#include "windows/core/os_version_code.h"
#include "windows/core/render_schedule.h"
#include "windows/core/render_slots.h"
#include "windows/core/single_instance.h"
#include "windows/core/startup_jobs.h"
#include "windows/core/tray_icon.h"
#include "windows/desktop/desktop_integration.h"
#include "windows/resources/resource_ids.h"
#include "windows/ui/ui_classes.h"

// Carries the program from command line to exit. runProgram parses the flags, finds the data
// folder, loads the settings and leaves early when another instance is running; otherwise startUp
// prepares maps, pictures and windows and stays in the message loop until it ends. A failure
// before the desktop is touched makes startUp return false and skips shutDown. Later failures are
// kept in startupError, which shutDown shows after giving the desktop back.
DWORD dialogRetryMilliseconds = 1000;
int dialogAttempts = 10;

namespace {

constexpr int32_t windowNotCreated = 50;

// Sets osVersionCode and isWow64; for codes below 32 the WOW64 question is not asked and isWow64
// stays 0.
void detectOsVersion()
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExA(&version);
#pragma GCC diagnostic pop
    osVersionCode = osVersionCodeFor(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion);
    isWow64 = 0;
    if (osVersionCode < 32)
        return;
    using IsWow64ProcessCall = BOOL(WINAPI*)(HANDLE, PBOOL);
    // Looked up at run time because not every Windows version exports the function; a direct
    // import would keep the program from loading there.
    auto call = reinterpret_cast<IsWow64ProcessCall>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32"), "IsWow64Process")));
    BOOL answer = FALSE;
    if (call && call(GetCurrentProcess(), &answer))
        isWow64 = answer ? 1 : 0;
}

// The screen-saver module's path: the short form of the Windows folder
// without trailing backslashes, then "\Lumaterra.scr".
void formScreenSaverModulePath()
{
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, sizeof windows);
    size_t length = std::strlen(windows);
    // A Windows folder that is a drive root ends in a backslash: "C:\" becomes "C:", so the joined
    // path does not get two in a row.
    while (length > 0 && windows[length - 1] == '\\')
        windows[--length] = '\0';
    char path[maxPathLength];
    if (!formatPath(path, sizeof path, "%s\\%s", windows, "Lumaterra.scr"))
        path[0] = '\0';
    char shortPath[maxPathLength];
    DWORD shortLength = GetShortPathNameA(path, shortPath, sizeof shortPath);
    // The call returns 0 on failure, for instance when the file does not exist, and the needed
    // size when the buffer is too small. In both cases the long path is used instead.
    if (shortLength > 0 && shortLength < sizeof shortPath)
        std::snprintf(screenSaverModulePath, maxPathLength, "%s", shortPath);
    else
        std::snprintf(screenSaverModulePath, maxPathLength, "%s", path);
}

// A path that cannot be formed is left as an empty string, not as a partial one.
void formPicturePaths()
{
    if (!dataFilePath("Lumaterra.bmp", wallpaperImagePath))
        wallpaperImagePath[0] = '\0';
    if (!dataFilePath("LMScrsvr.bmp", screenSaverImagePath))
        screenSaverImagePath[0] = '\0';
    formScreenSaverModulePath();
}

void initCommonControls()
{
    INITCOMMONCONTROLSEX controls = {};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS;
    InitCommonControlsEx(&controls);
}

// The system's message font at weight 700.
HFONT createBoldDialogFont()
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = 340;  // without iPaddedBorderWidth: every version accepts this size
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        return nullptr;
    metrics.lfMessageFont.lfWeight = FW_BOLD;
    return CreateFontIndirectA(&metrics.lfMessageFont);
}

// Sets the size used for the start-up pictures and later renders. The virtual screen covers all
// monitors; the primary monitor serves when that is not chosen or either measure comes back 0.
void measureScreen()
{
    int width = 0, height = 0;
    if (preferences.multiMonitor == 1) {
        width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
        height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    }
    if (preferences.multiMonitor == 0 || width == 0 || height == 0) {
        width = GetSystemMetrics(SM_CXSCREEN);
        height = GetSystemMetrics(SM_CYSCREEN);
    }
    screenWidth = width;
    screenHeight = height;
    setDesktopSize(width, height);
}

// The old picture stays when asked and present; otherwise the placeholder.
int32_t writeStartupImage(const char* path)
{
    if (preferences.showOldImageAtStartup && fileExists(path))
        return 0;
    return writePlaceholderImage(path, screenWidth, screenHeight);
}

// For each of the two, a positive check switches the copy on before applying it. A copy already
// active in the settings is applied even when the check fails; an inactive one with a failed check
// is left alone.
void installScreenSaverAndWallpaper()
{
    ViewSettings& screenSaver = viewCopies[screenSaverCopy];
    if (checkScreenSaver()) {
        screenSaver.active = 1;
        applyScreenSaver(1);
    } else if (screenSaver.active) {
        applyScreenSaver(1);
    }
    ViewSettings& wallpaper = viewCopies[wallpaperCopy];
    if (checkWallpaper()) {
        wallpaper.active = 1;
        applyWallpaper(1);
    } else if (wallpaper.active) {
        applyWallpaper(1);
    }
}

// Sleeps only between attempts, so ten attempts at 1000 ms wait nine seconds at most before null
// is returned.
HWND createMainDialogWithRetries()
{
    for (int attempt = 0; attempt < dialogAttempts; attempt++) {
        if (attempt > 0)
            Sleep(dialogRetryMilliseconds);
        if (HWND dialog = createMainDialog())
            return dialog;
    }
    return nullptr;
}

void runMessageLoop()
{
    MSG message;
    // GetMessageA gives 0 for WM_QUIT and -1 for an error; comparing with > 0 ends the loop on
    // both.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // Gives the main dialog its keyboard navigation. A message handled here is already
        // processed and must not be dispatched a second time.
        if (mainDialog && IsDialogMessageA(mainDialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Start-up steps 6 to 21; false when start-up ends here for good (a fatal
// error already shown), true when the message loop or the shutdown follows.
bool startUp(HINSTANCE instance, HWND* hiddenWindow)
{
    // Only an automatic start is delayed, and before any file or window work: a setting of 30
    // sleeps 30000 ms.
    if (commandLine.startedWithWindows && preferences.startWithWindows && preferences.startDelaySeconds != 0)
        Sleep(static_cast<DWORD>(preferences.startDelaySeconds) * 1000);
    programInstance = instance;
    prepareCityFiles();
    formPicturePaths();
    initCommonControls();
    initRandomTable();
    // The font has to exist before the window classes are registered, since registration receives
    // it. It is null if the system metrics cannot be read.
    boldDialogFont = createBoldDialogFont();
    registerUiClasses(boldDialogFont);

    int32_t code = extractAllMapsAtStartup();
    if (code != 0) {
        showMessage(IDS_MAP_FILE_FAILED, MB_ICONSTOP, static_cast<int>(code));
        return false;
    }
    code = prepareCloudMapsAtStartup();
    if (code != 0) {
        showMessage(IDS_CLOUD_FILES_FAILED, MB_ICONSTOP, static_cast<int>(code));
        return false;
    }
    // Must come before the start-up images, whose placeholder is written at screenWidth by
    // screenHeight.
    measureScreen();
    code = writeStartupImage(wallpaperImagePath);
    if (code == 0)
        code = writeStartupImage(screenSaverImagePath);
    if (code != 0) {
        // Returning true without entering the loop sends control to shutDown, which reports this
        // code.
        startupError = code;
        return true;
    }
    installScreenSaverAndWallpaper();

    *hiddenWindow = createInstanceWindow(instance);
    if (!*hiddenWindow) {
        startupError = windowNotCreated;
        return true;
    }
    if (!createMainDialogWithRetries()) {
        startupError = windowNotCreated;
        return true;
    }
    // With this preference off the dialog is never shown here, and the minimize flag is set to
    // match.
    if (!preferences.showMainDialogOnManualStart)
        commandLine.minimize = true;
    else if (!commandLine.minimize)
        ShowWindow(mainDialog, SW_SHOWNORMAL);
    // The scheduler asks for this picture only while the screen saver is showing. Marking it
    // pending lets the first tick start an overdue one anyway, because requestRender also starts
    // pending slots when nothing new is due.
    if (viewCopies[screenSaverCopy].active && isRenderDue(viewCopies[screenSaverCopy], utcNowSeconds()))
        renderSlots[screenSaverCopy].pending = 1;
    PostMessageA(mainDialog, WM_TIMER, 0, 0);  // the first tick at once
    runMessageLoop();
    return true;
}

// Guards giveDesktopBack, which both the end of the session and shutDown can reach.
bool desktopGivenBack = false;

void shutDown(HWND hiddenWindow)
{
    // Comes before the error message, which waits for the user, so the desktop is not held up by
    // an open message box.
    giveDesktopBack();
    if (startupError != 0)
        showMessage(IDS_MAIN_WINDOW_FAILED, MB_ICONSTOP, static_cast<int>(startupError));
    if (hiddenWindow)
        DestroyWindow(hiddenWindow);
    deleteImageViewObjects(screenAreaSelector);
    deleteImageViewObjects(viewpointSelector);
    if (boldDialogFont) {
        DeleteObject(boldDialogFont);
        // Cleared because other code, such as the progress dialog, tests this handle before using
        // it.
        boldDialogFont = nullptr;
    }
}

}  // namespace

void giveDesktopBack()
{
    if (desktopGivenBack)
        return;
    // Set before the wait below: pumpMessages dispatches window messages, and one of them could
    // call this function again.
    desktopGivenBack = true;
    for (int i = 0; i < 100 && anyRenderBusy(); i++) {
        // Repeated on every round because a dispatched message may start another render, and
        // starting one clears its cancel flag.
        cancelAllRenders();
        pumpMessages();
        Sleep(50);
    }
    applyScreenSaver(0);
    applyWallpaper(0);
    updateTrayIcon(-2);
    saveSettings(programSettingsHooks());
}

int runProgram(HINSTANCE instance, const char* commandLineText, int showCommand)
{
    commandLine = CommandLineFlags{};
    // Both are globals, so a further call in the same process begins from a fresh state.
    desktopGivenBack = false;
    // Any show command other than SW_SHOWNORMAL counts as minimized. The parser runs afterwards on
    // the same flags, and a start with Windows forces the flag on last.
    commandLine.minimize = showCommand != SW_SHOWNORMAL;
    parseCommandLine(commandLineText, commandLine);
    if (commandLine.startedWithWindows)
        commandLine.minimize = true;
    detectOsVersion();
    taskbarCreatedMessage = RegisterWindowMessageA("TaskbarCreated");
    programInstance = instance;  // for the string table of the first messages
    if (!resolveDataFolder()) {
        showMessage(IDS_NOT_INSTALLED, MB_ICONSTOP);
        return 0;
    }
    installFrontEndHooks();
    loadSettings(programSettingsHooks());
    activeCopy = wallpaperCopy;
    // Checked before startUp, so a second instance only passes on its request, quit or otherwise,
    // and ends without changing the desktop or saving settings.
    if (HWND running = findRunningInstance()) {
        signalRunningInstance(running, commandLine.quitRequested);
        return 0;
    }
    // Stays null if startUp fails before creating the window; shutDown then has nothing to
    // destroy.
    HWND hiddenWindow = nullptr;
    if (startUp(instance, &hiddenWindow))
        shutDown(hiddenWindow);
    return 0;
}
