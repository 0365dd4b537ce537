// Time-zone rules from the TZif files: the footer's POSIX TZ text turned into
// a standard offset and two six-character daylight-saving rules. The rule
// format switches at midnight of a date; a change at another hour is moved
// to the nearest midnight (so "last Thursday at 24:00" becomes "the first
// Friday on or after day N - 5"). Native tool.
#include "tools/city_builder/zone_rules.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

// Reads a TZif file whole, skips its two data blocks to reach the footer, and parses that text
// from left to right. One PosixReader is handed from reader to reader; each moves it past what it
// took, and a false return ends the whole parse, since nothing steps back. readChange turns each
// date into a rule, and zoneRuleFromPosix then decides from the two offsets whether the rules are
// kept, swapped or dropped. Months have their common-year lengths throughout.
const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Holds a reference, so the text must outlive the reader. current() gives '\0' at the end, which
// lets callers compare characters without a bounds check.
struct PosixReader {
    const std::string& text;
    size_t at = 0;
    bool more() const { return at < text.size(); }
    char current() const { return more() ? text[at] : '\0'; }
};

// Skips the name without keeping it. A bracketed name may hold digits and signs, as in <+0545>; a
// bare one ends at the first non-letter and needs three letters.
bool readName(PosixReader& r)
{
    if (r.current() == '<') {
        size_t close = r.text.find('>', r.at);
        if (close == std::string::npos)
            return false;
        r.at = close + 1;
        return true;
    }
    size_t start = r.at;
    while (std::isalpha(static_cast<unsigned char>(r.current())))
        r.at++;
    return r.at - start >= 3;
}

// [+-]hh[:mm[:ss]] in seconds.
bool readTime(PosixReader& r, int* seconds)
{
    int sign = 1;
    if (r.current() == '+' || r.current() == '-')
        sign = r.text[r.at++] == '-' ? -1 : 1;
    int parts[3] = {0, 0, 0};
    // Minutes and seconds are optional, but a colon must be followed by a digit. "-5:45" gives -(5
    // * 3600 + 45 * 60) = -20700.
    for (int p = 0; p < 3; p++) {
        if (p > 0) {
            if (r.current() != ':')
                break;
            r.at++;
        }
        if (!std::isdigit(static_cast<unsigned char>(r.current())))
            return false;
        while (std::isdigit(static_cast<unsigned char>(r.current())))
            parts[p] = parts[p] * 10 + (r.text[r.at++] - '0');
    }
    *seconds = sign * (parts[0] * 3600 + parts[1] * 60 + parts[2]);
    return true;
}

bool readNumber(PosixReader& r, int* value)
{
    if (!std::isdigit(static_cast<unsigned char>(r.current())))
        return false;
    *value = 0;
    while (std::isdigit(static_cast<unsigned char>(r.current())))
        *value = *value * 10 + (r.text[r.at++] - '0');
    return true;
}

// The weekday takes one digit, day and month two each: 'F', 5, 26, 10 gives "F52610".
std::string formatRule(char kind, int weekday, int day, int month)
{
    char text[8];
    std::snprintf(text, sizeof text, "%c%d%02d%02d", kind, weekday, day, month);
    return text;
}

// One change "date[/time]" as a rule of the country file.
bool readChange(PosixReader& r, std::string* rule, std::string* note)
{
    char form = r.current();
    int month = 0, week = 0, weekday = 0, julian = 0;
    if (form == 'M') {
        r.at++;
        if (!readNumber(r, &month) || r.current() != '.')
            return false;
        r.at++;
        if (!readNumber(r, &week) || r.current() != '.')
            return false;
        r.at++;
        if (!readNumber(r, &weekday))
            return false;
        // Week 5 means the last such weekday of the month, and weekday 0 is Sunday.
        if (month < 1 || month > 12 || week < 1 || week > 5 || weekday > 6)
            return false;
    } else {
        if (form == 'J')
            r.at++;
        if (!readNumber(r, &julian) || julian > 365)
            return false;
        if (form != 'J')
            julian++;  // zero-based, counting 29 February; taken as a day of a common year
    }
    // Without "/time" a change happens at 02:00, which rounds to the midnight that starts its own
    // date.
    int time = 7200;
    if (r.current() == '/') {
        r.at++;
        if (!readTime(r, &time))
            return false;
    }
    // Whole days to the midnight nearest to the change.
    int shift = (time + 43200 >= 0 ? (time + 43200) / 86400 : -((-(time + 43200) + 86399) / 86400));

    // The shift rounds down after adding half a day, also for negative times: 24:00 gives 129600 /
    // 86400 = 1, noon also gives 1, and -1:00 gives 0.
    if (form == 'M') {
        // The remainder can be negative in C++, so 7 is added: Sunday moved back a day is (0 - 1 +
        // 7) % 7 = 6, Saturday.
        int shiftedWeekday = ((weekday + shift) % 7 + 7) % 7;
        // A moved "last" weekday may fall in the next month, so it is counted from the shifted
        // start of the last seven days. The last Thursday of October at 24:00 becomes the first
        // Friday on or after 31 - 6 + 1 = 26.
        if (week == 5) {
            *rule = shift == 0 ? formatRule('L', weekday, 0, month)
                               : formatRule('F', shiftedWeekday, monthDays[month - 1] - 6 + shift, month);
        } else {
            // A shift of -1 still gives day 00, but a larger one would put a minus sign into the
            // two-digit day.
            if (1 + shift < 0) {
                *note += "a change more than a day before its date is made on its date; ";
                shift = 0;
                shiftedWeekday = weekday;
            }
            *rule = formatRule(static_cast<char>('0' + week), shiftedWeekday, 1 + shift, month);
        }
        return true;
    }
    // Zero-based from here on. J1 moved back a day gives -1, which wraps to 364, 31 December.
    int dayOfYear = (julian - 1 + shift) % 365;
    if (dayOfYear < 0)
        dayOfYear += 365;
    // J60 starts as 59; taking off 31 and 28 leaves 0 in the third month, so the rule is "O00103".
    // A value below 365 ends the loop within December.
    int m = 0;
    while (dayOfYear >= monthDays[m])
        dayOfYear -= monthDays[m++];
    *rule = formatRule('O', 0, dayOfYear + 1, m + 1);
    return true;
}

}  // namespace

