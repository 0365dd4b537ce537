// Lumaterra.exe as a user's desktop runs it, in the Wine prefix of the
// program tests: installed by its record, with a program folder of small
// maps and cloud data made here, and the user's own wallpaper and screen
// saver set beforehand. Start-up, the first picture, a second start, a start
// with -QUIT and the failures of start-up, each found through its windows
// and files.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "settings/preferences.h"
#include "tests/file_bytes.h"
#include "tools/common/cloud_publishing.h"
#include "tools/common/map_container_writer.h"
#include "windows/ui/usage_counters.h"

namespace {

// Writes a whole file; true when every byte is in place.
inline bool writeWholeFile(const char* path, const std::vector<uint8_t>& bytes)
{
    return replaceFileWhole(path, bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
}

const char userWallpaper[] = "C:\\windows\\UserWallpaper.bmp";
const char userScreenSaver[] = "C:\\windows\\UserSaver.scr";

std::string windowsPath(const std::string& unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string fixtureRoot()
{
    return std::string(PROGRAM_TEST_FOLDER);
}
std::string programPath()
{
    return fixtureRoot() + "/program";
}
std::string dataPath()
{
    return fixtureRoot() + "/data";
}
std::string dataFile(const char* name)
{
    return dataPath() + "/" + name;
}

// A small Earth: ocean with two continents, one a pixel of every map column.
std::vector<uint8_t> earthPixels(int32_t width, int32_t height)
{
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++) {
            double lon = x * 360.0 / width - 180, lat = 90 - y * 180.0 / height;
            bool land = (std::fabs(lon + 80) < 30 && std::fabs(lat - 20) < 40) ||
                        (std::fabs(lon - 20) < 35 && std::fabs(lat) < 35) || lat < -70;
            pixels.push_back(land ? 50 : 150);  // blue
            pixels.push_back(land ? 140 : 70);  // green
            pixels.push_back(land ? 90 : 20);   // red
        }
    return pixels;
}

EquirectImage cloudDensity(int32_t width, int32_t height)
{
    EquirectImage density;
    density.width = width;
    density.height = height;
    density.bytesPerPixel = 1;
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++)
            density.pixels.push_back(static_cast<uint8_t>((x * 7 + y * 13) % 97 > 70 ? 220 : 0));
    return density;
}

bool writeInstallRecord(bool present)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Novalith", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    bool ok;
    if (present) {
        std::vector<uint8_t> record(544, 0);
        record[16] = 1;  // the shared data folder, without a per-user folder
        std::snprintf(reinterpret_cast<char*>(&record[20]), 260, "%s", windowsPath(programPath()).c_str());
        std::snprintf(reinterpret_cast<char*>(&record[280]), 260, "%s", windowsPath(dataPath()).c_str());
        ok = RegSetValueExA(key, "Lumaterra", 0, REG_BINARY, record.data(), 544) == ERROR_SUCCESS;
    } else {
        LONG deleted = RegDeleteValueA(key, "Lumaterra");
        ok = deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
    }
    RegCloseKey(key);
    return ok;
}

// A program folder with "Photographic (10 km).lmd" (the built-in map), its
// city lights and both installed cloud data files; the data folder empty.
void makeInstallation(bool brokenContainer = false)
{
    std::filesystem::remove_all(fixtureRoot());
    std::filesystem::create_directories(programPath());
    std::filesystem::create_directories(dataPath());
    const int32_t width = 1080, height = 540;
    std::vector<uint8_t> earth = earthPixels(width, height);
    std::vector<uint8_t> container;
    ASSERT_EQ(buildMapContainer(1, earth.data(), width, height, 90, container), 0);
    if (brokenContainer)
        container.resize(container.size() / 2);  // the later tiles are missing
    ASSERT_TRUE(writeWholeFile((programPath() + "/Photographic (10 km).lmd").c_str(), container));
    EquirectImage clouds = cloudDensity(720, 360);
    std::vector<uint8_t> synthetic, satellite;
    ASSERT_EQ(buildSyntheticCloudData(clouds, synthetic), 0);
    ASSERT_EQ(buildSatelliteCloudData(clouds, 720, 80, satellite), 0);
    ASSERT_TRUE(writeWholeFile((programPath() + "/Clouds1.int").c_str(), synthetic));
    ASSERT_TRUE(writeWholeFile((programPath() + "/Clouds2.int").c_str(), satellite));
    ASSERT_TRUE(writeInstallRecord(true));
}

