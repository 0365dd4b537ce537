// Daylight-saving rules and the days-per-month table. Platform-independent
// (the C library's mktime gives the computer's local dates).
#include "cities/dst_rules.h"

#include <ctime>

#include "platform/clock.h"

int cityMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int twoDigits(const char* text)
{
    return (text[0] - '0') * 10 + (text[1] - '0');
}

// Midnight of a local date; the weekday of the normalised date comes back too.
int64_t localMidnight(int32_t yearsSince1900, int month, int day, int* weekday)
{
    std::tm date{};
    date.tm_year = yearsSince1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_isdst = -1;
    std::time_t moment = std::mktime(&date);
    *weekday = date.tm_wday;
    return static_cast<int64_t>(moment);
}

}  // namespace

void setFebruaryLength(int32_t year)
{
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = 1;
    date.tm_mday = 29;
    date.tm_hour = 12;
    date.tm_isdst = -1;
    std::mktime(&date);
    cityMonthDays[1] = date.tm_mon == 1 ? 29 : 28;
}

bool isValidDstRule(const char* rule)
{
    if (!rule)
        return false;
    char kind = rule[0];
    if (kind != 'F' && kind != 'L' && kind != 'O' && !(kind >= '1' && kind <= '9'))
        return false;
    // Each test stops at the first zero byte, so a short text is never read past its end.
    if (rule[1] == '\0' || (kind != 'O' && !(rule[1] >= '0' && rule[1] <= '6')))
        return false;
    if (!isDigit(rule[2]) || !isDigit(rule[3]) || !isDigit(rule[4]) || !isDigit(rule[5]))
        return false;
    int month = twoDigits(rule + 4);
    return month >= 1 && month <= 12;
}

int64_t dstRuleTime(const char* rule, int64_t userSeconds)
{
    if (!isValidDstRule(rule))
        return -1;
    int32_t year = utcBreakdown(userSeconds).yearsSince1900;
    char kind = rule[0];
    int target = rule[1] - '0';
    int day = twoDigits(rule + 2);
    int month = twoDigits(rule + 4);
    if (kind == 'L')
        day = cityMonthDays[month - 1];
    int weekday = 0;
    int64_t moment = localMidnight(year, month, day, &weekday);
    if (kind == 'O')
        return moment;
    // The rule's day is found by counting days, and its midnight is converted
    // once more: counting in seconds would land an hour off whenever the
    // computer's own daylight-saving switch lies in between.
    if (kind == 'L') {
        if (weekday < target)
            weekday += 7;
        day -= weekday - target;
    } else {
        if (target < weekday)
            target += 7;
        day += target - weekday;
        if (kind != 'F')
            day += (kind - '1') * 7;
    }
    return localMidnight(year, month, day, &weekday);
}

bool isDstActive(const char* start, const char* end, int64_t userSeconds)
{
    if (!isValidDstRule(start) || !isValidDstRule(end))
        return false;
    int64_t s = dstRuleTime(start, userSeconds);
    int64_t e = dstRuleTime(end, userSeconds);
    int64_t t = userSeconds;
    if (s < e)
        return s <= t && t < e;
    return t >= s || t < e;
}
