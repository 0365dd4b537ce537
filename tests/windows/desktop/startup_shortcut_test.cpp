// Tests of the Startup-folder shortcut under Wine, through the settings save
// that drives it: created once with the program and "-STARTWITHWIN", left as
// it is by later saves, deleted when switched off, and nothing to delete then.
// A shortcut the prefix had before is put back afterwards.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "settings/settings_files.h"
#include "tests/data_folder_fixture.h"
#include "windows/desktop/desktop_integration.h"

namespace {

// Asks the shell for the current user's Startup folder and appends the link's name. An empty
// result means the folder could not be located; SetUp stops on that before it reads or removes a
// file.
std::string startupShortcutPath()
{
    char folder[MAX_PATH] = {};
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_STARTUP, &list)) || !list)
        return {};
    SHGetPathFromIDListA(list, folder);
    // The shell allocates the item list and leaves it to the caller to free.
    CoTaskMemFree(list);
    return std::string(folder) + "\\Lumaterra.lnk";
}

struct ShortcutContent {
    std::string target;
    std::string arguments;
    std::string iconFile;
    // Stays -1 when the link cannot be read, so a failed read cannot pass for the icon index 0
    // that the test expects.
    int iconIndex = -1;
};

// Loads the link through COM: one shell object is used through two interfaces, IPersistFile to
// load the file and IShellLinkA to query it. If a step fails, the fields keep their defaults.
ShortcutContent readShortcut(const std::string& path)
{
    ShortcutContent content;
    CoInitialize(nullptr);
    IShellLinkA* link = nullptr;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        wchar_t widePath[MAX_PATH] = {};
        // IPersistFile takes wide paths only, even beside the ANSI link interface.
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath, MAX_PATH);
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
            SUCCEEDED(file->Load(widePath, STGM_READ))) {
            char text[MAX_PATH] = {};
            link->GetPath(text, MAX_PATH, nullptr, 0);
            content.target = text;
            link->GetArguments(text, MAX_PATH);
            content.arguments = text;
            link->GetIconLocation(text, MAX_PATH, &content.iconIndex);
            content.iconFile = text;
        }
        // Set even when only Load failed, so the release depends on the pointer and not on the
        // calls above. Both interfaces must be gone before CoUninitialize.
        if (file)
            file->Release();
        link->Release();
    }
    CoUninitialize();
    return content;
}

class StartupShortcut : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        shortcut_ = startupShortcutPath();
        ASSERT_FALSE(shortcut_.empty());
        // Kept in memory because the test needs to start without a shortcut; empty means there is
        // nothing to put back.
        previous_ = readBytes(shortcut_);
        std::remove(shortcut_.c_str());
        std::memcpy(savedProgram_, programFolder, sizeof savedProgram_);
    }
    void TearDown() override
    {
        // Removed first, so a prefix that had no shortcut ends without one.
        std::remove(shortcut_.c_str());
        if (!previous_.empty())
            writeBytes(shortcut_, previous_.data(), previous_.size());
        std::memcpy(programFolder, savedProgram_, sizeof savedProgram_);
        DataFolderTest::TearDown();
    }
    // Sets the preference, then runs a settings save with the real setStartWithWindows as its
    // hook.
    static void save(bool startWithWindows)
    {
        preferences.startWithWindows = startWithWindows;
        SettingsHooks hooks;
        hooks.setStartWithWindows = setStartWithWindows;
        saveSettings(hooks);
    }

    std::string shortcut_;

private:
    std::vector<uint8_t> previous_;
    char savedProgram_[maxPathLength];
};

TEST_F(StartupShortcut, CreatedOnceDeletedAndDeletingAgainIsNoError)
{
    std::string programFiles = folder.path("Program Files");
    CreateDirectoryA(programFiles.c_str(), nullptr);
    std::string target = programFiles + "\\Lumaterra.exe";
    writeBytes(target, "MZ", 2);
    ASSERT_TRUE(setProgramFolder(programFiles.c_str()));

    save(true);
    ShortcutContent first = readShortcut(shortcut_);
    EXPECT_STRCASEEQ(first.target.c_str(), target.c_str());
    EXPECT_EQ(first.arguments, "-STARTWITHWIN");
    EXPECT_STRCASEEQ(first.iconFile.c_str(), target.c_str());
    EXPECT_EQ(first.iconIndex, 0);

    // A second save finds the shortcut and leaves it, even when the program
    // folder it would name now is another one.
    std::vector<uint8_t> created = readBytes(shortcut_);
    // A rewritten link would now name C:\Elsewhere, so unchanged bytes show that the second save
    // left it alone.
    ASSERT_TRUE(setProgramFolder("C:\\Elsewhere"));
    save(true);
    EXPECT_EQ(readBytes(shortcut_), created);

    save(false);
    EXPECT_EQ(GetFileAttributesA(shortcut_.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(setStartWithWindows(false), 0);
    EXPECT_EQ(GetFileAttributesA(shortcut_.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(StartupShortcut, EnabledWithoutShortcutReturnsZero)
{
    ASSERT_TRUE(setProgramFolder("C:\\Program Files\\Lumaterra"));
    // SetUp removed the link, so this call creates it; the later one finds it present, and both
    // return 0.
    EXPECT_EQ(setStartWithWindows(true), 0);
    EXPECT_NE(GetFileAttributesA(shortcut_.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(setStartWithWindows(true), 0);
}

}  // namespace