// The user's own wallpaper and screen saver, as the system keeps them.
void setUsersDesktop()
{
    WriteProfileStringA("Desktop", "Wallpaper", userWallpaper);
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(userWallpaper), SPIF_UPDATEINIFILE);
    WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", userScreenSaver, "SYSTEM.INI");
    SystemParametersInfoA(SPI_SETSCREENSAVETIMEOUT, 300, nullptr, SPIF_UPDATEINIFILE);
}

std::string profileWallpaper()
{
    char text[MAX_PATH] = "";
    GetProfileStringA("Desktop", "Wallpaper", "", text, sizeof text);
    return text;
}

std::string registryWallpaper()
{
    char text[MAX_PATH] = "";
    DWORD size = sizeof text;
    RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "Wallpaper", RRF_RT_REG_SZ, nullptr, text, &size);
    return text;
}

std::string systemScreenSaver()
{
    char text[MAX_PATH] = "";
    GetPrivateProfileStringA("boot", "SCRNSAVE.EXE", "", text, sizeof text, "SYSTEM.INI");
    return text;
}

std::string shortForm(const std::string& path)
{
    char text[MAX_PATH];
    DWORD length = GetShortPathNameA(path.c_str(), text, sizeof text);
    return length > 0 && length < sizeof text ? text : path;
}

bool sameFile(const std::string& a, const std::string& b)
{
    return _stricmp(shortForm(a).c_str(), shortForm(b).c_str()) == 0;
}

// Text of a data-folder file written with its terminating zero.
std::string dataText(const char* name)
{
    std::vector<uint8_t> bytes = readBytes(dataFile(name));
    return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0));
}

struct Program {
    PROCESS_INFORMATION process = {};
    bool started = false;
    ~Program()
    {
        if (started) {
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(process.hProcess, 1);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
    }
    bool ended(DWORD milliseconds) { return WaitForSingleObject(process.hProcess, milliseconds) == WAIT_OBJECT_0; }
};

// Under heavy load Wine now and then refuses to create a process at all;
// such a start is tried again (a few times, the refusal printed), since no
// program ran. A program that started is never started twice.
bool startProgram(Program& program, const char* options)
{
    std::string commandLine = "\"" + windowsPath(LUMATERRA_EXE) + "\" " + options;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    for (int attempt = 0; attempt < 5 && !program.started; attempt++) {
        std::string line = commandLine;
        program.started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                         &program.process) != FALSE;
        if (!program.started)
            std::printf("Lumaterra.exe was not started (error %lu)\n", GetLastError());
    }
    return program.started;
}

template <typename Condition>
bool waitFor(Condition condition, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > milliseconds)
            return false;
        Sleep(50);
    }
    return true;
}

// A message box of the program: its text, after it has been closed; empty
// when none came up in time.
std::string closeMessageBox(DWORD milliseconds)
{
    HWND box = nullptr;
    if (!waitFor([&] { return (box = FindWindowA("#32770", "Lumaterra")) && GetDlgItem(box, 0xFFFF); }, milliseconds))
        return "";
    char text[1024] = "";
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    SendMessageA(box, WM_COMMAND, IDOK, 0);
    return text;
}

