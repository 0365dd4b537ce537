// Tests of the settings files: the small-file layer of the data folder,
// start-up loading and saving of the settings records, and files that are
// replaced whole when a save is cut short.
#include "base/data_files.h"
#include "settings/settings_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "platform/secret_store.h"
#include "tests/data_folder_fixture.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

using SettingsFilesTest = DataFolderTest;

// The map name serves as a mark: it tells whether a copy came from the file or from the built-in
// record.
ViewSettings recordWithVersion(int32_t version, int32_t revision, const char* mapName)
{
    ViewSettings record = wallpaperDefaults();
    record.formatVersion = version;
    record.formatRevision = revision;
    std::strcpy(record.mapName, mapName);
    return record;
}

TEST_F(SettingsFilesTest, DataFilesReadWholeOrPartly)
{
    const char text[] = "0123456789";
    // Writes the ten digits without the terminating zero and returns the number of bytes written.
    EXPECT_EQ(writeDataFile(text, "Sample.dcf", 10), 10u);
    EXPECT_EQ(readDataFile(nullptr, "Sample.dcf", 0), 10u);  // no buffer: the size
    // Filled with zeros, so the four bytes read next end as a proper string without the reader
    // adding a terminator.
    char buffer[16] = {};
    EXPECT_EQ(readDataFile(buffer, "Sample.dcf", 4), 4u);
    EXPECT_STREQ(buffer, "0123");
    // The result is the number of bytes really read, 10, and not the 16 that the buffer could
    // take.
    EXPECT_EQ(readDataFile(buffer, "Sample.dcf", sizeof buffer), 10u);
    EXPECT_EQ(readDataFile(buffer, "Missing.dcf", sizeof buffer), 0u);
    EXPECT_EQ(readDataFile(nullptr, "Missing.dcf", 0), 0u);

    // A shorter write replaces the file, no old tail stays behind.
    EXPECT_EQ(writeSettingsFile("ab", "Sample", 2), 2u);
    EXPECT_EQ(readBytes(file("Sample.dcf")), (std::vector<uint8_t>{'a', 'b'}));
    EXPECT_FALSE(fileExists(file("Sample.dcf.tmp").c_str()));
}

TEST_F(SettingsFilesTest, SaveAndLoadRoundTrip)
{
    viewCopies[wallpaperCopy].zoom = 2.5;
    std::strcpy(viewCopies[wallpaperCopy].mapName, "Wallpaper map");
    viewCopies[screenSaverCopy].starsDensity = 77;
    preferences.startDelaySeconds = 42;
    preferences.proxyPort = 3128;
    std::strcpy(preferences.proxyHost, "proxy.example");
    std::strcpy(dynamicState.clouds2LastModified, "Tue, 15 Dec 2026 06:00:00 GMT");
    dynamicState.clouds1LastDownload = 1797000000;
    // Copies are taken before the save, so the comparison at the end also covers any change that
    // saving would make to the live records.
    const ViewSettings wallpaper = viewCopies[wallpaperCopy], screenSaver = viewCopies[screenSaverCopy];
    const Preferences savedPreferences = preferences;
    const DynamicState savedState = dynamicState;
    saveSettings();

    // Each file is the plain image of its record. Adding or removing a field changes these sizes,
    // and files already stored would be read as too short or shifted.
    EXPECT_EQ(readBytes(file("Options0.dcf")).size(), 1832u);
    EXPECT_EQ(readBytes(file("Options1.dcf")).size(), 1832u);
    EXPECT_EQ(readBytes(file("Preferences.dcf")).size(), 568u);
    EXPECT_EQ(readBytes(file("DynPrefs.dcf")).size(), 2632u);

    // Puts all live records back to the defaults, so that the changed values can only return from
    // the files.
    resetViewCopies();
    preferences = preferenceDefaults();
    dynamicState = dynamicStateDefaults();
    loadSettings();
    EXPECT_EQ(std::memcmp(&viewCopies[wallpaperCopy], &wallpaper, sizeof wallpaper), 0);
    EXPECT_EQ(std::memcmp(&viewCopies[screenSaverCopy], &screenSaver, sizeof screenSaver), 0);
    EXPECT_EQ(std::memcmp(&preferences, &savedPreferences, sizeof preferences), 0);
    EXPECT_EQ(std::memcmp(&dynamicState, &savedState, sizeof dynamicState), 0);
}

