// Tests of MappedFile: opening results, sequential reads and writes at the
// end of the mapping, creating and growing files, and shared read mappings.
#include "mapdata/mapped_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/test_folder.h"

namespace {

// Creates the file or replaces its content. Binary mode keeps the bytes as given on every
// platform.
void writeBytes(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Returns the whole file. The marker text tells a missing file from an empty one, which gives an
// empty string.
std::string readBytes(const std::string& path)
{
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return "<missing>";
    // An int, so that a byte of 0xFF stays distinct from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        bytes += static_cast<char>(c);
    std::fclose(f);
    return bytes;
}

// Checks every field, since a failed open must leave the same state as a close.
void expectClosed(const MappedFile& file)
{
    EXPECT_EQ(file.data, nullptr);
    EXPECT_EQ(file.size, 0u);
    EXPECT_EQ(file.position, 0u);
    EXPECT_EQ(file.file, nullptr);
    EXPECT_EQ(file.mapping, nullptr);
}

TEST(MappedFile, OpenFailuresLeaveTheObjectClosed)
{
    TestFolder folder;
    std::string empty = folder.path("empty.bin"), missing = folder.path("missing.bin");
    writeBytes(empty, "");
    writeBytes(folder.path("short.bin"), "abc");
    // Expected codes: 1 when the file cannot be opened, 2 when there is nothing to map, 3 when the
    // requested size exceeds a file opened for reading.
    struct Case {
        std::string path;
        int mode;
        uint64_t size;
        int32_t expected;
    } cases[] = {
        {empty, mapForReading, 0, 2},
        {missing, mapForReading, 0, 1},
        {missing, mapForReading, 16, 1},
        {folder.root(), mapForReading, 0, 1},             // a folder is no file
        {folder.path("short.bin"), mapForReading, 4, 3},  // reading past the file's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " size " + std::to_string(c.size));
        MappedFile file;
        EXPECT_EQ(openMapped(file, c.path.c_str(), c.mode, c.size), c.expected);
        expectClosed(file);
    }
    EXPECT_EQ(readBytes(missing), "<missing>");  // reading never creates
}

TEST(MappedFile, ReadsUpToTheEndAndRefusesOneByteMore)
{
    TestFolder folder;
    std::string path = folder.path("five.bin");
    writeBytes(path, "12345");
    MappedFile file;
    ASSERT_EQ(openMapped(file, path.c_str(), mapForReading, 0), 0);
    EXPECT_EQ(file.size, 5u);
    char head[2] = {}, rest[4] = {'x', 'x', 'x', 'x'};
    ASSERT_EQ(readMapped(file, head, 2), 0);
    EXPECT_EQ(file.position, 2u);
    // Three bytes are left. A refused read is all or nothing: it copies no part of them and leaves
    // the position alone, as the next two checks show.
    EXPECT_EQ(readMapped(file, rest, 4), 1);  // one byte more than is left
    EXPECT_EQ(std::string(rest, 4), "xxxx");
    EXPECT_EQ(file.position, 2u);
    // Position 2 plus this count wraps around to 1, which would look as if it were within the 5
    // bytes.
    EXPECT_EQ(readMapped(file, rest, UINT64_MAX), 1);  // a count that would wrap around
    EXPECT_EQ(readMapped(file, rest, 3), 0);           // exactly what is left
    EXPECT_EQ(std::string(rest, 3), "345");
    EXPECT_EQ(file.position, file.size);
    // At the very end a read of zero bytes still succeeds, while a single byte is refused.
    EXPECT_EQ(readMapped(file, rest, 0), 0);
    EXPECT_EQ(readMapped(file, rest, 1), 1);
    EXPECT_EQ(closeMapped(file), 0);
    expectClosed(file);
    EXPECT_EQ(closeMapped(file), 0);  // closing twice does nothing
}

TEST(MappedFile, WritingCreatesAFileOfTheGivenSize)
{
    TestFolder folder;
    std::string path = folder.path("new.bin");
    {
        MappedFile file;
        ASSERT_EQ(openMapped(file, path.c_str(), mapForWriting, 6), 0);
        EXPECT_EQ(writeMapped(file, "abcd", 4), 0);
        // Position 4 plus 3 is 7, past the size of 6, so nothing is written and the position
        // stays.
        EXPECT_EQ(writeMapped(file, "efg", 3), 1);  // would pass the end
        EXPECT_EQ(file.position, 4u);
        file.data[5] = 'z';  // the view itself is writable too
    }  // destruction closes and writes through
    // Byte 4 was never written and reads as zero. The explicit length of 6 is needed because the
    // text contains a zero byte.
    EXPECT_EQ(readBytes(path), std::string("abcd\0z", 6));
}

TEST(MappedFile, WritingGrowsAShorterFileAndKeepsItsContent)
{
    TestFolder folder;
    std::string path = folder.path("grow.bin");
    writeBytes(path, "abc");
    MappedFile file;
    ASSERT_EQ(openMapped(file, path.c_str(), mapForWriting, 8), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(file.data), 3), "abc");
    // The position may be set directly, and the next write starts there. Byte 7 is the last of the
    // 8, so exactly one byte fits.
    file.position = 7;
    EXPECT_EQ(writeMapped(file, "!", 1), 0);
    closeMapped(file);
    // The old three bytes stay, and the gap up to the written one is filled with zeros.
    EXPECT_EQ(readBytes(path), std::string("abc\0\0\0\0!", 8));

    // Size 0 takes the file's own size.
    ASSERT_EQ(openMapped(file, path.c_str(), mapForWriting, 0), 0);
    EXPECT_EQ(file.size, 8u);
    closeMapped(file);
    // A new file of size 0 cannot be mapped.
    EXPECT_EQ(openMapped(file, folder.path("zero.bin").c_str(), mapForWriting, 0), 2);
    expectClosed(file);
}

TEST(MappedFile, OneFileMappedByTwoOpenersAtOnce)
{
    // Declared before the mappings, so it is destroyed after them and the files are closed by
    // then.
    TestFolder folder;
    std::string path = folder.path("shared.bin");
    writeBytes(path, "shared");
    MappedFile first, second, writer;
    ASSERT_EQ(openMapped(first, path.c_str(), mapForReading, 0), 0);
    ASSERT_EQ(openMapped(second, path.c_str(), mapForReading, 0), 0);
    // Each opener gets its own view at its own address.
    EXPECT_NE(first.data, second.data);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(second.data), 6), "shared");
    // A writer may open the file while it is being read.
    ASSERT_EQ(openMapped(writer, path.c_str(), mapForWriting, 0), 0);
    closeMapped(first);
    // Closing the first mapping must leave the second one readable, even with a writer open on the
    // same file.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(second.data), 6), "shared");
}

