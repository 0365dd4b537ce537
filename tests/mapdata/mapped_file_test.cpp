// Tests of MappedFile: opening results, sequential reads and writes at the
// end of the mapping, creating and growing files, and shared read mappings.
#include "mapdata/mapped_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/other_process.h"
#include "tests/test_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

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
    EXPECT_EQ(readMapped(file, rest, 4), 1);  // one byte more than is left
    EXPECT_EQ(std::string(rest, 4), "xxxx");
    EXPECT_EQ(file.position, 2u);
    EXPECT_EQ(readMapped(file, rest, UINT64_MAX), 1);  // a count that would wrap around
    EXPECT_EQ(readMapped(file, rest, 3), 0);           // exactly what is left
    EXPECT_EQ(std::string(rest, 3), "345");
    EXPECT_EQ(file.position, file.size);
    EXPECT_EQ(readMapped(file, rest, 0), 0);
    EXPECT_EQ(readMapped(file, rest, 1), 1);
    EXPECT_EQ(closeMapped(file), 0);
    expectClosed(file);
    EXPECT_EQ(closeMapped(file), 0);  // closing twice does nothing
}

#ifdef __linux__
// Whether the page holding `address` is mapped into this process now.
bool pageMapped(const void* address)
{
    FILE* pagemap = std::fopen("/proc/self/pagemap", "rb");
    if (!pagemap)
        return false;
    uint64_t entry = 0;
    long page = sysconf(_SC_PAGESIZE);
    bool read =
        std::fseek(pagemap, static_cast<long>(reinterpret_cast<uintptr_t>(address) / page * 8), SEEK_SET) == 0 &&
        std::fread(&entry, sizeof entry, 1, pagemap) == 1;
    std::fclose(pagemap);
    return read && (entry >> 63) != 0;
}
#endif

TEST(MappedFile, ReleasedPagesAreGivenBackAndReadTheSameBytesAgain)
{
    TestFolder folder;
    std::string path = folder.path("pages.bin"), bytes;
    for (int i = 0; i < 5 * 4096 + 100; i++)
        bytes += static_cast<char>('a' + i % 26);
    writeBytes(path, bytes);
    MappedFile file;
    ASSERT_EQ(openMapped(file, path.c_str(), mapForReading, 0), 0);
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(file.data), file.size), bytes);  // every page mapped
    releaseMappedPages(file, 4096 + 10, 2 * 4096);  // from inside the second page into the fourth
    releaseMappedPages(file, 5 * 4096, 1 << 20);    // past the end: cut at it
    releaseMappedPages(file, file.size + 1, 10);    // wholly past the end: nothing
#ifdef __linux__
    EXPECT_TRUE(pageMapped(file.data));
    EXPECT_FALSE(pageMapped(file.data + 4096));
    EXPECT_FALSE(pageMapped(file.data + 3 * 4096));
    EXPECT_TRUE(pageMapped(file.data + 4 * 4096));
    EXPECT_FALSE(pageMapped(file.data + 5 * 4096));
#endif
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data), file.size), bytes);
    EXPECT_FALSE(mappedFileChanged(file));
    closeMapped(file);
    releaseMappedPages(file, 0, 10);  // a closed file: nothing
}