TEST_F(SettingsFilesTest, ViewCopiesNeedVersionThreeAndACompatibleRevision)
{
    struct Case {
        int32_t version, revision;
        bool replaces;
    };
    // Stricter than for presets: the version must be exactly 3, so the pair -3/-4, which
    // loadPreset accepts, is refused here. The revision may be lower than 4 but not higher.
    const Case cases[] = {{3, 4, true}, {3, 0, true}, {2, 4, false}, {3, 5, false}, {-3, -4, false}, {0, 0, false}};
    for (const Case& c : cases) {
        ViewSettings stored = recordWithVersion(c.version, c.revision, "From the file");
        writeBytes(file("Options0.dcf"), &stored, sizeof stored);
        loadSettings();
        // A refused file must give the built-in name, even right after a case that loaded "From
        // the file". Loading therefore has to start from the defaults and not from what the copy
        // held before.
        EXPECT_EQ(std::string(viewCopies[wallpaperCopy].mapName),
                  c.replaces ? "From the file" : wallpaperDefaults().mapName)
            << "version " << c.version << " revision " << c.revision;
    }
}

TEST_F(SettingsFilesTest, ShortViewFileReplacesTheWholeCopy)
{
    ViewSettings stored = recordWithVersion(3, 4, "Short");
    writeBytes(file("Options1.dcf"), &stored, 100);
    loadSettings();
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&viewCopies[screenSaverCopy]);
    EXPECT_STREQ(viewCopies[screenSaverCopy].mapName, "Short");
    // Past the end of the file the copy is zero and does not keep the built-in values. The short
    // preferences files tested below behave the other way.
    for (size_t i = 100; i < sizeof(ViewSettings); ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    // The other copy has no file of its own here and must stay at its built-in values.
    EXPECT_EQ(std::memcmp(&viewCopies[wallpaperCopy], &wallpaperDefaults(), sizeof(ViewSettings)), 0);
}

TEST_F(SettingsFilesTest, ShortFilesOverlayOnlyTheirLeadingBytes)
{
    // 8 bytes of Preferences: startWithWindows, the reserved bytes, startDelaySeconds.
    uint8_t eight[8] = {1, 0, 0, 0, 99, 0, 0, 0};
    writeBytes(file("Preferences.dcf"), eight, sizeof eight);
    // 1040 bytes of DynPrefs: clouds1Url alone.
    std::vector<char> url(1040, 0);
    std::strcpy(url.data(), "http://mirror.example/Download/clouds1.dat");
    writeBytes(file("DynPrefs.dcf"), url.data(), url.size());
    loadSettings();

    // Only the two fields covered by the eight bytes differ from the defaults. The rest keeps its
    // built-in values, where a short view file would leave zeros.
    Preferences expected = preferenceDefaults();
    expected.startWithWindows = 1;
    expected.startDelaySeconds = 99;
    EXPECT_EQ(std::memcmp(&preferences, &expected, sizeof expected), 0);
    EXPECT_STREQ(dynamicState.clouds1Url, "http://mirror.example/Download/clouds1.dat");
    // This address lies behind the 1040 bytes in the file, so it must remain the built-in one.
    EXPECT_STREQ(dynamicState.clouds2Url, builtInClouds2Url());
    DynamicState tail = dynamicStateDefaults();
    std::memcpy(tail.clouds1Url, url.data(), url.size());
    EXPECT_EQ(std::memcmp(&dynamicState, &tail, sizeof tail), 0);
}

TEST_F(SettingsFilesTest, DeletedFilesGiveTheBuiltInSettings)
{
    // Values unlike the defaults are both saved and still live when loading runs, so the defaults
    // expected below cannot be leftovers.
    preferences.proxyPort = 1;
    preferences.cloudType = 0;
    viewCopies[wallpaperCopy].zoom = 9;
    saveSettings();
    for (const char* name : {"Options0.dcf", "Options1.dcf", "Preferences.dcf", "DynPrefs.dcf"})
        ASSERT_TRUE(deleteFile(file(name).c_str()));
    loadSettings();
    EXPECT_EQ(preferences.proxyPort, 8080);
    EXPECT_EQ(preferences.cloudType, 1);
    EXPECT_EQ(std::memcmp(&preferences, &preferenceDefaults(), sizeof preferences), 0);
    EXPECT_EQ(std::memcmp(&dynamicState, &dynamicStateDefaults(), sizeof dynamicState), 0);
    EXPECT_EQ(std::memcmp(&viewCopies[wallpaperCopy], &wallpaperDefaults(), sizeof(ViewSettings)), 0);
    EXPECT_EQ(std::memcmp(&viewCopies[screenSaverCopy], &screenSaverDefaults(), sizeof(ViewSettings)), 0);
}