// Colourful pixels, as a lit Earth has and the grey-on-black placeholder has not.
double colourfulShare(const std::vector<uint8_t>& bitmap)
{
    if (bitmap.size() < 54)
        return 0;
    size_t colourful = 0, pixels = 0;
    for (size_t i = 54; i + 2 < bitmap.size(); i += 3 * 7, pixels++) {
        int b = bitmap[i], g = bitmap[i + 1], r = bitmap[i + 2];
        if (std::abs(b - g) > 20 || std::abs(g - r) > 20)
            colourful++;
    }
    return pixels ? static_cast<double>(colourful) / pixels : 0;
}

bool shellHasIcon(HWND owner)
{
    NOTIFYICONDATAA data = {};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = 32771;
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

HWND mainDialogWindow()
{
    return FindWindowA("#32770", "Lumaterra");
}

}  // namespace

TEST(Program, StartsRendersHandsOverAndGivesTheDesktopBack)
{
    makeInstallation();
    setUsersDesktop();
    Program first;
    ASSERT_TRUE(startProgram(first, "-MINIMIZE"));
    // Start-up unpacks the map and makes the cloud maps behind the progress
    // dialog, then the first tick renders the wallpaper.
    ASSERT_TRUE(waitFor([] { return FindWindowA("NVCWindow", "Lumaterra") != nullptr; }, 120000));
    EXPECT_FALSE(std::filesystem::exists(programPath() + "/Photographic (10 km).lmd"));
    EXPECT_TRUE(std::filesystem::exists(programPath() + "/Photographic (10 km).map"));
    EXPECT_TRUE(std::filesystem::exists(dataFile("Clouds1-1080.map")));
    EXPECT_TRUE(std::filesystem::exists(dataFile("Clouds2-1080.map")));
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    size_t pictureSize = 54 + static_cast<size_t>(height) * ((width * 3 + 3) / 4 * 4);
    std::vector<uint8_t> picture;
    ASSERT_TRUE(waitFor(
        [&] {
            picture = readBytes(dataFile("Lumaterra.bmp"));
            return picture.size() == pictureSize && colourfulShare(picture) > 0.2;
        },
        120000))
        << "share " << colourfulShare(picture) << ", size " << picture.size();

    // Ours is installed; the user's own are kept in the backup files.
    EXPECT_TRUE(sameFile(registryWallpaper(), windowsPath(dataFile("Lumaterra.bmp")))) << registryWallpaper();
    EXPECT_TRUE(sameFile(profileWallpaper(), windowsPath(dataFile("Lumaterra.bmp")))) << profileWallpaper();
    char windowsFolder[MAX_PATH];
    GetWindowsDirectoryA(windowsFolder, sizeof windowsFolder);
    EXPECT_TRUE(sameFile(systemScreenSaver(), std::string(windowsFolder) + "\\Lumaterra.scr")) << systemScreenSaver();
    EXPECT_EQ(dataText("BackupWPPath.dcf"), userWallpaper);
    EXPECT_EQ(dataText("BackupSSPath.dcf"), userScreenSaver);
    EXPECT_EQ(readBytes(dataFile("BackupSSTimeout.dcf")), (std::vector<uint8_t>{0x2c, 0x01, 0, 0}));  // 300 s

    // The tray icon belongs to the hidden main dialog.
    HWND dialog = mainDialogWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_TRUE(shellHasIcon(dialog));

    // A second start shows the running instance's dialog and ends.
    {
        Program second;
        ASSERT_TRUE(startProgram(second, ""));
        EXPECT_TRUE(second.ended(30000));
        EXPECT_TRUE(waitFor([&] { return IsWindowVisible(dialog) != FALSE; }, 10000));
        EXPECT_FALSE(first.ended(0));
    }

    // A start with -QUIT ends the first, which gives the desktop back and saves.
    std::filesystem::remove(dataFile("Options0.dcf"));
    {
        Program quit;
        ASSERT_TRUE(startProgram(quit, "-QUIT"));
        EXPECT_TRUE(quit.ended(30000));
    }
    ASSERT_TRUE(first.ended(30000));
    EXPECT_EQ(registryWallpaper(), userWallpaper);
    EXPECT_EQ(systemScreenSaver(), userScreenSaver);
    EXPECT_FALSE(shellHasIcon(dialog));
    EXPECT_EQ(readBytes(dataFile("Options0.dcf")).size(), 1832u);
    EXPECT_EQ(readBytes(dataFile("Options1.dcf")).size(), 1832u);
    EXPECT_EQ(readBytes(dataFile("Preferences.dcf")).size(), 568u);
    EXPECT_EQ(readBytes(dataFile("DynPrefs.dcf")).size(), 2632u);
    EXPECT_EQ(FindWindowA("NVCWindow", "Lumaterra"), nullptr);
}

