// Argument helpers of the command-line program.
#include "linux/cli/arguments.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "linux/desktop/desktop_session.h"

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t year, int month, int day)
{
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day falls at the very end, where it shifts no later month.
    year -= month <= 2;
    // Integer division truncates toward zero, so a negative year is lowered by 399 first to round
    // down: year -1 gives era -1 and yearOfEra 399.
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yearOfEra = year - era * 400;
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. For 1970-01-01 the era is 4 and dayOfEra 135080, which
    // add up to 719468, so that date comes out as 0.
    return era * 146097 + dayOfEra - 719468;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

bool parseUtcMoment(const char* text, int64_t* secondsOut)
{
    int year, month, day, hour, minute, second, consumed = 0;
    // The count of 6 is reached before the Z is compared; %n stores its count only once the Z has
    // matched too. The length test refuses short fields and trailing text.
    if (std::strlen(text) != 20 ||
        std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &year, &month, &day, &hour, &minute, &second, &consumed) != 6 ||
        consumed != 20)
        return false;
    // %2d accepts a sign, so a negative hour can get this far. The month is tested before
    // daysInMonth uses it as an index.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59 || hour < 0 || minute < 0 || second < 0)
        return false;
    *secondsOut = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}

bool parseSize(const char* text, int32_t* widthOut, int32_t* heightOut)
{
    char* end = nullptr;
    long width = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* rest = end + 1;
    long height = std::strtol(rest, &end, 10);
    // A number too large for long is clamped by strtol and then fails the range test; the bound of
    // 100000 also keeps both casts exact.
    if (end == rest || *end != '\0' || width <= 0 || height <= 0 || width > 100000 || height > 100000)
        return false;
    *widthOut = static_cast<int32_t>(width);
    *heightOut = static_cast<int32_t>(height);
    return true;
}

int badArguments(FILE* err, const char* command, const char* format, ...)
{
    std::fprintf(err, "lumaterra %s: ", command);
    va_list args;
    va_start(args, format);
    std::vfprintf(err, format, args);
    va_end(args);
    std::fputc('\n', err);
    return exitBadArguments;
}

bool optionWithValue(int argc, char** argv, int i, const char* option)
{
    // An option that is the last word fails here and so ends in the caller's "unknown or
    // incomplete" message.
    return std::strcmp(argv[i], option) == 0 && i + 1 < argc;
}

int unknownArgument(FILE* err, const char* command, const char* word)
{
    return badArguments(err, command, "unknown or incomplete argument \"%s\" (see --help)", word);
}

int parseSharedOption(int argc, char** argv, int& i, unsigned accepted, SharedOptions& o, const char* command,
                      FILE* err)
{
    auto is = [&](unsigned option, const char* name) {
        // An option outside the command's mask is treated like an unknown word, so the chain below
        // falls through to 0.
        return (accepted & option) && optionWithValue(argc, argv, i, name);
    };
    if (is(takesSize, "--size")) {
        // i moves to the value before it is parsed: on success the caller's loop steps past it, on
        // refusal argv[i] is the word to quote.
        if (!parseSize(argv[++i], &o.width, &o.height)) {
            badArguments(err, command, "--size takes WxH, not \"%s\"", argv[i]);
            return -1;
        }
    } else if (is(takesTime, "--time")) {
        if (!parseUtcMoment(argv[++i], &o.moment)) {
            badArguments(err, command, "--time takes YYYY-MM-DDTHH:MM:SSZ, not \"%s\"", argv[i]);
            return -1;
        }
        o.timeGiven = true;
    } else if (is(takesDesktop, "--desktop")) {
        o.desktop = desktopByName(argv[++i]);
        if (o.desktop == desktopUnknown) {
            badArguments(err, command, "--desktop takes %s, not \"%s\"", desktopNames(), argv[i]);
            return -1;
        }
    } else if (is(takesMonitors, "--monitors")) {
        const char* mode = argv[++i];
        if (std::strcmp(mode, "span") != 0 && std::strcmp(mode, "each") != 0) {
            badArguments(err, command, "--monitors takes span or each, not \"%s\"", mode);
            return -1;
        }
        o.eachMonitor = std::strcmp(mode, "each") == 0;
    } else if (is(takesFolders, "--program-folder")) {
        o.programFolder = argv[++i];
    } else if (is(takesFolders, "--data-folder")) {
        o.dataFolder = argv[++i];
    } else {
        return 0;
    }
    return 1;
}
