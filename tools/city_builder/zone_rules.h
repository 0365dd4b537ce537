// A time zone's standard offset and its present daylight-saving rule, read
// from the system's time-zone database (the TZif files of /usr/share/zoneinfo,
// whose footer holds the POSIX TZ text that applies after the last listed
// change) and written in the six-character rule format of the country file
// (cities/dst_rules.h). Native tool.
#pragma once
#include <string>

struct ZoneRule {
    int standardOffsetSeconds = 0;  // east of UTC
    bool observesDst = false;
    std::string dstStart, dstEnd;  // six characters each when observesDst
    std::string note;              // what the rule format could not say, empty when nothing
};

// The rule from a POSIX TZ text such as "CET-1CEST,M3.5.0,M10.5.0/3". False
// with a message when the text cannot be read.
bool zoneRuleFromPosix(const std::string& tz, ZoneRule* rule, std::string* error);

// The footer of a TZif file (version 2 or later); false when it has none.
bool tzifFooter(const std::string& bytes, std::string* footer);

// Reads <zoneinfo>/<zone> and converts its footer.
bool loadZoneRule(const std::string& zoneinfo, const std::string& zone, ZoneRule* rule, std::string* error);