TEST(Program, WithoutTheInstallRecordItSaysSoAndEnds)
{
    makeInstallation();
    ASSERT_TRUE(writeInstallRecord(false));
    Program program;
    ASSERT_TRUE(startProgram(program, "-MINIMIZE"));
    EXPECT_EQ(closeMessageBox(30000), "The program is not installed correctly!\nPlease reinstall it.");
    EXPECT_TRUE(program.ended(30000));
    EXPECT_FALSE(std::filesystem::exists(dataFile("Options0.dcf")));
}

TEST(Program, ABrokenMapContainerEndsStartUpWithItsCode)
{
    makeInstallation(true);
    setUsersDesktop();
    Program program;
    ASSERT_TRUE(startProgram(program, "-MINIMIZE"));
    EXPECT_EQ(closeMessageBox(60000),
              "Could not open the map file!\nError code: 28\nPlease reinstall the program\nor the map file!");
    EXPECT_TRUE(program.ended(30000));
    // Nothing was touched: the container stays for the next start, no
    // settings were written and the user's wallpaper is still in place.
    EXPECT_TRUE(std::filesystem::exists(programPath() + "/Photographic (10 km).lmd"));
    EXPECT_FALSE(std::filesystem::exists(programPath() + "/Photographic (10 km).map"));
    EXPECT_FALSE(std::filesystem::exists(dataFile("Preferences.dcf")));
    EXPECT_EQ(registryWallpaper(), userWallpaper);
}

// Windows ends the process as soon as every window has answered
// WM_ENDSESSION: by then the user's desktop must be back and the settings
// saved. The test ends the process the same way.
TEST(Program, WhenTheSessionEndsTheDesktopIsBackBeforeTheProcessIsEnded)
{
    makeInstallation();
    setUsersDesktop();
    Program program;
    ASSERT_TRUE(startProgram(program, "-MINIMIZE"));
    ASSERT_TRUE(waitFor([] { return FindWindowA("NVCWindow", "Lumaterra") != nullptr; }, 120000));
    HWND dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = mainDialogWindow()) != nullptr; }, 30000));
    ASSERT_TRUE(sameFile(registryWallpaper(), windowsPath(dataFile("Lumaterra.bmp")))) << registryWallpaper();
    std::filesystem::remove(dataFile("Options0.dcf"));

    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(dialog, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 60000, &answer));
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));  // the session may end
    // Only asked: another program may still keep the session going.
    EXPECT_FALSE(program.ended(0));
    EXPECT_TRUE(sameFile(registryWallpaper(), windowsPath(dataFile("Lumaterra.bmp"))));

    ASSERT_TRUE(SendMessageTimeoutA(dialog, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 60000, &answer));
    if (!program.ended(0))
        TerminateProcess(program.process.hProcess, 1);
    ASSERT_TRUE(program.ended(30000));
    EXPECT_EQ(registryWallpaper(), userWallpaper);
    EXPECT_EQ(profileWallpaper(), userWallpaper);
    EXPECT_EQ(systemScreenSaver(), userScreenSaver);
    UINT seconds = 0;
    SystemParametersInfoA(SPI_GETSCREENSAVETIMEOUT, 0, &seconds, 0);
    EXPECT_EQ(seconds, 300u);
    EXPECT_FALSE(shellHasIcon(dialog));
    EXPECT_EQ(readBytes(dataFile("Options0.dcf")).size(), 1832u);
}