TEST(MappedFile, OpeningAgainReleasesThePreviousMapping)
{
    TestFolder folder;
    writeBytes(folder.path("a.bin"), "aa");
    writeBytes(folder.path("b.bin"), "bbb");
    MappedFile file;
    ASSERT_EQ(openMapped(file, folder.path("a.bin").c_str(), mapForReading, 0), 0);
    // The object is still open on a.bin here. The size of 3 below shows that it now describes
    // b.bin.
    ASSERT_EQ(openMapped(file, folder.path("b.bin").c_str(), mapForReading, 0), 0);
    EXPECT_EQ(file.size, 3u);
    // A failed open also gives up the mapping held before, so the caller ends with a closed object
    // and not with b.bin.
    EXPECT_EQ(openMapped(file, folder.path("none.bin").c_str(), mapForReading, 0), 1);
    expectClosed(file);
}

TEST(MappedFile, BackslashSeparatesFoldersOnEveryPlatform)
{
    TestFolder folder;
    writeBytes(folder.path("d.bin"), "d");
    // Only the last separator is a backslash; the rest of the path is as the folder gives it.
    std::string windowsStyle = folder.root() + "\\d.bin";
    MappedFile file;
    EXPECT_EQ(openMapped(file, windowsStyle.c_str(), mapForReading, 0), 0);
    EXPECT_EQ(file.size, 1u);
}

}  // namespace
