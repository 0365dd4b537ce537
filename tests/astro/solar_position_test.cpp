// Tests of the solar theory: Julian dates, sidereal time, obliquity and the
// subsolar point.
#include "astro/solar_position.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

UtcTime utc(int year, int month, int day, int hour, int minute, int second)
{
    UtcTime t = {};
    t.second = second;
    t.minute = minute;
    t.hour = hour;
    t.day = day;
    t.month = month - 1;
    t.yearsSince1900 = year - 1900;
    return t;
}

struct JulianCase {
    int year, month, day, hour, minute, second;  // month 1..12
    double expected;
};

TEST(JulianDate, KnownMoments)
{
    const JulianCase cases[] = {
        {2000, 1, 1, 12, 0, 0, 2451545.0},     {1900, 1, 1, 0, 0, 0, 2415020.5},
        {1999, 1, 1, 0, 0, 0, 2451179.5},   // January: previous year, month 13
        {2000, 2, 29, 0, 0, 0, 2451603.5},  // February of a leap year: month 14
        {2000, 3, 1, 0, 0, 0, 2451604.5},      {1970, 1, 1, 0, 0, 0, 2440587.5},
        {1957, 10, 4, 19, 26, 24, 2436116.31}, {1582, 10, 15, 0, 0, 0, 2299160.5},  // first Gregorian day
        {1582, 10, 4, 0, 0, 0, 2299159.5},                                          // last Julian day
        {-4712, 1, 1, 12, 0, 0, 0.0},
    };
    for (const JulianCase& c : cases)
        EXPECT_NEAR(julianDate(c.year, c.month - 1, c.day, c.hour, c.minute, c.second), c.expected, 1e-6)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(JulianDate, GregorianCorrectionStartsOnOctoberFifth1582)
{
    // Without the correction, October 5 follows October 4 by one day; with
    // it (from the 5th on) the ten days of the reform are skipped.
    double fourth = julianDate(1582, 9, 4, 0, 0, 0);
    double fifth = julianDate(1582, 9, 5, 0, 0, 0);
    EXPECT_DOUBLE_EQ(fifth - fourth, 1.0 - 10.0);
    EXPECT_DOUBLE_EQ(julianDate(1582, 8, 30, 0, 0, 0), fourth - 4.0);  // September: still Julian
}

TEST(SiderealTime, KnownValuesAndRange)
{
    // GMST at 2000-01-01 12:00 UT is about 18.697 h.
    EXPECT_NEAR(siderealHours(2451545.0), 18.697375, 2e-3);
    // 1987-04-10 00:00 UT: 13h 10m 46.3668s.
    EXPECT_NEAR(siderealHours(2446895.5), 13.0 + 10.0 / 60 + 46.3668 / 3600, 2e-3);
    for (double jd = 2440000.0; jd < 2470000.0; jd += 1234.567) {
        double h = siderealHours(jd);
        EXPECT_GE(h, 0.0);
        EXPECT_LT(h, 24.0);
    }
}

TEST(MeanObliquity, PolynomialNearJ2000AndConstantFarAway)
{
    EXPECT_DOUBLE_EQ(meanObliquity(2451545.0), 23.43929111111111);
    // A century after J2000 the obliquity has fallen by about 46.8 arc seconds.
    EXPECT_NEAR(meanObliquity(2451545.0 + 36525.0), 23.43929111111111 - 46.8 / 3600, 1e-4);
    EXPECT_DOUBLE_EQ(meanObliquity(2451545.0 + 3652500.0), 23.43929111111111);
    EXPECT_DOUBLE_EQ(meanObliquity(2451545.0 - 4000000.0), 23.43929111111111);
}

TEST(SolveKepler, SatisfiesKeplersEquation)
{
    const double anomalies[] = {0.0, 10.0, 90.0, 179.0, 250.0, 359.5};
    const double eccentricities[] = {0.0, 0.0167, 0.2, 0.6};
    for (double m : anomalies)
        for (double e : eccentricities) {
            double eccentric = solveKepler(m, e);
            EXPECT_NEAR(eccentric - e * std::sin(eccentric), m * degreesToRadians, 1e-9) << m << " " << e;
        }
}

TEST(SunEquatorial, DistanceAndRightAscensionRange)
{
    // Near perihelion (early January) and aphelion (early July).
    EXPECT_NEAR(sunEquatorial(julianDate(2024, 0, 3, 0, 0, 0)).distance, 0.98331, 2e-4);
    EXPECT_NEAR(sunEquatorial(julianDate(2024, 6, 5, 0, 0, 0)).distance, 1.01673, 2e-4);
    for (int month = 0; month < 12; month++) {
        SunEquatorial sun = sunEquatorial(julianDate(2025, month, 15, 0, 0, 0));
        EXPECT_GE(sun.rightAscension, 0.0);
        EXPECT_LT(sun.rightAscension, 360.0);
    }
}

struct SubsolarCase {
    UtcTime time;
    double longitudeDegrees, latitudeDegrees, tolerance;
};

TEST(SolarPosition, EquinoxesSolsticesAndNoon)
{
    const SubsolarCase cases[] = {
        // March equinox 2024-03-20 03:06 UT: latitude near 0.
        {utc(2024, 3, 20, 3, 6, 0), std::nan(""), 0.0, 0.02},
        // June solstice 2024-06-20 20:51 UT: latitude near +23.44 degrees.
        {utc(2024, 6, 20, 20, 51, 0), std::nan(""), 23.44, 0.02},
        // December solstice 2024-12-21 09:20 UT.
        {utc(2024, 12, 21, 9, 20, 0), std::nan(""), -23.44, 0.02},
        // Noon at Greenwich is within the equation of time (a few degrees).
        {utc(2024, 4, 15, 12, 0, 0), 0.0, std::nan(""), 1.0},
        {utc(2024, 11, 3, 12, 0, 0), -4.1, std::nan(""), 0.3},  // equation of time about +16.4 min
        {utc(2024, 2, 11, 12, 0, 0), 3.56, std::nan(""), 0.3},  // equation of time about -14.2 min
    };
    for (const SubsolarCase& c : cases) {
        SubsolarPoint sun = solarPosition(c.time);
        if (!std::isnan(c.longitudeDegrees)) {
            EXPECT_NEAR(sun.longitude / degreesToRadians, c.longitudeDegrees, c.tolerance);
        }
        if (!std::isnan(c.latitudeDegrees)) {
            EXPECT_NEAR(sun.latitude / degreesToRadians, c.latitudeDegrees, c.tolerance);
        }
        EXPECT_GE(sun.longitude, -pi);
        EXPECT_LE(sun.longitude, pi);
    }
    EXPECT_NEAR(solarPosition(utc(2024, 6, 20, 20, 51, 0)).latitude, 0.409, 0.001);
}

TEST(SolarPosition, LongitudeRunsWestwardFifteenDegreesAnHour)
{
    SubsolarPoint noon = solarPosition(utc(2024, 8, 1, 12, 0, 0));
    SubsolarPoint later = solarPosition(utc(2024, 8, 1, 13, 0, 0));
    EXPECT_NEAR((noon.longitude - later.longitude) / degreesToRadians, 15.0, 0.02);
}

TEST(NowPlusMinutes, AddsWholeMinutesToTheClock)
{
    int64_t before = utcNowSeconds();
    int64_t shifted = nowPlusMinutes(-90);
    int64_t after = utcNowSeconds();
    EXPECT_GE(shifted, before - 5400);
    EXPECT_LE(shifted, after - 5400);
    EXPECT_GT(before, 1700000000);  // 64-bit seconds since 1970, not a tick count
}

}  // namespace
