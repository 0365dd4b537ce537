// Tests of the whole-file operations of the platform layer.
#include "platform/file_ops.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/test_folder.h"

namespace {

// Files are written and read back here with plain stdio, so the operations under test are not used
// to judge themselves. Each test works in a TestFolder of its own and checks both the returned
// result and what is left on disk.
void writeText(const std::string& path, const char* text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
}

std::string readText(const std::string& path)
{
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    // The marker keeps a missing file distinct from an empty one, which gives an empty string.
    if (!f)
        return "<missing>";
    // An int can hold EOF beside all 256 byte values; a char could not.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

TEST(FileOps, CopyAndMoveReplaceTheTargetWhole)
{
    TestFolder folder;
    std::string a = folder.path("a.txt"), b = folder.path("b.txt"), c = folder.path("c.txt");
    writeText(a, "new");
    // The old content is longer than the new, so a target that was overwritten but not cut would
    // show its old tail.
    writeText(b, "a much longer old content");
    EXPECT_TRUE(copyFileReplacing(a.c_str(), b.c_str()));
    EXPECT_EQ(readText(b), "new");
    EXPECT_TRUE(moveFileReplacing(b.c_str(), c.c_str()));
    EXPECT_FALSE(fileExists(b.c_str()));
    EXPECT_EQ(readText(c), "new");
    EXPECT_EQ(fileSize(c.c_str()), 3);
}

TEST(FileOps, MissingFilesAndFolders)
{
    TestFolder folder;
    std::string missing = folder.path("missing.txt");
    EXPECT_FALSE(fileExists(missing.c_str()));
    EXPECT_EQ(fileSize(missing.c_str()), -1);
    EXPECT_TRUE(deleteFile(missing.c_str()));  // gone afterwards
    EXPECT_FALSE(copyFileReplacing(missing.c_str(), folder.path("x").c_str()));
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(fileExists(folder.path("x").c_str()));
    EXPECT_TRUE(folderExists(folder.root().c_str()));
    // A folder does not count as a file, and its size is -1 just as for a missing path.
    EXPECT_FALSE(fileExists(folder.root().c_str()));
    EXPECT_EQ(fileSize(folder.root().c_str()), -1);
}

TEST(FileOps, BackslashSeparatesFoldersOnEveryPlatform)
{
    TestFolder folder;
    writeText(folder.path("d.txt"), "x");
    std::string windowsStyle = folder.root() + "\\d.txt";
    EXPECT_TRUE(fileExists(windowsStyle.c_str()));
}

}  // namespace