TEST(MappedFile, WritingCreatesAFileOfTheGivenSize)
{
    TestFolder folder;
    std::string path = folder.path("new.bin");
    {
        MappedFile file;
        ASSERT_EQ(openMapped(file, path.c_str(), mapForWriting, 6), 0);
        EXPECT_EQ(writeMapped(file, "abcd", 4), 0);
        EXPECT_EQ(writeMapped(file, "efg", 3), 1);  // would pass the end
        EXPECT_EQ(file.position, 4u);
        file.data[5] = 'z';  // the view itself is writable too
    }                        // destruction closes and writes through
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

// A file another program rewrites while it is mapped: grown, or the same
// size written again with a later time. Either way the reader learns that its
// bytes may not be the file's own; an untouched file is not "changed".
TEST(MappedFile, FileWrittenWhileMappedCountsAsChanged)
{
    TestFolder folder;
    std::string path = folder.path("grown.bin");
    writeBytes(path, std::string(8192, 'g'));
    MappedFile file;
    ASSERT_EQ(openMapped(file, path.c_str(), mapForReading, 0), 0);
    EXPECT_FALSE(mappedFileChanged(file));
    FILE* appender = std::fopen(path.c_str(), "ab");
    ASSERT_NE(appender, nullptr);
    std::fputs("more", appender);
    std::fclose(appender);
    EXPECT_TRUE(mappedFileChanged(file));
    closeMapped(file);
    EXPECT_FALSE(mappedFileChanged(file));  // closed

    ASSERT_EQ(openMapped(file, path.c_str(), mapForReading, 0), 0);
    EXPECT_EQ(file.size, 8196u);
    EXPECT_FALSE(mappedFileChanged(file));
}

#ifndef _WIN32
// Another process shortens a mapped file: reads past the new end give zeros
// instead of ending the process, the file counts as changed, and the next
// opening sees the file as it is now.
TEST(MappedFile, FileShortenedByAnotherProcessReadsZerosAndCountsAsChanged)
{
    TestFolder folder;
    std::string path = folder.path("shrinking.bin");
    writeBytes(path, std::string(256 * 1024, 'x'));
    MappedFile file;
    ASSERT_EQ(openMapped(file, path.c_str(), mapForReading, 0), 0);
    EXPECT_EQ(file.data[0], 'x');
    ASSERT_TRUE(shortenInAnotherProcess(path, 4096));

    const volatile uint8_t* bytes = file.data;
    EXPECT_EQ(bytes[4095], 'x');
    EXPECT_EQ(bytes[file.size - 1], 0);
    std::string tail(100, '?');
    file.position = 100000;
    ASSERT_EQ(readMapped(file, tail.data(), tail.size()), 0);
    EXPECT_EQ(tail, std::string(100, '\0'));
    EXPECT_TRUE(mappedFileChanged(file));
    closeMapped(file);

    ASSERT_EQ(openMapped(file, path.c_str(), mapForReading, 0), 0);
    EXPECT_EQ(file.size, 4096u);
    EXPECT_FALSE(mappedFileChanged(file));
}

// A fault in memory that no MappedFile owns still ends the process as before.
TEST(MappedFileDeathTest, FaultOutsideTheMappedFilesStillEndsTheProcess)
{
    TestFolder folder;
    std::string path = folder.path("unguarded.bin");
    writeBytes(path, std::string(65536, 'y'));
    MappedFile guarded;  // puts the guard in place
    ASSERT_EQ(openMapped(guarded, path.c_str(), mapForReading, 0), 0);
    int descriptor = open(path.c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    void* unguarded = mmap(nullptr, 65536, PROT_READ, MAP_SHARED, descriptor, 0);
    ASSERT_NE(unguarded, MAP_FAILED);
    ASSERT_TRUE(shortenInAnotherProcess(path, 4096));
    const volatile uint8_t* bytes = static_cast<const uint8_t*>(unguarded);
    // The signal's own end, or the sanitizer's report of it.
    EXPECT_DEATH(std::exit(bytes[65535]), "");
    munmap(unguarded, 65536);
    close(descriptor);
}
#else
// Windows refuses to shorten a file while a view of it is mapped, so no read
// of a mapped file can find its page gone.
TEST(MappedFile, FileCannotBeShortenedWhileMapped)
{
    TestFolder folder;
    std::string path = folder.path("held.bin");
    writeBytes(path, std::string(65536, 'h'));
    MappedFile file;
    ASSERT_EQ(openMapped(file, path.c_str(), mapForReading, 0), 0);
    HANDLE other = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    LARGE_INTEGER shorter;
    shorter.QuadPart = 4096;
    EXPECT_TRUE(SetFilePointerEx(other, shorter, nullptr, FILE_BEGIN));
    EXPECT_FALSE(SetEndOfFile(other));
    CloseHandle(other);
    EXPECT_EQ(file.data[65535], 'h');
    EXPECT_FALSE(mappedFileChanged(file));
}
#endif

}  // namespace
