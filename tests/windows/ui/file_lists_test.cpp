// Tests of the map list and the preset / camera-path lists filled from a
// folder of small files.
#include "tests/folders_fixture.h"
#include "tests/windows/ui/ui_test_support.h"

#include <cstring>

#include "tests/file_bytes.h"
#include "windows/ui/file_lists.h"

namespace {

// List boxes and combo boxes both take the item index in wParam and the buffer in lParam, so one
// reader serves both once the caller picks the messages. Neither message takes a buffer size, so
// names must stay below 260 characters.
std::vector<std::string> entries(HWND control, UINT countMessage, UINT textMessage)
{
    std::vector<std::string> names;
    int count = static_cast<int>(SendMessageA(control, countMessage, 0, 0));
    for (int i = 0; i < count; ++i) {
        char name[260] = {};
        SendMessageA(control, textMessage, i, reinterpret_cast<LPARAM>(name));
        names.emplace_back(name);
    }
    return names;
}

// A raw map of the kind: width x height pixels and the trailer; cut short
// by `missing` bytes.
std::vector<uint8_t> rawMap(int32_t kind, int32_t width, int32_t height, size_t missing = 0)
{
    // Kind 1 has three bytes per pixel and other kinds one: a 4 x 2 map of kind 1 is 24 bytes of
    // pixels and 12 of trailer, 36 in all.
    size_t pixelBytes = static_cast<size_t>(width) * height * (kind == 1 ? 3 : 1);
    std::vector<uint8_t> bytes(pixelBytes, 0x40);
    int32_t trailer[3] = {kind, width, height};
    bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(trailer), reinterpret_cast<uint8_t*>(trailer) + 12);
    // The cut is taken from the front so that the trailer survives at the end and still claims the
    // full size.
    bytes.erase(bytes.begin(), bytes.begin() + missing);
    return bytes;
}

// The version goes at offset 0 and the revision at offset 4, the rest stays zero. A size below 8
// gets no revision: with 6 bytes the file is the version and two zero bytes.
std::vector<uint8_t> presetBytes(int32_t version, int32_t revision, size_t size = sizeof(ViewSettings))
{
    std::vector<uint8_t> bytes(size, 0);
    std::memcpy(bytes.data(), &version, std::min<size_t>(4, size));
    if (size >= 8)
        std::memcpy(bytes.data() + 4, &revision, 4);
    return bytes;
}

class FileListTest : public FoldersTest {
protected:
    void SetUp() override
    {
        FoldersTest::SetUp();
        // The dialog state is shared by the tests, so it is reset before the dialog opens.
        dialogState = TestDialogState{};
        dialog = openTestDialog();
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override
    {
        closeTestDialog(dialog);
        FoldersTest::TearDown();
    }
    void writeProgramFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        writeBytes(programFile(name), bytes.data(), bytes.size());
    }
    void writeDataFileBytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        writeBytes(dataFile(name), bytes.data(), bytes.size());
    }
    HWND dialog = nullptr;
};

// Each rejected file fails for one reason: Urban is complete but of kind 2, Broken has 31 bytes
// where its trailer implies 36, and Notes has the wrong extension. Earth is written first but
// expected second, which checks the sorting.
TEST_F(FileListTest, MapListHoldsTheSurfaceMapsWhoseTrailerFitsTheirFile)
{
    writeProgramFile("Earth.map", rawMap(1, 4, 2));
    writeProgramFile("Blue Marble.map", rawMap(1, 6, 3));
    writeProgramFile("Urban.map", rawMap(2, 4, 2));
    writeProgramFile("Broken.map", rawMap(1, 4, 2, 5));
    writeProgramFile("Notes.txt", rawMap(1, 4, 2));
    fillMapList(dialog);
    EXPECT_EQ(entries(GetDlgItem(dialog, IDC_MAP_LIST), CB_GETCOUNT, CB_GETLBTEXT),
              (std::vector<std::string>{"Blue Marble", "Earth"}));
}

// Version 3 revision 4 and version 2 revision 1 are readable, while version 3 revision 5 is
// already too new. Tiny has an accepted version but ends before its revision.
TEST_F(FileListTest, PresetListTakesOnlyPresetsOfAVersionItCanRead)
{
    writeDataFileBytes("Mine.lmp", presetBytes(3, 4));
    writeDataFileBytes("Older.lmp", presetBytes(2, 1));
    writeDataFileBytes("Newer.lmp", presetBytes(3, 5));
    writeDataFileBytes("Tiny.lmp", presetBytes(3, 4, 6));
    writeDataFileBytes("Trip.lmc", std::vector<uint8_t>(640, 0));
    HWND list = GetDlgItem(dialog, IDC_PRESET_LIST);
    fillFileList(list, "lmp");
    EXPECT_EQ(entries(list, LB_GETCOUNT, LB_GETTEXT), (std::vector<std::string>{"Mine", "Older"}));
}

// Unlike presets, camera paths are not checked for content: ten zero bytes are enough to be
// listed.
TEST_F(FileListTest, CameraPathListTakesEveryFileOfItsExtension)
{
    writeDataFileBytes("Trip.lmc", std::vector<uint8_t>(640, 0));
    writeDataFileBytes("Short.lmc", std::vector<uint8_t>(10, 0));
    writeDataFileBytes("Mine.lmp", presetBytes(3, 4));
    HWND list = GetDlgItem(dialog, IDC_PRESET_LIST);
    fillFileList(list, "lmc");
    EXPECT_EQ(entries(list, LB_GETCOUNT, LB_GETTEXT), (std::vector<std::string>{"Short", "Trip"}));
}

TEST_F(FileListTest, EmptyFoldersAndNoListBoxLeaveNothingBehind)
{
    HWND list = GetDlgItem(dialog, IDC_PRESET_LIST);
    fillFileList(list, "lmp");
    fillMapList(dialog);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_MAP_LIST, CB_GETCOUNT, 0, 0), 0);
    // Written only after the counts were checked, so that the call without a list box has a
    // matching file to come across.
    writeDataFileBytes("Mine.lmp", presetBytes(3, 4));
    fillFileList(nullptr, "lmp");  // enumerates, adds nowhere
}

}  // namespace
