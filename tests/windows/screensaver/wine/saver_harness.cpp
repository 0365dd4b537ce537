// The screen-saver tests' shared pieces under Wine; see saver_harness.h.
#include "saver_harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/data_folder.h"
#include "tests/bitmap_bytes.h"

// Prepares what the module reads, runs it as a process of its own, and observes it through its
// windows, its flag file and the screen. The paths are all built from the folder of the running
// test program, so the install record, the picture and the module's start agree on them. Pictures
// and saved screenshots go through one writer that fills a temporary file and renames it. Timed
// waits for a condition run through waitUntil, which keeps this thread's messages moving
// meanwhile.
std::string shotFolder;

namespace {

constexpr const char* recordKey = "Software\\Novalith";
constexpr const char* recordValue = "Lumaterra";

// Cuts the running program's path at its last backslash; the result has no backslash at the end,
// so callers add their own.
std::string programFolderPath()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    char* slash = std::strrchr(path, '\\');
    if (slash)
        *slash = 0;
    return path;
}

// Gives true only when every byte was written and the file has its final name. A reader of that
// name does not meet a half-filled file, because the filling happens under the .tmp name.
bool writeFileWhole(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string temporary = path + ".tmp";
    HANDLE file =
        CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD put = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) && put == bytes.size();
    // The file was opened without sharing, so the rename below would fail while this handle is
    // open.
    CloseHandle(file);
    return ok && MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

bool writePicture(int32_t width, int32_t height, const std::function<Rgb(int32_t, int32_t)>& colourAt)
{
    uint32_t stride = bitmapRowBytes(width);
    std::vector<uint8_t> b = blankBitmapFile(width, height);
    for (int32_t y = 0; y < height; ++y) {
        // Bitmap rows are stored from the bottom up: with a height of 1024, y = 0 goes into stored
        // row 1023.
        uint8_t* row = b.data() + 54 + static_cast<size_t>(height - 1 - y) * stride;
        for (int32_t x = 0; x < width; ++x) {
            Rgb c = colourAt(x, y);
            // A 24-bit bitmap pixel is stored as blue, green, red.
            row[3 * x] = c.b;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.r;
        }
    }
    // This fails when the folder is already there, which does no harm, so the result is not looked
    // at.
    CreateDirectoryA(testDataFolder().c_str(), nullptr);
    return writeFileWhole(testDataPath("LMScrsvr.bmp"), b);
}

// The parameter carries the wanted process id and the list to fill. Returning TRUE keeps the
// enumeration going to the last window.
BOOL CALLBACK collectVisible(HWND window, LPARAM param)
{
    auto* found = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == found->first && IsWindowVisible(window))
        found->second.push_back(window);
    return TRUE;
}

}  // namespace

std::string testDataFolder()
{
    return programFolderPath() + "\\screensaver-data";
}

std::string testDataPath(const char* name)
{
    return testDataFolder() + "\\" + name;
}

// Stores the record as the raw bytes of the structure, so its layout must be the one the module
// reads. The account running the tests needs write access to HKLM; without it this gives false.
bool writeInstallRecord()
{
    InstallRecord record = {};
    record.folderMode = 1;
    record.perUserSubfolder = 0;
    std::snprintf(record.programFolder, sizeof record.programFolder, "%s", programFolderPath().c_str());
    std::snprintf(record.sharedDataFolder, sizeof record.sharedDataFolder, "%s", testDataFolder().c_str());
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, recordKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != 0)
        return false;
    LONG result =
        RegSetValueExA(key, recordValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&record), sizeof record);
    RegCloseKey(key);
    return result == 0;
}

// Removes the value and leaves the key. A missing key or value is no error, so this can be called
// twice.
void deleteInstallRecord()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, recordKey, 0, KEY_WRITE, &key) == 0) {
        RegDeleteValueA(key, recordValue);
        RegCloseKey(key);
    }
}

bool writeQuadrantPicture(int32_t width, int32_t height)
{
    return writePicture(width, height, [=](int32_t x, int32_t y) {
        // The right and bottom halves begin at the middle: with a width of 2560, column 1279 is
        // still left and column 1280 is right.
        bool right = x >= width / 2, bottom = y >= height / 2;
        return bottom ? (right ? yellow : blue) : (right ? green : red);
    });
}

bool writeSolidPicture(int32_t width, int32_t height, Rgb colour)
{
    return writePicture(width, height, [=](int32_t, int32_t) { return colour; });
}

void deletePicture()
{
    DeleteFileA(testDataPath("LMScrsvr.bmp").c_str());
}

