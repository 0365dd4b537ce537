// Tests of the file enumerator: listing by "%s\\*.%s", counting, restarting
// and the full paths of the matches.
#include "base/file_enumerator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/data_folder.h"
#include "tests/data_folder_fixture.h"

namespace {

using FileEnumeratorTest = DataFolderTest;

TEST_F(FileEnumeratorTest, ListsTheMatchesOfOneExtension)
{
    for (const char* name : {"Default Map View.lmp", "b.lmp", "c.lmc", "lmp", "e.txt"})
        writeBytes(file(name), "x", 1);
    ASSERT_EQ(createFolderChain((folder.root() + "\\sub").c_str()), 0);
    writeBytes(folder.root() + "/sub/e.lmp", "x", 1);  // in a sub-folder: not listed

    FileEnumerator files;
    std::set<std::string> paths;
    bool found = beginFiles(files, "%s\\*.%s", dataFolder, "lmp");
    ASSERT_TRUE(found);
    EXPECT_EQ(files.count, 1);
    EXPECT_STREQ(files.directory, dataFolder);
    for (; found; found = nextFile(files))
        paths.insert(currentPath(files));
    EXPECT_EQ(files.count, 2);
    const std::string prefix = std::string(dataFolder) + "\\";
    EXPECT_EQ(paths, (std::set<std::string>{prefix + "Default Map View.lmp", prefix + "b.lmp"}));
    EXPECT_FALSE(nextFile(files));  // stays at the end

    endFiles(files);
    EXPECT_STREQ(currentPath(files), "");
    // Without an open search the next call begins again with the same pattern.
    EXPECT_TRUE(nextFile(files));
    EXPECT_EQ(files.count, 1);
}

TEST_F(FileEnumeratorTest, NothingToList)
{
    FileEnumerator files;
    EXPECT_FALSE(beginFiles(files, "%s\\*.%s", dataFolder, "lmd"));
    EXPECT_EQ(files.count, 0);
    EXPECT_STREQ(currentPath(files), "");
    EXPECT_FALSE(beginFiles(files, "%s\\*.%s", (folder.root() + "\\missing").c_str(), "lmd"));

    // A pattern too long for 260 characters matches nothing rather than a cut one.
    std::string longFolder = std::string(dataFolder) + "\\" + std::string(255, 'x');
    EXPECT_FALSE(beginFiles(files, "%s\\*.%s", longFolder.c_str(), "lmp"));
}

TEST_F(FileEnumeratorTest, NewSearchClosesTheOpenOne)
{
    writeBytes(file("a.lmp"), "x", 1);
    writeBytes(file("a.lmc"), "x", 1);
    FileEnumerator files;
    ASSERT_TRUE(beginFiles(files, "%s\\*.%s", dataFolder, "lmp"));
    ASSERT_TRUE(beginFiles(files, "%s\\*.%s", dataFolder, "lmc"));
    EXPECT_EQ(std::string(currentPath(files)), std::string(dataFolder) + "\\a.lmc");
    EXPECT_FALSE(nextFile(files));
}

}  // namespace