TEST_F(SettingsFilesTest, PasswordsNeverReachThePreferencesFile)
{
    std::strcpy(preferences.cloudPassword, "cloud-secret");
    std::strcpy(preferences.proxyPassword, "proxy-secret");
    std::strcpy(preferences.proxyUserName, "me");
    saveSettings();
    auto bytes = readBytes(file("Preferences.dcf"));
    ASSERT_EQ(bytes.size(), 568u);
    // Each of the two password fields takes 64 bytes, 104 to 167 and 502 to 565. These are offsets
    // in the stored record and move if a field before them changes size.
    EXPECT_TRUE(bytesAreZero(bytes, 104, 167));
    EXPECT_TRUE(bytesAreZero(bytes, 502, 565));
    // The user name starts at 438, and its 64 bytes end right before the proxy password. It is no
    // secret and stays readable, which also shows that only the passwords are blanked.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 438), "me");
    // The live record keeps them for the run.
    EXPECT_STREQ(preferences.proxyPassword, "proxy-secret");

    // Clears the passwords in memory, so that any found after loading must have come from the
    // disk.
    preferences = preferenceDefaults();
    loadSettings();
    // Where the platform has a secret store, the passwords travel through SecurePrefs.dcf.
    // Elsewhere they are not stored at all and last only until the program ends.
    if (secretStoreAvailable()) {
        EXPECT_STREQ(preferences.cloudPassword, "cloud-secret");
        EXPECT_STREQ(preferences.proxyPassword, "proxy-secret");
    } else {
        EXPECT_FALSE(fileExists(file("SecurePrefs.dcf").c_str()));
        EXPECT_STREQ(preferences.cloudPassword, "");
        EXPECT_STREQ(preferences.proxyPassword, "");
    }
    EXPECT_STREQ(preferences.proxyUserName, "me");
}

TEST_F(SettingsFilesTest, ReadablePasswordOfAnOlderFileIsUsedAndThenHidden)
{
    Preferences older = preferenceDefaults();
    std::strcpy(older.proxyPassword, "old-readable");
    // Written directly, since saveSettings would blank the password and could not produce such a
    // file.
    writeBytes(file("Preferences.dcf"), &older, sizeof older);
    loadSettings();
    EXPECT_STREQ(preferences.proxyPassword, "old-readable");
    // The first save moves the password out of the readable file: its bytes become zero, and
    // SecurePrefs.dcf appears only where there is a secret store.
    saveSettings();
    EXPECT_TRUE(bytesAreZero(readBytes(file("Preferences.dcf")), 502, 565));
    EXPECT_EQ(fileExists(file("SecurePrefs.dcf").c_str()), secretStoreAvailable());
}

TEST_F(SettingsFilesTest, LoadingWritesTheBuiltInPresetsAndCameraPaths)
{
    loadSettings();
    for (const char* name : {"Default Map View.lmp", "Default Globe View.lmp", "Map Only.lmp"})
        EXPECT_EQ(readBytes(file(name)).size(), 1832u) << name;
    for (const char* name : {"Around the Equator.lmc", "From Pole to Pole.lmc", "Around the World in 80 Minutes.lmc"})
        EXPECT_EQ(readBytes(file(name)).size(), 640u) << name;
}

// The hooks below are plain functions without access to the test, so they report through these two
// variables. Each test step has to reset them before use.
int32_t mapSizeHooks;
bool startWithWindowsGiven;

int32_t fakeMapSize(ViewSettings& record)
{
    ++mapSizeHooks;
    // A size that cannot be mistaken for that of a real map, so finding it in a copy proves that
    // the hook filled it in.
    record.mapWidth = 8;
    record.mapHeight = 4;
    return 1;
}

int32_t fakeStartWithWindows(bool enable)
{
    startWithWindowsGiven = enable;
    return 58;  // a failure, which saving ignores
}