namespace {}  // namespace

// A long day of the program, shortened: 60 wallpaper renders through the tray
// menu's command, and along them the main dialog shown and cancelled 20
// times, the Day view dialog opened and cancelled 20 times and the
// screen-saver tab's preview rendered 10 times. From the 10th render to the
// last the process keeps its handles, GDI and USER objects and memory.
TEST(Program, ALongDayLeavesNoHandlesObjectsOrMemoryBehind)
{
    makeInstallation();
    setUsersDesktop();
    Program program;
    ASSERT_TRUE(startProgram(program, "-MINIMIZE"));
    HWND hidden = nullptr, dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (hidden = FindWindowA("NVCWindow", "Lumaterra")) != nullptr; }, 120000));
    ASSERT_TRUE(waitFor([&] { return (dialog = mainDialogWindow()) != nullptr; }, 30000));
    ASSERT_GT(askUsageCounts(dialog).handles, 0) << "the program does not report its counters";
    ASSERT_TRUE(waitFor([&] { return askUsage(dialog, usageWallpaperRenders) >= 1; }, 120000));  // the first picture

    auto showAndCancel = [&] {
        PostMessageA(hidden, WM_COMMAND, 40001, 0);
        ASSERT_TRUE(waitFor([&] { return IsWindowVisible(dialog) != FALSE; }, 30000));
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(waitFor([&] { return !IsWindowVisible(dialog); }, 30000));
    };
    auto openAndCancelDayView = [&] {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1015, BN_CLICKED), 0);
        HWND options = nullptr;
        ASSERT_TRUE(waitFor([&] { return (options = FindWindowA("#32770", "Day view")) != nullptr; }, 30000));
        PostMessageA(options, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(waitFor([&] { return !IsWindow(options); }, 30000));
    };
    auto previewTab = [&](int tab) {
        LRESULT before = askUsage(dialog, usageScreenPreviews);
        SendMessageA(GetDlgItem(dialog, 1117), TCM_SETCURFOCUS, tab, 0);
        ASSERT_TRUE(waitFor([&] { return askUsage(dialog, usageScreenPreviews) > before; }, 60000)) << "tab " << tab;
    };
    auto previewScreenSaver = [&] {
        PostMessageA(hidden, WM_COMMAND, 40001, 0);
        ASSERT_TRUE(waitFor([&] { return IsWindowVisible(dialog) != FALSE; }, 30000));
        previewTab(1);
        previewTab(0);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(waitFor([&] { return !IsWindowVisible(dialog); }, 30000));
    };

    UsageCounts atTenth = {};
    for (int render = 1; render <= 60; render++) {
        SCOPED_TRACE(render);
        LRESULT before = askUsage(dialog, usageWallpaperRenders);
        PostMessageA(hidden, WM_COMMAND, 40034, 0);  // "Update Wallpaper"
        ASSERT_TRUE(waitFor([&] { return askUsage(dialog, usageWallpaperRenders) > before; }, 120000));
        if (render <= 20) {
            showAndCancel();
            openAndCancelDayView();
        }
        if (render <= 10)
            previewScreenSaver();
        if (render == 10)
            atTenth = askUsageCounts(dialog);
    }
    UsageCounts atEnd = askUsageCounts(dialog);
    std::printf(
        "from the 10th render to the 60th: handles %ld -> %ld, GDI objects %ld -> %ld, USER objects %ld -> %ld, "
        "private bytes %ld -> %ld\n",
        static_cast<long>(atTenth.handles), static_cast<long>(atEnd.handles), static_cast<long>(atTenth.gdiObjects),
        static_cast<long>(atEnd.gdiObjects), static_cast<long>(atTenth.userObjects),
        static_cast<long>(atEnd.userObjects), static_cast<long>(atTenth.privateBytes),
        static_cast<long>(atEnd.privateBytes));
    EXPECT_LT(atEnd.handles - atTenth.handles, 20);
    EXPECT_LT(atEnd.gdiObjects - atTenth.gdiObjects, 20);
    EXPECT_LT(atEnd.userObjects - atTenth.userObjects, 20);
    EXPECT_LT(atEnd.privateBytes - atTenth.privateBytes, 4 << 20);

    Program quit;
    ASSERT_TRUE(startProgram(quit, "-QUIT"));
    EXPECT_TRUE(quit.ended(30000));
    EXPECT_TRUE(program.ended(30000));
}