// A file shorter than four bytes also gives -1, like a missing one.
int32_t readActiveFlag()
{
    // Full sharing lets the module write, replace or delete the file while it is open here.
    HANDLE file = CreateFileA(testDataPath("ScreenSaverActive.dcf").c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    int32_t value = -1;
    DWORD got = 0;
    if (!ReadFile(file, &value, sizeof value, &got, nullptr) || got != sizeof value)
        value = -1;
    CloseHandle(file);
    return value;
}

void deleteActiveFlag()
{
    DeleteFileA(testDataPath("ScreenSaverActive.dcf").c_str());
}

// Leaves no module running for the next test. An object that started nothing has no handles and
// returns at once.
SaverProcess::~SaverProcess()
{
    if (!info_.hProcess)
        return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(info_.hProcess, 99);
        // Termination is only requested by the call above; the wait lets the process really end
        // before its handles are closed.
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

// Meant for one start per object, as info_ holds the handles of a single process. The module path
// is quoted in the command line because the folder name may contain spaces.
bool SaverProcess::start(const std::string& arguments)
{
    std::string module = programFolderPath() + "\\Lumaterra.scr";
    std::string line = "\"" + module + "\" " + arguments;
    std::vector<char> writable(line.begin(), line.end());
    writable.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // Under heavy load Wine now and then refuses to create a process at all;
    // no module ran then, so the start is tried again a few times.
    for (int attempt = 0; attempt < 5; attempt++) {
        // CreateProcess may change the buffer it is given, so each attempt gets a fresh copy.
        std::vector<char> line = writable;
        if (CreateProcessA(module.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_))
            return true;
        std::printf("Lumaterra.scr was not started (error %lu)\n", GetLastError());
    }
    return false;
}

// Polls through waitUntil instead of blocking, so windows of this thread still answer while the
// module ends. On a timeout exitCodeOut keeps its old value.
bool SaverProcess::waitForExit(DWORD milliseconds, DWORD* exitCodeOut)
{
    bool ended = waitUntil([this] { return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }, milliseconds);
    if (ended && exitCodeOut)
        GetExitCodeProcess(info_.hProcess, exitCodeOut);
    return ended;
}

// Each round empties the message queue, then tests the condition, then the time. The condition is
// therefore tested at least once, even with a limit of 0.
bool waitUntil(const std::function<bool()>& condition, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (condition())
            return true;
        // The unsigned difference stays right when the tick count wraps round to 0.
        if (GetTickCount() - start > milliseconds)
            return false;
        // Sleeps until a message comes or 50 ms have passed. The limit is needed because another
        // process's windows, files and pixels change without sending a message here.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

std::vector<HWND> visibleWindowsOf(DWORD processId)
{
    std::pair<DWORD, std::vector<HWND>> found = {processId, {}};
    EnumWindows(collectVisible, reinterpret_cast<LPARAM>(&found));
    return found.second;
}

HWND findWindowOf(DWORD processId, const char* className)
{
    for (HWND window : visibleWindowsOf(processId)) {
        char name[128] = "";
        GetClassNameA(window, name, sizeof name);
        if (std::strcmp(name, className) == 0)
            return window;
    }
    return nullptr;
}

// Looks at direct children only, each search going on behind the child found last. Texts longer
// than 511 characters are cut.
std::vector<std::string> childTexts(HWND window, const char* className)
{
    std::vector<std::string> texts;
    for (HWND child = FindWindowExA(window, nullptr, className, nullptr); child;
         child = FindWindowExA(window, child, className, nullptr)) {
        char text[512] = "";
        GetWindowTextA(child, text, sizeof text);
        texts.push_back(text);
    }
    return texts;
}

Rgb Screenshot::at(int32_t x, int32_t y) const
{
    x -= left;
    y -= top;
    // Outside the screenshot a colour comes back that is none of the fixture colours and not pure
    // black, so an exact probe there fails.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {1, 2, 3};
    const uint8_t* p = bgra.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[2], p[1], p[0]};
}

bool takeScreenshot(Screenshot* shot)
{
    // The corner is negative when a monitor lies left of or above the primary one; at() subtracts
    // it again.
    shot->left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    shot->top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    shot->width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    shot->height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shot->width;
    // The negative height asks for rows from the top down, as at() expects them.
    info.bmiHeader.biHeight = -shot->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (memory && section) {
        HGDIOBJ previous = SelectObject(memory, section);
        ok = BitBlt(memory, 0, 0, shot->width, shot->height, screen, shot->left, shot->top, SRCCOPY | CAPTUREBLT);
        // GDI may hold drawing calls back in a batch; the pixels must be complete before they are
        // read directly from memory.
        GdiFlush();
        if (ok) {
            const auto* bytes = static_cast<const uint8_t*>(bits);
            shot->bgra.assign(bytes, bytes + static_cast<size_t>(shot->width) * shot->height * 4);
        }
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(memory, previous);
    }
    if (section)
        DeleteObject(section);
    if (memory)
        DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

void saveScreenshot(const Screenshot& shot, const char* name)
{
    if (shotFolder.empty() || shot.width <= 0)
        return;
    CreateDirectoryA(shotFolder.c_str(), nullptr);
    uint32_t stride = bitmapRowBytes(shot.width);
    std::vector<uint8_t> b = blankBitmapFile(shot.width, shot.height);
    for (int32_t y = 0; y < shot.height; ++y) {
        // The rows are turned over for the file, and each pixel loses its fourth byte; the first
        // three already have the file's order of blue, green, red.
        uint8_t* row = b.data() + 54 + static_cast<size_t>(shot.height - 1 - y) * stride;
        const uint8_t* from = shot.bgra.data() + static_cast<size_t>(y) * shot.width * 4;
        for (int32_t x = 0; x < shot.width; ++x)
            std::memcpy(row + 3 * x, from + 4 * x, 3);
    }
    writeFileWhole(shotFolder + "\\" + name + ".bmp", b);
}

// Each channel must be within the tolerance by itself, the limit included: 220 against 210 passes
// with 10 and fails with 9.
bool closeTo(Rgb a, Rgb b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string describe(Rgb c)
{
    char text[32];
    std::snprintf(text, sizeof text, "(%d,%d,%d)", c.r, c.g, c.b);
    return text;
}
