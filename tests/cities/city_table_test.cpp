// Line and field access of the city file format over bytes in memory: line
// ends, comments, missing fields, overlong lines, and the unscrambling of the
// second file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cities/city_scramble.h"
#include "cities/city_table.h"

namespace {

// Table tests hand small texts to assembleCityTable, which joins up to two files and at once puts
// the first line into the caller's buffer. nextLine then replaces that line with the next one, and
// the field functions read whatever line the buffer holds at that moment. The return code steers
// the scan: 0 means a line was read, -1 that the data has ended, 2 that a line was too long. The
// scramble tests check the byte transformation on its own.
const uint8_t* bytes(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}

// Every line of a one-file table, first field or "<missing>", and the code that ended the scan.
std::vector<std::string> firstFields(const std::string& text, int32_t* endCode)
{
    std::vector<std::string> fields;
    CityTable table;
    char line[cityLineSize];
    // This call already delivers the first line, so the loop uses it before asking nextLine;
    // calling nextLine first would drop it.
    int32_t r = assembleCityTable(table, bytes(text), text.size(), nullptr, 0, false, line);
    for (; r == 0; r = nextLine(table, line)) {
        const char* f = fieldText(line, 0);
        fields.push_back(f ? f : "<missing>");
    }
    *endCode = r;
    return fields;
}

TEST(CityTable, ReadsLinesWithEitherLineEndAndSkipsBlankRuns)
{
    int32_t end = 0;
    auto fields = firstFields("1;a\n2;b\r\n\r\n\n3;c\n", &end);
    EXPECT_EQ(fields, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(end, -1);
}

// Only the line feed is cut off, so with "\r\n" line ends the carriage return stays in the text,
// and code using the last field has to accept it.
TEST(CityTable, CarriageReturnStaysInTheLastField)
{
    CityTable table;
    char line[cityLineSize];
    std::string text = "7;France;1;1;L00003;L00010\r\n";
    ASSERT_EQ(assembleCityTable(table, bytes(text), text.size(), nullptr, 0, false, line), 0);
    EXPECT_STREQ(fieldText(line, 5), "L00010\r");
    EXPECT_STREQ(fieldText(line, 1), "France");
    EXPECT_DOUBLE_EQ(fieldReal(line, 2), 1.0);
}

TEST(CityTable, CommentLinesHaveNoFields)
{
    CityTable table;
    char line[cityLineSize];
    std::string text = "# 12;Paris;7\n12;Paris;7\n";
    // A comment line is not skipped: it arrives with code 0 and its fields read as missing, so
    // callers must check the fields as well as the code.
    ASSERT_EQ(assembleCityTable(table, bytes(text), text.size(), nullptr, 0, false, line), 0);
    EXPECT_EQ(fieldInt(line, 0), -1);
    EXPECT_EQ(fieldText(line, 1), nullptr);
    ASSERT_EQ(nextLine(table, line), 0);
    EXPECT_EQ(fieldInt(line, 0), 12);
}

TEST(CityTable, MissingFieldsNeverReachTheNextLine)
{
    // The following lines hold values that a read past the line feed would pick up: splitting the
    // first text at semicolons alone would make field 4 the 4.8 of Lyon instead of -1.
    struct Case {
        const char* text;
        int field;
    } cases[] = {
        {"12;Paris\n13;Lyon;7;4.8;45.7\n", 2},  // the line ends before the field
        {"12;Paris\n13;Lyon;7;4.8;45.7\n", 4},
        {"12;;7;2.35;48.85\n", 1},  // an empty field
        {";Paris;7\n", 1},          // an empty first field makes the line a comment
        {"12;Paris;\n1;2;3;4;5;6\n", 2},
    };
    for (const Case& c : cases) {
        CityTable table;
        char line[cityLineSize];
        std::string text = c.text;
        ASSERT_EQ(assembleCityTable(table, bytes(text), text.size(), nullptr, 0, false, line), 0) << c.text;
        EXPECT_EQ(fieldInt(line, c.field), -1) << c.text;
        EXPECT_EQ(fieldReal(line, c.field), -1.0) << c.text;
        EXPECT_EQ(fieldText(line, c.field), nullptr) << c.text;
    }
}

TEST(CityTable, FieldsFarBeyondTheLineAreMissing)
{
    CityTable table;
    char line[cityLineSize];
    std::string text = "1;2;3\n";
    ASSERT_EQ(assembleCityTable(table, bytes(text), text.size(), nullptr, 0, false, line), 0);
    // The line has fields 0 to 2, so 3 is the first missing one. The longest readable line has 259
    // bytes, and even 259 semicolons would give no index above 259.
    for (int k : {3, 100, 259, 260, 1000})
        EXPECT_EQ(fieldText(line, k), nullptr) << k;
}

TEST(CityTable, NumbersAreConvertedAsTheCLibraryDoes)
{
    CityTable table;
    char line[cityLineSize];
    std::string text = "x12;4294967296;65548;-5.75;1e;.5\n";
    ASSERT_EQ(assembleCityTable(table, bytes(text), text.size(), nullptr, 0, false, line), 0);
    EXPECT_EQ(fieldInt(line, 0), 0);           // no digits
    EXPECT_EQ(fieldInt(line, 1), 0xFFFFFFFF);  // stops at the largest 32-bit value
    uint16_t id = 0;
    // 65548 is 65536 + 12; the upper part is dropped and the call still succeeds.
    ASSERT_TRUE(fieldId(line, 2, &id));
    EXPECT_EQ(id, 12);  // the low 16 bits
    EXPECT_DOUBLE_EQ(fieldReal(line, 3), -5.75);
    EXPECT_DOUBLE_EQ(fieldReal(line, 4), 1.0);
    EXPECT_DOUBLE_EQ(fieldReal(line, 5), 0.5);
}

TEST(CityTable, LongestLineIsReadAndOneMoreByteEndsTheScan)
{
    std::string longest = "1;" + std::string(257, 'a');  // 259 bytes before the line feed
    int32_t end = 0;
    auto fields = firstFields(longest + "\n2;b\n", &end);
    EXPECT_EQ(fields, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(end, -1);

    std::string overlong = "1;" + std::string(258, 'a');  // 260 bytes
    // The line before the overlong one is still delivered, but "2;b" behind it is not: the scan
    // stops instead of skipping ahead.
    fields = firstFields("0;x\n" + overlong + "\n2;b\n", &end);
    EXPECT_EQ(fields, (std::vector<std::string>{"0"}));
    EXPECT_EQ(end, 2);
}

TEST(CityTable, OverlongLineEndsTheScanForGood)
{
    CityTable table;
    char line[cityLineSize];
    std::string text = std::string(600, ';') + "\n2;b\n";
    EXPECT_EQ(assembleCityTable(table, bytes(text), text.size(), nullptr, 0, false, line), 2);
    // Code 2 is reported once; after it the table behaves as if at its end, so reading cannot
    // resume inside the long line.
    EXPECT_EQ(nextLine(table, line), -1);
    EXPECT_EQ(fieldText(line, 0), nullptr);
}

TEST(CityTable, LastLineWithoutLineFeedIsRead)
{
    int32_t end = 0;
    auto fields = firstFields("1;a\n2;b", &end);
    EXPECT_EQ(fields, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(end, -1);
    // A short last line after a long one keeps nothing of the long one.
    CityTable table;
    char line[cityLineSize];
    std::string text = "1;" + std::string(200, 'a') + ";9\n2";
    ASSERT_EQ(assembleCityTable(table, bytes(text), text.size(), nullptr, 0, false, line), 0);
    ASSERT_EQ(nextLine(table, line), 0);
    EXPECT_EQ(fieldInt(line, 0), 2);
    EXPECT_EQ(fieldText(line, 1), nullptr);
}

TEST(CityTable, EmptyDataHasNoLines)
{
    int32_t end = 0;
    EXPECT_TRUE(firstFields("", &end).empty());
    EXPECT_EQ(end, -1);
}

TEST(CityTable, SecondFileIsUnscrambledAndFollowsTheFirst)
{
    // The two files must not run together: joined directly, "0" and "2;b" would form one line, "b"
    // would no longer be a field 1, and the names would be "a" and "c" only.
    std::string first = "1;a;7;0;0";  // no line feed at its end
    std::string plain = "2;b;7;0;0\n3;c;7;0;0\n";
    std::vector<uint8_t> scrambled(plain.begin(), plain.end());
    scrambleCityBytes(scrambled.data(), scrambled.size());
    // Without this check, the test could pass even if scrambling changed nothing.
    EXPECT_NE(std::memcmp(scrambled.data(), plain.data(), plain.size()), 0);

    CityTable table;
    char line[cityLineSize];
    std::vector<std::string> names;
    int32_t r = assembleCityTable(table, bytes(first), first.size(), scrambled.data(), scrambled.size(), true, line);
    for (; r == 0; r = nextLine(table, line))
        names.push_back(fieldText(line, 1));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(r, -1);
}

TEST(CityScramble, ScramblingTwiceGivesTheBytesBack)
{
    for (size_t size : {0, 1, 2, 255, 256, 257, 70000}) {
        std::vector<uint8_t> original(size);
        for (size_t i = 0; i < size; i++)
            original[i] = static_cast<uint8_t>(i * 7 + 3);
        std::vector<uint8_t> copy = original;
        scrambleCityBytes(copy.data(), copy.size());
        // No change is demanded below two bytes: an empty file has nothing to change, and a single
        // byte meets only the key.
        if (size > 1) {
            EXPECT_NE(copy, original) << size;
        }
        scrambleCityBytes(copy.data(), copy.size());
        EXPECT_EQ(copy, original) << size;
    }
}

TEST(CityScramble, ByteIsCombinedWithItsPositionAndTheFileLength)
{
    // Byte 0 of any file meets only the key; byte 1 of a 3-byte file meets 1 * 2 + key.
    uint8_t three[3] = {0, 0, 0};
    // Zero bytes make the result show the combined value itself. Byte 2 meets 2 * 1 + key, the
    // same sum as byte 1 with 1 * 2 + key, and the sum is cut to eight bits.
    scrambleCityBytes(three, 3);
    EXPECT_EQ(three[0], cityFileKey);
    EXPECT_EQ(three[1], static_cast<uint8_t>(2 + cityFileKey));
    EXPECT_EQ(three[2], static_cast<uint8_t>(2 + cityFileKey));
}

}  // namespace