// Started by Windows at logon, with "Start with Windows" set and a delay,
// the program waits that long before it unpacks the maps.
TEST(Program, StartedWithWindowsItWaitsItsDelayFirst)
{
    makeInstallation();
    setUsersDesktop();
    Preferences preferences = preferenceDefaults();
    preferences.startWithWindows = 1;
    preferences.startDelaySeconds = 3;
    ASSERT_TRUE(writeWholeFile(dataFile("Preferences.dcf").c_str(),
                               std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&preferences),
                                                    reinterpret_cast<uint8_t*>(&preferences) + sizeof preferences)));
    DWORD start = GetTickCount();
    Program program;
    ASSERT_TRUE(startProgram(program, "-STARTWITHWIN"));
    const std::string map = programPath() + "/Photographic (10 km).map";
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(map); }, 120000));
    EXPECT_GE(GetTickCount() - start, 3000u);
    ASSERT_TRUE(waitFor([] { return FindWindowA("NVCWindow", "Lumaterra") != nullptr; }, 120000));
    EXPECT_FALSE(IsWindowVisible(mainDialogWindow()));  // a start at logon shows no dialog
    Program quit;
    ASSERT_TRUE(startProgram(quit, "-QUIT"));
    EXPECT_TRUE(program.ended(30000));
}

// Missing cloud data ends the start-up with string 30, before the desktop
// is touched or anything is saved.
TEST(Program, CloudFilesThatCannotBeMadeEndStartUpWithTheirCode)
{
    makeInstallation();
    setUsersDesktop();
    std::filesystem::remove(programPath() + "/Clouds1.int");
    std::filesystem::remove(programPath() + "/Clouds2.int");
    Program program;
    ASSERT_TRUE(startProgram(program, "-MINIMIZE"));
    std::string text = closeMessageBox(120000);
    EXPECT_EQ(text.rfind("Could not create the cloud files!\nError code: ", 0), 0u) << text;
    EXPECT_NE(text.find("\nPlease reinstall the program!"), std::string::npos) << text;
    EXPECT_TRUE(program.ended(30000));
    EXPECT_FALSE(std::filesystem::exists(dataFile("Preferences.dcf")));
    EXPECT_EQ(registryWallpaper(), userWallpaper);
}

// A start-up picture that cannot be written ends start-up through the
// shutdown, which saves the settings, and then string 10 tells its code.
TEST(Program, AStartUpPictureThatCannotBeWrittenIsToldAfterTheShutdown)
{
    makeInstallation();
    setUsersDesktop();
    std::filesystem::create_directories(dataFile("Lumaterra.bmp"));  // no file can take its place
    Program program;
    ASSERT_TRUE(startProgram(program, "-MINIMIZE"));
    std::string text = closeMessageBox(120000);
    EXPECT_EQ(text.rfind("The main window could not be opened.\nError code: ", 0), 0u) << text;
    EXPECT_NE(text.find("\nClick OK to quit."), std::string::npos) << text;
    EXPECT_TRUE(program.ended(30000));
    EXPECT_EQ(readBytes(dataFile("Preferences.dcf")).size(), 568u);
    EXPECT_EQ(registryWallpaper(), userWallpaper);
}
