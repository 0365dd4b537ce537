// Daylight-saving rules: the dates each kind of rule gives, the two
// hemispheres, and rules that cannot be evaluated. Moments are chosen days
// away from every switch, so the computer's own time zone does not matter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>

#include "cities/dst_rules.h"
#include "tests/cities/city_test_support.h"

namespace {

struct RuleCase {
    const char* rule;
    int year;
    int month, day;  // the local date the rule gives
};

void PrintTo(const RuleCase& c, std::ostream* out)
{
    *out << c.rule << " in " << c.year;
}

class DstRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(DstRules, GivesMidnightOfTheLocalDate)
{
    const RuleCase& c = GetParam();
    int64_t moment = dstRuleTime(c.rule, utcMoment(c.year, 6, 15, 12));
    std::time_t t = static_cast<std::time_t>(moment);
    std::tm local = *std::localtime(&t);
    EXPECT_EQ(local.tm_year + 1900, c.year) << c.rule;
    EXPECT_EQ(local.tm_mon + 1, c.month) << c.rule;
    EXPECT_EQ(local.tm_mday, c.day) << c.rule;
    EXPECT_EQ(local.tm_hour, 0) << c.rule;
    EXPECT_EQ(local.tm_min, 0) << c.rule;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DstRules,
                         ::testing::Values(
                             // the second Sunday on or after 1 March (1 March 2026 is a Sunday)
                             RuleCase{"200103", 2026, 3, 8}, RuleCase{"200103", 2027, 3, 14},
                             RuleCase{"L00003", 2026, 3, 29}, RuleCase{"L00010", 2026, 10, 25},
                             RuleCase{"L50004", 2026, 4, 24},  // the last Friday of April
                             RuleCase{"L00005", 2026, 5, 31},  // the month's last day is the Sunday
                             RuleCase{"F01510", 2026, 10, 18}, RuleCase{"F52610", 2026, 10, 30},
                             RuleCase{"F40103", 2026, 3, 5},  // weekday of the date is later than W
                             RuleCase{"O00105", 2026, 5, 1}, RuleCase{"O91512", 2026, 12, 15},
                             RuleCase{"100110", 2026, 10, 4}, RuleCase{"100104", 2027, 4, 4},
                             RuleCase{"460303", 2026, 3, 28}),  // the fourth Saturday on or after 3 March
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                             return std::string(info.param.rule) + "_" + std::to_string(info.param.year);
                         });

TEST(DstActive, NorthernRuleHoldsBetweenStartAndEnd)
{
    struct {
        int month, day;
        bool active;
    } moments[] = {{1, 15, false}, {3, 27, false},  {3, 30, true},  {7, 1, true},
                   {10, 23, true}, {10, 27, false}, {12, 31, false}};
    for (auto m : moments)
        EXPECT_EQ(isDstActive("L00003", "L00010", utcMoment(2026, m.month, m.day, 12)), m.active)
            << m.month << "/" << m.day;
}

TEST(DstActive, SouthernRuleHoldsAcrossTheTurnOfTheYear)
{
    // From the first Sunday of October to the first Sunday of April.
    struct {
        int month, day;
        bool active;
    } moments[] = {{1, 1, true},   {3, 30, true},  {4, 2, true},  {4, 7, false},
                   {6, 15, false}, {10, 2, false}, {10, 6, true}, {12, 31, true}};
    for (auto m : moments)
        EXPECT_EQ(isDstActive("100110", "100104", utcMoment(2026, m.month, m.day, 12)), m.active)
            << m.month << "/" << m.day;
}

TEST(DstActive, TheUsersClockDecides)
{
    // The system clock before the last Sunday of March, the user's clock
    // moved by its time bias.
    int64_t beforeStart = utcMoment(2026, 3, 27, 12);
    EXPECT_FALSE(isDstActive("L00003", "L00010", beforeStart));
    EXPECT_FALSE(isDstActive("L00003", "L00010", beforeStart + 720 * 60));
    EXPECT_TRUE(isDstActive("L00003", "L00010", beforeStart + 3 * 1440 * 60));
}

TEST(DstActive, RulesThatCannotBeEvaluatedMeanNoDaylightSaving)
{
    const char* bad[] = {nullptr, "", "L0", "L0000", "X00003", "L70003", "L00013", "L00000", "2001a3", "O"};
    for (const char* rule : bad) {
        EXPECT_FALSE(isValidDstRule(rule)) << (rule ? rule : "null");
        EXPECT_FALSE(isDstActive(rule, "L00010", utcMoment(2026, 7, 1))) << (rule ? rule : "null");
        EXPECT_FALSE(isDstActive("L00003", rule, utcMoment(2026, 7, 1))) << (rule ? rule : "null");
    }
    EXPECT_TRUE(isValidDstRule("L00010\r"));  // a carriage return behind the rule is allowed
    EXPECT_TRUE(isValidDstRule("Ox0105"));    // "O" ignores the weekday
}

TEST(DaysPerMonth, FebruaryFollowsTheYear)
{
    int saved = cityMonthDays[1];
    setFebruaryLength(2028);
    EXPECT_EQ(cityMonthDays[1], 29);
    setFebruaryLength(2100);
    EXPECT_EQ(cityMonthDays[1], 28);
    setFebruaryLength(2027);
    EXPECT_EQ(cityMonthDays[1], 28);
    cityMonthDays[1] = saved;
}

}  // namespace

#ifndef _WIN32
namespace {

// The computer's own clock changes on 29 March 2026 (Paris); the rule's
// midnight after that day is still midnight, not 23:00 of the day before.
TEST(DstRulesOnAComputerWithDaylightSaving, SwitchStaysAtLocalMidnight)
{
    const char* saved = std::getenv("TZ");
    std::string savedZone = saved ? saved : "";
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    for (const char* rule : {"L00003", "L00010", "100404"}) {
        std::time_t t = static_cast<std::time_t>(dstRuleTime(rule, utcMoment(2026, 6, 1)));
        std::tm local = *std::localtime(&t);
        EXPECT_EQ(local.tm_hour, 0) << rule;
        EXPECT_EQ(local.tm_wday, 0) << rule;
    }
    if (saved)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
#endif
