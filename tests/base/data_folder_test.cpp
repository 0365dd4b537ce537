// Tests of the folders from the install record, data-folder paths and the
// creation of the data folder with its parents.
#include "base/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "platform/file_ops.h"
#include "platform/folders.h"
#include "platform/user.h"
#include "tests/data_folder_fixture.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Builds raw install records in memory, passes them to foldersFromInstallRecord, and compares the
// program and data folders that come out with strings assembled from the current user's name and
// application data folder. Later tests cover joining a folder and a file name, telling plain file
// names from paths, and creating a chain of folders before a write. The data folder is a global,
// so tests outside the fixture that change it copy it first and put it back at the end.
std::vector<uint8_t> installRecordBytes(uint16_t folderMode, uint16_t perUser, const char* program, const char* shared,
                                        size_t length = sizeof(InstallRecord))
{
    std::vector<uint8_t> bytes(length, 0xAB);  // unused bytes hold anything
    InstallRecord record;
    // Fields not set below hold 0xAB instead of zero, so a reader that depended on their contents
    // would show up here.
    std::memset(&record, 0xAB, sizeof record);
    record.folderMode = folderMode;
    record.perUserSubfolder = perUser;
    std::memset(record.programFolder, 0, sizeof record.programFolder);
    std::memset(record.sharedDataFolder, 0, sizeof record.sharedDataFolder);
    std::strcpy(record.programFolder, program);
    std::strcpy(record.sharedDataFolder, shared);
    // Copies the smaller of the two sizes. With length 600 the 56 bytes past the 544-byte record
    // stay 0xAB; with 543 the record loses its last byte.
    std::memcpy(bytes.data(), &record, length < sizeof record ? length : sizeof record);
    return bytes;
}

std::string userName()
{
    char name[maxPathLength];
    // EXPECT, not ASSERT: the ASSERT macros return without a value, which does not compile in a
    // function returning a string.
    EXPECT_TRUE(logonUserName(name, sizeof name));
    return name;
}

// Asked from the platform at run time, so the expected paths fit whichever account runs the tests.
std::string applicationData()
{
    char folder[maxPathLength];
    EXPECT_TRUE(applicationDataFolder(folder, sizeof folder));
    return folder;
}

TEST(InstallRecord, RecordLengthDecides)
{
    char program[maxPathLength], data[maxPathLength];
    auto exact = installRecordBytes(1, 0, "C:\\Program Files\\Lumaterra", "D:\\Shared");
    EXPECT_TRUE(foldersFromInstallRecord(exact.data(), exact.size(), program, data));

    // A longer value is used by its first 544 bytes.
    auto longer = installRecordBytes(1, 0, "C:\\Program Files\\Lumaterra", "D:\\Shared", 600);
    EXPECT_TRUE(foldersFromInstallRecord(longer.data(), longer.size(), program, data));
    EXPECT_STREQ(program, "C:\\Program Files\\Lumaterra");
    EXPECT_STREQ(data, "D:\\Shared");

    // The buffer still holds the whole record; the stated length, one byte short, is enough for a
    // refusal.
    EXPECT_FALSE(foldersFromInstallRecord(exact.data(), 543, program, data));
    EXPECT_FALSE(foldersFromInstallRecord(nullptr, 0, program, data));
}

// Mode 0 ignores the shared folder and uses the user's application data. Modes 1 and 2 use the
// shared folder, with the user name appended when perUser is 1.
TEST(InstallRecord, FolderModes)
{
    struct Case {
        uint16_t folderMode, perUser;
        const char* shared;
        std::string expected;
    };
    const Case cases[] = {
        {0, 0, "D:\\Shared", applicationData() + "\\Novalith\\Lumaterra"},
        {0, 1, "D:\\Shared", applicationData() + "\\Novalith\\Lumaterra"},  // no user folder in mode 0
        {1, 0, "D:\\Shared", "D:\\Shared"},
        {1, 1, "D:\\Shared", "D:\\Shared\\" + userName()},
        {2, 1, "D:\\Shared\\", "D:\\Shared\\" + userName()},  // no doubled backslash
        {1, 0, "D:\\", "D:\\"},                               // a drive root keeps its backslash
    };
    for (const Case& c : cases) {
        auto bytes = installRecordBytes(c.folderMode, c.perUser, "C:\\Lumaterra", c.shared);
        char program[maxPathLength], data[maxPathLength];
        // ASSERT, because the two buffers are uninitialised and may hold nothing to compare after
        // a refusal.
        ASSERT_TRUE(foldersFromInstallRecord(bytes.data(), bytes.size(), program, data));
        EXPECT_EQ(std::string(data), c.expected) << "mode " << c.folderMode << " per user " << c.perUser;
        EXPECT_STREQ(program, "C:\\Lumaterra");
    }
}

