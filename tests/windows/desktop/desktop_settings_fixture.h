// A test fixture for the wallpaper and screen-saver installation: a fresh
// data folder, the desktop integration's process state set to known paths,
// and the Wine prefix's desktop settings (SYSTEM.INI screen saver, time-out,
// wallpaper and its registry values) saved first and put back afterwards.
// Win32 only; the tests that use it hold one ctest resource lock.
#pragma once
#include <windows.h>

#include <cstring>
#include <optional>
#include <string>

#include "tests/data_folder_fixture.h"
#include "windows/desktop/desktop_integration.h"

// The user's desktop key and the values the installation touches.
inline const char* const desktopKey = "Control Panel\\Desktop";

// A REG_SZ value of the desktop key as stored (its byte count includes the
// terminating zero); nothing when the value is missing.
struct StoredString {
    DWORD type = 0;
    DWORD byteCount = 0;
    std::string text;
};

inline std::optional<StoredString> readDesktopValue(const char* name)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, desktopKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    char data[1024] = {};
    StoredString value;
    value.byteCount = sizeof data - 1;
    LONG status = RegQueryValueExA(key, name, nullptr, &value.type, reinterpret_cast<BYTE*>(data), &value.byteCount);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    value.text = data;
    return value;
}

inline void writeDesktopValue(const char* name, const std::optional<StoredString>& value)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, desktopKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (value)
        RegSetValueExA(key, name, 0, value->type, reinterpret_cast<const BYTE*>(value->text.c_str()),
                       static_cast<DWORD>(value->text.size() + 1));
    else
        RegDeleteValueA(key, name);
    RegCloseKey(key);
}

// The screen saver as SYSTEM.INI names it; nothing when there is no entry.
inline std::optional<std::string> installedScreenSaver()
{
    char text[MAX_PATH] = {};
    GetPrivateProfileStringA("boot", "SCRNSAVE.EXE", "\x01", text, sizeof text, "SYSTEM.INI");
    if (std::strcmp(text, "\x01") == 0)
        return std::nullopt;
    return std::string(text);
}

// What another program would do: its screen saver and time-out in place.
inline void putScreenSaver(const std::optional<std::string>& path, UINT seconds)
{
    WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", path ? path->c_str() : nullptr, "SYSTEM.INI");
    SystemParametersInfoA(SPI_SETSCREENSAVETIMEOUT, seconds, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE);
}

inline UINT screenSaverTimeout()
{
    UINT seconds = 0;
    SystemParametersInfoA(SPI_GETSCREENSAVETIMEOUT, 0, &seconds, 0);
    return seconds;
}

inline bool screenSaverIsActive()
{
    BOOL active = FALSE;
    SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
    return active != FALSE;
}

// The wallpaper as WIN.INI names it.
inline std::string installedWallpaper()
{
    char text[MAX_PATH] = {};
    GetProfileStringA("Desktop", "Wallpaper", "", text, sizeof text);
    return text;
}

// What another program would do: its wallpaper in place.
inline void putWallpaper(const std::string& path)
{
    std::string copy = path;
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, copy.data(), SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE);
}

inline std::string dataFileText(const std::string& path)
{
    std::vector<uint8_t> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

class DesktopSettingsTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        for (int i = 0; i < valueCount; ++i)
            savedValues_[i] = readDesktopValue(valueNames[i]);
        savedScreenSaver_ = installedScreenSaver();
        savedTimeout_ = screenSaverTimeout();
        savedActive_ = screenSaverIsActive();
        savedState_ = {wallpaperInstalled, isWow64, desktopSystemMetric};
        std::memcpy(savedModule_, screenSaverModulePath, sizeof savedModule_);
        std::memcpy(savedWallpaper_, wallpaperImagePath, sizeof savedWallpaper_);

        std::snprintf(wallpaperImagePath, maxPathLength, "%s", file("Lumaterra.bmp").c_str());
        std::snprintf(screenSaverModulePath, maxPathLength, "C:\\WINDOWS\\LUMATE~1.SCR");
        wallpaperInstalled = 0;
        isWow64 = 0;
    }
    void TearDown() override
    {
        putScreenSaver(savedScreenSaver_, savedTimeout_);
        SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, savedActive_, nullptr, SPIF_UPDATEINIFILE);
        for (int i = 0; i < valueCount; ++i)
            if (i != 0)
                writeDesktopValue(valueNames[i], savedValues_[i]);
        putWallpaper(savedValues_[0] ? savedValues_[0]->text : "");
        wallpaperInstalled = savedState_.installed;
        isWow64 = savedState_.wow64;
        desktopSystemMetric = savedState_.metric;
        std::memcpy(screenSaverModulePath, savedModule_, sizeof savedModule_);
        std::memcpy(wallpaperImagePath, savedWallpaper_, sizeof savedWallpaper_);
        DataFolderTest::TearDown();
    }

    // A file of the data folder that exists (the long-name tests need one).
    std::string existingFile(const std::string& name)
    {
        writeBytes(file(name), "BM", 2);
        return file(name);
    }

    static constexpr int valueCount = 5;
    static constexpr const char* valueNames[valueCount] = {"Wallpaper", "WallpaperStyle", "TileWallpaper",
                                                           "WallpaperOriginX", "WallpaperOriginY"};

private:
    struct ProcessState {
        int32_t installed;
        int32_t wow64;
        int32_t (*metric)(int32_t);
    };
    std::optional<StoredString> savedValues_[valueCount];
    std::optional<std::string> savedScreenSaver_;
    UINT savedTimeout_ = 0;
    bool savedActive_ = false;
    ProcessState savedState_ = {};
    char savedModule_[maxPathLength];
    char savedWallpaper_[maxPathLength];
};
