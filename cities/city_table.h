// The reading state of one scan over the city or country text files, and the
// line and field access of their ";"-separated line format. Works on bytes in
// memory; the files are loaded by openCityTable (city_database.h).
// Platform-independent.
//
// A scan: assembleCityTable (or openCityTable) reads the first line into the
// caller's line buffer of cityLineSize bytes; nextLine reads each further one;
// fieldInt, fieldReal and fieldText read a field of the current line. The
// table owns its buffer and frees it when destroyed.
#pragma once
#include <cstdint>

// Every line buffer is this long; a line holds at most cityLineSize - 1 bytes
// before its line feed.
constexpr int cityLineSize = 260;

struct CityTable {
    char* buffer = nullptr;  // the file contents, owned
    uint64_t length = 0;     // bytes to scan
    uint64_t position = 0;   // read position

    CityTable() = default;
    CityTable(const CityTable&) = delete;
    CityTable& operator=(const CityTable&) = delete;
    ~CityTable();
};

// The table's layout: the first file's bytes and, when withSecond is set, a
// carriage return and line feed and then the second file's bytes, which are
// stored scrambled (city_scramble.h). Filling a table takes three steps:
// makeCityTableRoom frees the old buffer and makes room for both (null when
// it cannot be allocated; the table is then empty), the caller copies or
// reads the bytes to the two places it gives, and startCityTable unscrambles
// the second part and reads the first line.
struct CityTableRoom {
    char* first = nullptr;
    char* second = nullptr;  // null without a second file
};
CityTableRoom makeCityTableRoom(CityTable& table, uint64_t firstSize, uint64_t secondSize, bool withSecond);
int32_t startCityTable(CityTable& table, uint64_t secondSize, bool withSecond, char* line);

// Fills the table from the two files' bytes in memory and reads the first
// line. Returns 1 when the buffer cannot be allocated, else what nextLine
// returns.
int32_t assembleCityTable(CityTable& table, const uint8_t* first, uint64_t firstSize, const uint8_t* second,
                          uint64_t secondSize, bool withSecond, char* line);

// Copies the next line into line (cityLineSize bytes) with every ";" turned
// into a zero byte and everything after the line's end zeroed. 0; -1 at the
// end of the data; 2 when no line feed comes within cityLineSize bytes (the
// scan ends there). A last line without a line feed is read as a line.
int32_t nextLine(CityTable& table, char* line);

// Field k of the current line (counting from 0). A comment line (empty or
// starting with "#") and an empty or absent field are missing: -1, -1.0 or
// nullptr. Whole numbers are read as unsigned 32-bit values, reals with "."
// as decimal point; text that is no number reads as 0.
int64_t fieldInt(const char* line, int k);
double fieldReal(const char* line, int k);
const char* fieldText(const char* line, int k);

// The low 16 bits of a whole-number field, the way ids are used; false when
// the field is missing.
bool fieldId(const char* line, int k, uint16_t* id);
