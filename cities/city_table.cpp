// Line and field access of the city and country text files, over a buffer in
// memory. Every read stays inside the table's buffer and the line buffer,
// whatever the bytes are. Platform-independent.
#include "cities/city_table.h"

#include <cstdlib>
#include <cstring>

#include "cities/city_scramble.h"

CityTable::~CityTable()
{
    std::free(buffer);
}

CityTableRoom makeCityTableRoom(CityTable& table, uint64_t firstSize, uint64_t secondSize, bool withSecond)
{
    std::free(table.buffer);
    table.buffer = nullptr;
    table.length = 0;
    table.position = 0;
    uint64_t total = withSecond ? firstSize + secondSize + 2 : firstSize;
    char* buffer = static_cast<char*>(std::malloc(total + 2));
    if (!buffer)
        return {};
    table.buffer = buffer;
    table.length = total;
    if (!withSecond)
        return {buffer, nullptr};
    buffer[firstSize] = '\r';
    buffer[firstSize + 1] = '\n';
    return {buffer, buffer + firstSize + 2};
}

int32_t startCityTable(CityTable& table, uint64_t secondSize, bool withSecond, char* line)
{
    if (withSecond)
        scrambleCityBytes(reinterpret_cast<uint8_t*>(table.buffer + table.length - secondSize), secondSize);
    return nextLine(table, line);
}

int32_t assembleCityTable(CityTable& table, const uint8_t* first, uint64_t firstSize, const uint8_t* second,
                          uint64_t secondSize, bool withSecond, char* line)
{
    CityTableRoom room = makeCityTableRoom(table, firstSize, secondSize, withSecond);
    if (!room.first)
        return 1;
    if (firstSize > 0)
        std::memcpy(room.first, first, firstSize);
    if (withSecond && secondSize > 0)
        std::memcpy(room.second, second, secondSize);
    return startCityTable(table, secondSize, withSecond, line);
}

int32_t nextLine(CityTable& table, char* line)
{
    uint64_t remaining = table.length - table.position;
    if (remaining == 0)
        return -1;
    int count = remaining < static_cast<uint64_t>(cityLineSize) ? static_cast<int>(remaining) : cityLineSize;
    std::memcpy(line, table.buffer + table.position, count);

    // The line's end: the index of its line feed, or the end of the data for
    // a last line without one (fewer than cityLineSize bytes were left).
    int end = 0;
    if (line[0] != '\n') {
        for (int i = 0;; i++) {
            if (line[i] == ';')
                line[i] = '\0';
            if (i + 1 == count) {
                if (count == cityLineSize) {
                    table.position = table.length;
                    std::memset(line, 0, cityLineSize);
                    return 2;
                }
                end = count;
                break;
            }
            if (line[i + 1] == '\n') {
                end = i + 1;
                break;
            }
        }
    }
    // Nothing of the next lines stays behind the end, so that a missing field
    // never reads them.
    std::memset(line + end, 0, cityLineSize - end);
    table.position += end;
    while (table.position < table.length &&
           (table.buffer[table.position] == '\n' || table.buffer[table.position] == '\r'))
        table.position++;
    return 0;
}

namespace {

// The start of field k, or nullptr when it is missing.
const char* findField(const char* line, int k)
{
    if (line[0] == '\0' || line[0] == '\n' || line[0] == '#' || k < 0)
        return nullptr;
    int at = 0;
    for (int skipped = 0; skipped < k; skipped++) {
        while (at < cityLineSize && line[at] != '\0')
            at++;
        at++;
        if (at >= cityLineSize)
            return nullptr;
    }
    return line[at] == '\0' ? nullptr : line + at;
}

}  // namespace

int64_t fieldInt(const char* line, int k)
{
    const char* text = findField(line, k);
    if (!text)
        return -1;
    // The same on both platforms: an unsigned 32-bit conversion that stops at
    // its largest value.
    unsigned long long value = std::strtoull(text, nullptr, 10);
    return value > 0xFFFFFFFFull ? 0xFFFFFFFFll : static_cast<int64_t>(value);
}

double fieldReal(const char* line, int k)
{
    const char* text = findField(line, k);
    return text ? std::strtod(text, nullptr) : -1.0;
}

const char* fieldText(const char* line, int k)
{
    return findField(line, k);
}

bool fieldId(const char* line, int k, uint16_t* id)
{
    int64_t value = fieldInt(line, k);
    if (value < 0)
        return false;
    *id = static_cast<uint16_t>(value & 0xFFFF);
    return true;
}
