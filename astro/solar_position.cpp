// The solar theory of astro/solar_position.h, with exactly its published
// constants and steps, so that pictures agree to the pixel between builds.
// Platform-independent.
#include "astro/solar_position.h"

#include <cmath>

namespace {

// The sidereal time and orbit series count centuries from epoch1900, the obliquity series units of
// 100 centuries from j2000; their coefficients hold only with their own epoch.
constexpr double epoch1900 = 2415020.0;
constexpr double daysPerCentury = 36525.0;
constexpr double j2000 = 2451545.0;
constexpr double daysPer100Centuries = 3652500.0;

// Rounding down, unlike fmod, also brings negative angles into range: -30 gives -30 + 360 = 330.
double reduceDegrees(double angle)
{
    return angle - 360.0 * std::floor(angle / 360.0);
}

}  // namespace

int64_t nowPlusMinutes(int32_t minutes)
{
    // Widened before multiplying, as 32 bits would overflow beyond 35791394 minutes.
    return utcNowSeconds() + 60 * static_cast<int64_t>(minutes);
}

double julianDate(int year, int month, int day, int hour, int minute, int second)
{
    int y = year;
    int m = month + 1;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // last. 2000 January 1, 12:00 gives y 1999, m 13, b -13, and 2452653 + 428 + 1 - 13 - 1524.5 +
    // 0.5 = 2451545.
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    // The Gregorian calendar starts on 1582 October 5 (month index 9); the
    // test looks at the date as given, before the January/February shift.
    int b = 0;
    bool julianCalendar = year < 1582 || (year == 1582 && month < 9) || (year == 1582 && month == 9 && day < 5);
    if (!julianCalendar) {
        int a = y / 100;
        b = 2 - a + a / 4;
    }
    double yearDays = std::trunc(365.25 * (y + 4716));
    double monthDays = -std::trunc(-30.6001 * (m + 1));
    return yearDays + monthDays + day + b - 1524.5 + (second + 60.0 * minute + 3600.0 * hour) / 86400.0;
}

double siderealHours(double julianDay)
{
    double x = julianDay + 0.5;
    // Julian days turn at noon, so the half day finds the midnight before: the polynomial is taken
    // there, and the time since then is added at the faster sidereal rate. 2451545.0 splits into
    // midnight 2451544.5 and fraction 0.5.
    double a = std::floor(x);
    double dayFraction = x - a;
    double t = (a - 0.5 - epoch1900) / daysPerCentury;
    double g = 6.6460656 + 2400.051262 * t + 0.00002581 * t * t + 24.0 * dayFraction * 1.002737908;
    return g - 24.0 * std::floor(g / 24.0);
}

double meanObliquity(double julianDay)
{
    static const double coefficients[10] = {
        -1.3002583333333335,   -0.00043055555555555555, 0.5553472222222222,   -0.014272222222222223,
        -0.06935277777777778,  -0.010847222222222222,   0.001977777777777778, 0.007741666666666667,
        0.0016083333333333334, 0.0006805555555555556,
    };
    constexpr double obliquityJ2000 = 23.43929111111111;
    double u = (julianDay - j2000) / daysPer100Centuries;
    // Beyond 10000 years from j2000 the high powers would take over the sum, so the constant term
    // stands alone.
    if (std::fabs(u) >= 1.0)
        return obliquityJ2000;
    double sum = obliquityJ2000;
    double power = 1.0;
    for (double c : coefficients) {
        power *= u;
        sum += c * power;
    }
    return sum;
}

double solveKepler(double meanAnomalyDegrees, double eccentricity)
{
    double meanAnomaly = meanAnomalyDegrees * degreesToRadians;
    double e = meanAnomaly;
    double residual;
    // Newton's method, starting from the mean anomaly. The residual is measured before each step,
    // so the result is one correction better than the value tested.
    do {
        residual = e - eccentricity * std::sin(e) - meanAnomaly;
        e -= residual / (1.0 - eccentricity * std::cos(e));
    } while (std::fabs(residual) > 1e-6);
    return e;
}

SunEquatorial sunEquatorial(double julianDay)
{
    double t = (julianDay - epoch1900) / daysPerCentury;
    double meanAnomaly = reduceDegrees(358.47583 + 35999.04975 * t - 0.00015 * t * t - 0.0000033 * t * t * t);
    double e = 0.01675104 - 0.0000418 * t - 0.000000126 * t * t;
    double eccentricAnomaly = solveKepler(meanAnomaly, e);

    // atan yields -90..90 degrees; doubling and reducing restores the full circle. An eccentric
    // anomaly of 270 degrees gives a half near -45, hence a true anomaly near 270.
    double half = std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * std::tan(eccentricAnomaly / 2.0)) / degreesToRadians;
    double trueAnomaly = reduceDegrees(2.0 * half);
    double meanLongitude = reduceDegrees(36000.76892 * t + 279.69668 + 0.0003025 * t * t);
    double trueLongitude = meanLongitude + trueAnomaly - meanAnomaly;

    SunEquatorial sun;
    sun.trueLongitude = trueLongitude;
    sun.distance = (1.0 - e * e) * 1.0000002 / (1.0 + e * std::cos(trueAnomaly * degreesToRadians));
    double obliquity = meanObliquity(julianDay) * degreesToRadians;
    double lambda = trueLongitude * degreesToRadians;
    double alpha = std::atan2(std::sin(lambda) * std::cos(obliquity), std::cos(lambda)) / degreesToRadians;
    sun.rightAscension = reduceDegrees(alpha);
    sun.declination = std::asin(std::sin(obliquity) * std::sin(lambda)) / degreesToRadians;
    return sun;
}

SubsolarPoint solarPosition(const UtcTime& time)
{
    double jd = julianDate(time.yearsSince1900 + 1900, time.month, time.day, time.hour, time.minute, time.second);
    SunEquatorial sun = sunEquatorial(jd);
    // Both terms lie within one turn, so a single correction suffices: 350 - 10 = 340 becomes -20.
    // Hour angle grows westward, so the sign flips below, giving 20 degrees east.
    double hourAngle = 15.0 * siderealHours(jd) - sun.rightAscension;
    if (hourAngle > 180.0)
        hourAngle -= 360.0;
    else if (hourAngle < -180.0)
        hourAngle += 360.0;
    return SubsolarPoint{-hourAngle * degreesToRadians, sun.declination * degreesToRadians};
}
