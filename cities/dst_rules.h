// Daylight-saving rules of the country lines and the days-per-month table
// they use. A rule is six characters K W D D M M: kind ("F" first weekday W
// on or after day DD of month MM, "L" last weekday W of month MM, "O" day DD
// of month MM, a digit n the n-th weekday W on or after day DD), weekday
// (0 Sunday .. 6 Saturday), day, month. Platform-independent; dates are
// turned into moments as local dates of the computer (the C library's mktime),
// so a switch happens at the computer's midnight of the rule's date.
//
// "Now" is always a moment of the user's clock in seconds since 1970: the
// system clock plus the preferences' timeBiasMinutes, added by the caller.
#pragma once
#include <cstdint>

// {31, 28, 31, 30, ...}; February is set once at start-up.
extern int cityMonthDays[12];

// Sets February to 29 days when 29 February of the year exists as a local
// date of the computer, else to 28.
void setFebruaryLength(int32_t year);

// True when the text starts with a rule this program can evaluate (kind,
// weekday and day digits, month 01..12).
bool isValidDstRule(const char* rule);

// The moments here are those of the user's clock: the system clock plus the
// time bias, as the caller has it.

// The moment the rule gives in the year of now; -1 for a rule that is not
// valid.
int64_t dstRuleTime(const char* rule, int64_t userSeconds);

// Whether daylight saving time holds now between the two rules; a start
// later in the year than the end (southern hemisphere) holds from the start
// to the end of the year and from its beginning to the end date. False when
// a rule is missing or not valid.
bool isDstActive(const char* start, const char* end, int64_t userSeconds);