TEST_F(SettingsFilesTest, HooksOfOtherLayers)
{
    SettingsHooks hooks;
    hooks.readWorkingMapSize = fakeMapSize;
    hooks.setStartWithWindows = fakeStartWithWindows;
    mapSizeHooks = 0;
    loadSettings(hooks);
    // Called once for each of the two view copies.
    EXPECT_EQ(mapSizeHooks, 2);
    EXPECT_EQ(viewCopies[screenSaverCopy].mapWidth, 8);

    // A stored copy, read after the map sizes, keeps its own.
    ViewSettings stored = recordWithVersion(3, 4, "Stored");
    stored.mapWidth = 4320;
    writeBytes(file("Options0.dcf"), &stored, sizeof stored);
    loadSettings(hooks);
    EXPECT_EQ(viewCopies[wallpaperCopy].mapWidth, 4320);

    preferences.startWithWindows = 1;
    // Set to the opposite of what is expected, so that true can only come from the hook being
    // called with the preference.
    startWithWindowsGiven = false;
    saveSettings(hooks);
    EXPECT_TRUE(startWithWindowsGiven);
    EXPECT_EQ(readBytes(file("DynPrefs.dcf")).size(), 2632u);  // written before the hook
}

// A save that cannot complete leaves the previous file whole.
TEST_F(SettingsFilesTest, TemporaryFileThatCannotBeCreatedKeepsTheOldFile)
{
    ViewSettings old = recordWithVersion(3, 4, "Old");
    writeBytes(file("Options0.dcf"), &old, sizeof old);
    ASSERT_EQ(createFolderChain(file("Options0.dcf.tmp").c_str()), 0);  // a folder stands in the way
    // A change that must not reach the file. If it did, the comparison with the old bytes would
    // fail.
    viewCopies[wallpaperCopy].zoom = 7;
    saveSettings();
    auto bytes = readBytes(file("Options0.dcf"));
    ASSERT_EQ(bytes.size(), sizeof old);
    EXPECT_EQ(std::memcmp(bytes.data(), &old, sizeof old), 0);
    EXPECT_EQ(readBytes(file("Preferences.dcf")).size(), 568u);  // the others are saved
}

#ifdef _WIN32
TEST_F(SettingsFilesTest, FileThatCannotBeReplacedKeepsItsContent)
{
    ViewSettings old = recordWithVersion(3, 4, "Old");
    writeBytes(file("Options0.dcf"), &old, sizeof old);
    // Another program holds the file open without allowing it to be replaced.
    HANDLE held = CreateFileA(file("Options0.dcf").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileA reports failure with this value and not with a null handle.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    viewCopies[wallpaperCopy].zoom = 7;
    // The handle lacks FILE_SHARE_DELETE, so Windows refuses to put another file in its place. The
    // failure shows as 0 bytes written.
    EXPECT_EQ(writeSettingsFile(&viewCopies[wallpaperCopy], "Options0", sizeof(ViewSettings)), 0u);
    CloseHandle(held);
    auto bytes = readBytes(file("Options0.dcf"));
    ASSERT_EQ(bytes.size(), sizeof old);
    EXPECT_EQ(std::memcmp(bytes.data(), &old, sizeof old), 0);
    // The new contents had already gone to the temporary file, which must be cleaned up when the
    // replacement fails.
    EXPECT_FALSE(fileExists(file("Options0.dcf.tmp").c_str()));
}
#else
// The file-size limit makes writes fail part way, as a full disk does.
TEST_F(SettingsFilesTest, WriteCutShortKeepsTheOldFile)
{
    ViewSettings old = recordWithVersion(3, 4, "Old");
    writeBytes(file("Options0.dcf"), &old, sizeof old);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write goes past the limit. Ignored, it lets
    // the write fail with an error that the saving code can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    struct rlimit small = saved;
    // Lies between the 568 bytes of the preferences and the 1832 of a view record, so one save
    // contains both writes that fit and writes that break off.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    viewCopies[wallpaperCopy].zoom = 7;
    saveSettings();
    // The limit holds for the whole process, so it is lifted before anything else is written, and
    // before the old signal handler returns.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    auto bytes = readBytes(file("Options0.dcf"));
    ASSERT_EQ(bytes.size(), sizeof old);
    EXPECT_EQ(std::memcmp(bytes.data(), &old, sizeof old), 0);
    EXPECT_FALSE(fileExists(file("Options0.dcf.tmp").c_str()));
    EXPECT_EQ(readBytes(file("Preferences.dcf")).size(), 568u);  // small enough to be saved
}
#endif

}  // namespace
