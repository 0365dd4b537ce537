// Time-zone rules: POSIX TZ texts of the time-zone database turned into the
// standard offset and the rules of the country file, and the footer of a
// real TZif file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/city_builder/zone_rules.h"

namespace {

// One POSIX text with the result expected of it. POSIX counts offsets positive to the west, while
// offsetSeconds is positive to the east, so "NST3:30" goes with -12600.
struct PosixCase {
    const char* tz;
    int offsetSeconds;
    const char* start;  // "" when the zone has no daylight saving time
    const char* end;
};

TEST(ZoneRules, PosixTextsBecomeCountryFileRules)
{
    // The expected rules name a day without an hour, so an hour in the text can shift the day. In
    // "M9.1.6/24" the first Saturday of September ends at midnight, which is a Sunday no earlier
    // than the 2nd, hence the 02 in "100209". Likewise 50 hours after the start of a Thursday is
    // Saturday 02:00, taken as Saturday.
    const PosixCase cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 3600, "L00003", "L00010"},
        {"EST5EDT,M3.2.0,M11.1.0", -18000, "200103", "100111"},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", 36000, "100110", "100104"},
        {"NST3:30NDT,M3.2.0,M11.1.0", -12600, "200103", "100111"},
        {"<+0545>-5:45", 20700, "", ""},
        {"<-03>3", -10800, "", ""},
        {"IST-1GMT0,M10.5.0,M3.5.0/1", 0, "L00003", "L00010"},  // summer time as the standard
        // changes away from midnight move to the nearest midnight
        {"EET-2EEST,M3.4.4/50,M10.4.4/50", 7200, "460303", "460310"},
        {"EET-2EEST,M4.5.5/0,M10.5.4/24", 7200, "L50004", "F52610"},
        {"<-04>4<-03>,M9.1.6/24,M4.1.6/24", -14400, "100209", "100204"},
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", -7200, "L00003", "L00010"},
        {"XXX0YYY,J60,J300", 0, "O00103", "O02710"},
        {"XXX0YYY,59,299", 0, "O00103", "O02710"},
        {"EST5EDT", -18000, "200103", "100111"},  // no rule: the POSIX default
    };
    for (const PosixCase& c : cases) {
        ZoneRule rule;
        std::string error;
        // A refused text ends the test here, since the rule would hold nothing worth comparing.
        ASSERT_TRUE(zoneRuleFromPosix(c.tz, &rule, &error)) << c.tz << ": " << error;
        EXPECT_EQ(rule.standardOffsetSeconds, c.offsetSeconds) << c.tz;
        // An empty start doubles as the mark of a zone without daylight saving time.
        EXPECT_EQ(rule.observesDst, c.start[0] != '\0') << c.tz;
        EXPECT_EQ(rule.dstStart, c.start) << c.tz;
        EXPECT_EQ(rule.dstEnd, c.end) << c.tz;
    }
}

TEST(ZoneRules, DaylightSavingOfOtherThanOneHourIsNotWritten)
{
    ZoneRule rule;
    std::string error;
    // Summer time is only 30 minutes ahead here. The call still succeeds with the standard offset,
    // and the note tells of the dropped rule.
    ASSERT_TRUE(zoneRuleFromPosix("<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", &rule, &error));
    EXPECT_EQ(rule.standardOffsetSeconds, 37800);
    EXPECT_FALSE(rule.observesDst);
    EXPECT_FALSE(rule.note.empty());
}

TEST(ZoneRules, UnreadableTextsAreRefused)
{
    // Each text breaks off early, has a value out of range (month 13, day 400) or carries a stray
    // character at its end.
    for (const char* tz : {"", "X", "CET", "CET-1CEST,M3.5", "CET-1CEST,M13.5.0,M10.5.0", "CET-1CEST,M3.5.0",
                           "CET-1CEST,M3.5.0,M10.5.0x", "<+05", "CET-1CEST,J400,J5"}) {
        ZoneRule rule;
        std::string error;
        EXPECT_FALSE(zoneRuleFromPosix(tz, &rule, &error)) << tz;
        EXPECT_FALSE(error.empty()) << tz;
    }
}

TEST(ZoneRules, FooterOfTheSystemsParisFile)
{
    ZoneRule rule;
    std::string error;
    // Needs the time-zone database installed on the machine running the test.
    ASSERT_TRUE(loadZoneRule("/usr/share/zoneinfo", "Europe/Paris", &rule, &error)) << error;
    EXPECT_EQ(rule.standardOffsetSeconds, 3600);
    EXPECT_EQ(rule.dstStart, "L00003");
    EXPECT_EQ(rule.dstEnd, "L00010");
    EXPECT_FALSE(loadZoneRule("/usr/share/zoneinfo", "Nowhere/Atlantis", &rule, &error));
    EXPECT_FALSE(loadZoneRule("/usr/share/zoneinfo", "../../etc/passwd", &rule, &error));
}

TEST(ZoneRules, TruncatedTzifHasNoFooter)
{
    std::ifstream in("/usr/share/zoneinfo/Europe/Paris", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string whole = bytes.str(), footer;
    // Also catches an unreadable file: its empty text would make whole.size() - 2 below wrap
    // around.
    ASSERT_TRUE(tzifFooter(whole, &footer));
    EXPECT_EQ(footer, "CET-1CEST,M3.5.0,M10.5.0/3");
    // The last size cuts only the closing newline and the final "3", so a nearly whole footer must
    // fail too.
    for (size_t size : {size_t(0), size_t(10), size_t(44), whole.size() / 2, whole.size() - 2})
        EXPECT_FALSE(tzifFooter(whole.substr(0, size), &footer)) << size;
}

}  // namespace