TEST(InstallRecord, UnterminatedFolderIsRefused)
{
    auto bytes = installRecordBytes(1, 0, "C:\\Lumaterra", "D:\\Shared");
    // Overwrites the whole field, terminator included. The rest of the record stays valid, so the
    // refusal comes from this field.
    std::memset(bytes.data() + offsetof(InstallRecord, programFolder), 'x', maxPathLength);
    char program[maxPathLength], data[maxPathLength];
    EXPECT_FALSE(foldersFromInstallRecord(bytes.data(), bytes.size(), program, data));
}

#ifndef _WIN32
// The user's application data on Linux follows the XDG base directory rule.
TEST(InstallRecord, ApplicationDataFollowsXdg)
{
    // Copied into a string because the pointer from getenv may not survive the setenv and unsetenv
    // calls below.
    std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    // Tells an unset variable from one set to an empty text; savedXdg is "" in both cases.
    bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    auto bytes = installRecordBytes(0, 0, "/usr/lib/lumaterra", "");
    char program[maxPathLength], data[maxPathLength];

    setenv("XDG_DATA_HOME", "/srv/data/", 1);
    ASSERT_TRUE(foldersFromInstallRecord(bytes.data(), bytes.size(), program, data));
    // The trailing slash of "/srv/data/" is dropped before the backslash part is joined on, so the
    // expected path mixes both separators.
    EXPECT_STREQ(data, "/srv/data\\Novalith\\Lumaterra");

    unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(foldersFromInstallRecord(bytes.data(), bytes.size(), program, data));
    // Without HOME there is no expected path to build, so only the success of the call is checked.
    if (!home.empty()) {
        EXPECT_EQ(std::string(data), home + "/.local/share\\Novalith\\Lumaterra");
    }

    if (hadXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}
#endif

#ifdef _WIN32
// The installer's registry value, end to end. A value already there is put
// back afterwards; a key the test made is removed again.
TEST(InstallRecord, RegistryValueGivesBothFolders)
{
    HKEY key;
    // Receives whether the call created the key or opened an existing one, which decides at the
    // end whether the key is deleted.
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Novalith", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key, &disposition) != ERROR_SUCCESS)
        GTEST_SKIP() << "the machine's registry cannot be written here";
    std::vector<uint8_t> previous(4096);
    // previousSize goes in as the buffer's capacity and comes back as the value's length, which
    // the restore below needs.
    DWORD previousSize = static_cast<DWORD>(previous.size()), previousType = 0;
    bool hadValue =
        RegQueryValueExA(key, "Lumaterra", nullptr, &previousType, previous.data(), &previousSize) == ERROR_SUCCESS;
    char savedProgram[maxPathLength], savedData[maxPathLength];
    // resolveDataFolder writes both globals, so both are saved before the first call.
    std::memcpy(savedProgram, programFolder, sizeof savedProgram);
    std::memcpy(savedData, dataFolder, sizeof savedData);

    auto store = [&](const std::vector<uint8_t>& bytes) {
        return RegSetValueExA(key, "Lumaterra", 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    };
    ASSERT_EQ(store(installRecordBytes(1, 1, "C:\\Program Files\\Lumaterra", "D:\\Shared", 600)), ERROR_SUCCESS);
    EXPECT_TRUE(resolveDataFolder());
    EXPECT_EQ(std::string(dataFolder), "D:\\Shared\\" + userName());
    EXPECT_STREQ(programFolder, "C:\\Program Files\\Lumaterra");

    ASSERT_EQ(store(installRecordBytes(0, 0, "C:\\Lumaterra", "")), ERROR_SUCCESS);
    EXPECT_TRUE(resolveDataFolder());
    EXPECT_EQ(std::string(dataFolder), applicationData() + "\\Novalith\\Lumaterra");

    // One byte short of a record: the value exists but is refused.
    ASSERT_EQ(store(installRecordBytes(1, 0, "C:\\Lumaterra", "D:\\Shared", 543)), ERROR_SUCCESS);
    EXPECT_FALSE(resolveDataFolder());
    // The key remains without its value, so the next call covers a missing value, not a short one.
    RegDeleteValueA(key, "Lumaterra");
    EXPECT_FALSE(resolveDataFolder());

    // Written back with its own type, which need not be REG_BINARY.
    if (hadValue)
        RegSetValueExA(key, "Lumaterra", 0, previousType, previous.data(), previousSize);
    RegCloseKey(key);
    if (disposition == REG_CREATED_NEW_KEY)
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Novalith");
    std::memcpy(programFolder, savedProgram, sizeof savedProgram);
    std::memcpy(dataFolder, savedData, sizeof savedData);
}
#endif

TEST(DataFolderPaths, FormedWithOneBackslash)
{
    char path[maxPathLength];
    ASSERT_TRUE(folderFilePath("D:\\Shared", "Options0.dcf", path));
    EXPECT_STREQ(path, "D:\\Shared\\Options0.dcf");
    ASSERT_TRUE(folderFilePath("D:\\", "Options0.dcf", path));
    EXPECT_STREQ(path, "D:\\Options0.dcf");

    // A path that would be cut at 260 characters would name another file.
    std::string longName(250, 'n');
    // 9 characters of folder, a backslash and 250 of name make 260, leaving no room for the
    // terminator.
    EXPECT_FALSE(folderFilePath("D:\\Shared", longName.c_str(), path));
    // A refusal empties the buffer, so the path from the previous call cannot be taken for the
    // result.
    EXPECT_STREQ(path, "");
}

TEST(DataFolderPaths, SetFolderDropsTrailingSeparatorAndRefusesLongPaths)
{
    char saved[maxPathLength];
    std::memcpy(saved, dataFolder, sizeof saved);
    ASSERT_TRUE(setDataFolder("D:\\Shared\\Me\\"));
    EXPECT_STREQ(dataFolder, "D:\\Shared\\Me");
    EXPECT_FALSE(setDataFolder(std::string(300, 'x').c_str()));
    // A refused folder leaves the earlier one in place.
    EXPECT_STREQ(dataFolder, "D:\\Shared\\Me");
    std::memcpy(dataFolder, saved, sizeof saved);
}

// Separators, a drive colon, an empty name and the names "." and ".." are refused; dots within or
// at the start of a longer name are allowed.
TEST(DataFolderPaths, PlainFileNames)
{
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"Default Map View", true},
        {"My view 2..3", true},
        {".hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"..\\Options0", false},
        {"../Options0", false},
        {"a\\b", false},
        {"a/b", false},
        {"C:evil", false},
        {"\\\\server\\share\\x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPlainFileName(c.name), c.plain) << '"' << c.name << '"';
    EXPECT_FALSE(isPlainFileName(nullptr));
}

using FolderChainTest = DataFolderTest;

TEST_F(FolderChainTest, CreatesEveryMissingLevel)
{
    std::string deep = folder.root() + "\\one\\two\\three";
    EXPECT_EQ(createFolderChain(deep.c_str()), 0);
    EXPECT_TRUE(folderExists((folder.root() + "\\one").c_str()));
    EXPECT_TRUE(folderExists((folder.root() + "\\one\\two").c_str()));
    EXPECT_TRUE(folderExists(deep.c_str()));
    EXPECT_EQ(createFolderChain(deep.c_str()), 0);  // already there
    // An empty path gives 2, the same code as the call without an argument gives for an empty data
    // folder.
    EXPECT_EQ(createFolderChain(""), 2);
}

TEST_F(FolderChainTest, EmptyDataFolderIsReported)
{
    // Makes the global an empty string, which createFolderChain without an argument then works on.
    dataFolder[0] = 0;
    EXPECT_EQ(createFolderChain(), 2);
}

TEST_F(FolderChainTest, FirstWriteCreatesTheDataFolderThreeLevelsDown)
{
    std::string deep = folder.root() + "\\Novalith\\Lumaterra\\Me";
    // Accepted although none of the three levels exists yet; the first write has to create them.
    ASSERT_TRUE(setDataFolder(deep.c_str()));
    const char data[] = "1";
    EXPECT_EQ(writeDataFile(data, "ScreenSaverActive.dcf", 1), 1u);
    EXPECT_TRUE(fileExists((deep + "\\ScreenSaverActive.dcf").c_str()));
    // With no buffer and size 0 the call still returns 1, the length of the file just written.
    EXPECT_EQ(readDataFile(nullptr, "ScreenSaverActive.dcf", 0), 1u);
}

TEST_F(FolderChainTest, UncreatableDataFolderWritesNothing)
{
    // A file stands where a folder of the chain should be.
    writeBytes(file("blocked"), "x", 1);
    // Setting the folder succeeds even though it can never be created; the failure appears at the
    // write, as a count of 0.
    ASSERT_TRUE(setDataFolder((folder.root() + "\\blocked\\inner").c_str()));
    EXPECT_EQ(writeDataFile("abc", "Test.dcf", 3), 0u);
}

}  // namespace