// Clears the rule first and fills it as it reads, so after a false return it may be partly set and
// must not be used.
bool zoneRuleFromPosix(const std::string& tz, ZoneRule* rule, std::string* error)
{
    PosixReader r{tz};
    *rule = ZoneRule{};
    // POSIX counts offsets west of Greenwich, the rule counts them east, hence the change of sign:
    // "EST5" gives -18000.
    int standardWest = 0;
    if (!readName(r) || !readTime(r, &standardWest)) {
        *error = "cannot read the standard time of \"" + tz + "\"";
        return false;
    }
    rule->standardOffsetSeconds = -standardWest;
    if (!r.more())
        return true;
    // Daylight saving time with no offset of its own is one hour ahead, which is 3600 less when
    // counted west.
    int dstWest = standardWest - 3600;
    if (!readName(r)) {
        *error = "cannot read the daylight-saving time of \"" + tz + "\"";
        return false;
    }
    // The offset is left out when the text ends or a comma follows the name.
    if (r.current() != ',' && r.more() && !readTime(r, &dstWest)) {
        *error = "cannot read the daylight-saving offset of \"" + tz + "\"";
        return false;
    }
    std::string start = "200103", end = "100111";  // the POSIX default when no rule is given (US rules)
    if (r.current() == ',') {
        r.at++;
        if (!readChange(r, &start, &rule->note) || r.current() != ',') {
            *error = "cannot read the start rule of \"" + tz + "\"";
            return false;
        }
        r.at++;
        if (!readChange(r, &end, &rule->note) || r.more()) {
            *error = "cannot read the end rule of \"" + tz + "\"";
            return false;
        }
    }
    int delta = standardWest - dstWest;  // seconds the clock moves forward for daylight saving
    if (delta < 0) {
        // A zone whose "standard" time is its summer time (Europe/Dublin):
        // the winter time is the standard of the country file.
        rule->standardOffsetSeconds = -dstWest;
        // The text's start rule begins the winter time here, so it is the end of summer time.
        std::swap(start, end);
        delta = -delta;
    }
    // The standard offset stays valid, so this succeeds with observesDst false and only the note
    // set.
    if (delta != 3600) {
        rule->note += "daylight saving of " + std::to_string(delta / 60) + " min cannot be written; none written; ";
        return true;
    }
    rule->observesDst = true;
    rule->dstStart = start;
    rule->dstEnd = end;
    return true;
}

namespace {

// The caller must make sure four bytes are there. Going through uint8_t keeps bytes above 127 from
// being sign-extended.
uint32_t bigEndian32(const std::string& bytes, size_t at)
{
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

// The size of a TZif header and data block; timeSize 4 (version 1) or 8.
bool tzifBlockSize(const std::string& bytes, size_t at, size_t timeSize, size_t* size)
{
    // The length test comes first because the counts below reach up to byte 43.
    if (at + 44 > bytes.size() || bytes.compare(at, 4, "TZif") != 0)
        return false;
    // Kept in 64 bits so that the products and their sum below do not wrap at 32. With one type,
    // one name character and all else zero, a block takes 44 + 6 + 1 = 51 bytes.
    uint64_t isUtc = bigEndian32(bytes, at + 20), isStd = bigEndian32(bytes, at + 24),
             leaps = bigEndian32(bytes, at + 28), times = bigEndian32(bytes, at + 32),
             types = bigEndian32(bytes, at + 36), chars = bigEndian32(bytes, at + 40);
    *size = 44 + times * timeSize + times + types * 6 + chars + leaps * (timeSize + 4) + isStd + isUtc;
    return at + *size <= bytes.size();
}

}  // namespace

bool tzifFooter(const std::string& bytes, std::string* footer)
{
    size_t first = 0, second = 0;
    // The first block has 4-byte times and is only skipped; the second repeats the data with
    // 8-byte times. Measuring the first block also proves that the version byte exists.
    if (!tzifBlockSize(bytes, 0, 4, &first) || bytes[4] < '2' || !tzifBlockSize(bytes, first, 8, &second))
        return false;
    size_t at = first + second;
    if (at >= bytes.size() || bytes[at] != '\n')
        return false;
    // An empty footer, two newlines in a row, still returns true; loadZoneRule turns it down.
    size_t end = bytes.find('\n', at + 1);
    if (end == std::string::npos)
        return false;
    *footer = bytes.substr(at + 1, end - at - 1);
    return true;
}

bool loadZoneRule(const std::string& zoneinfo, const std::string& zone, ZoneRule* rule, std::string* error)
{
    // An empty name would mean the folder itself, and ".." could lead out of it.
    if (zone.empty() || zone.find("..") != std::string::npos) {
        *error = "no usable zone name";
        return false;
    }
    std::ifstream in(zoneinfo + "/" + zone, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string footer;
    if (!in || !tzifFooter(bytes.str(), &footer) || footer.empty()) {
        *error = "no TZ rule in " + zoneinfo + "/" + zone;
        return false;
    }
    return zoneRuleFromPosix(footer, rule, error);
}
