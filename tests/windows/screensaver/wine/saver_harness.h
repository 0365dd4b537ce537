// What the screen-saver tests under Wine share: the install record and data
// folder of the test, bitmap fixtures written as the main program writes its
// picture, the module started as a process, its windows found by class, and
// the screen read back through GDI (a screenshot, also saved for a person).
// Win32 only.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb black = {0, 0, 0};
constexpr Rgb red = {220, 30, 30};
constexpr Rgb green = {30, 200, 30};
constexpr Rgb blue = {30, 30, 220};
constexpr Rgb yellow = {230, 230, 40};

// Set by main from the command line: where screenshots go (may be empty).
extern std::string shotFolder;

// The data folder of the test (beside the test program) and the install
// record in HKLM that points the module at it.
std::string testDataFolder();
std::string testDataPath(const char* name);
bool writeInstallRecord();
void deleteInstallRecord();

// A 24-bit bitmap file of width x height whose four quadrants are red (top
// left), green (top right), blue (bottom left) and yellow (bottom right),
// or all one colour; written whole under a temporary name and moved over
// the picture, as the main program does.
bool writeQuadrantPicture(int32_t width, int32_t height);
bool writeSolidPicture(int32_t width, int32_t height, Rgb colour);
void deletePicture();

// The 32-bit value of "ScreenSaverActive", -1 when there is no such file.
int32_t readActiveFlag();
void deleteActiveFlag();

// Lumaterra.scr beside the test program, started with the given arguments;
// terminated if still running when the object goes.
class SaverProcess {
public:
    SaverProcess() = default;
    ~SaverProcess();
    SaverProcess(const SaverProcess&) = delete;
    SaverProcess& operator=(const SaverProcess&) = delete;

    bool start(const std::string& arguments);
    // True when the process ended within the time; its exit code then.
    bool waitForExit(DWORD milliseconds, DWORD* exitCodeOut = nullptr);
    DWORD id() const { return info_.dwProcessId; }

private:
    PROCESS_INFORMATION info_ = {};
};

// Dispatches this thread's messages while waiting; true once the condition holds.
bool waitUntil(const std::function<bool()>& condition, DWORD milliseconds);

// The visible top-level windows of a process, and the first of a class among them.
std::vector<HWND> visibleWindowsOf(DWORD processId);
HWND findWindowOf(DWORD processId, const char* className);
std::vector<std::string> childTexts(HWND window, const char* className);

// The whole virtual screen as GDI reads it.
struct Screenshot {
    int32_t left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> bgra;           // top-down rows
    Rgb at(int32_t x, int32_t y) const;  // virtual-screen coordinates
};
bool takeScreenshot(Screenshot* shotOut);
// Saves a screenshot as NAME.bmp in the shot folder (nothing without one).
void saveScreenshot(const Screenshot& shot, const char* name);

bool closeTo(Rgb a, Rgb b, int tolerance = 40);
std::string describe(Rgb c);
