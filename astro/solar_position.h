// Where the Sun stands overhead at a moment, and Greenwich sidereal time:
// the classical low-precision solar theory with epoch 1900.0. Stateless and
// safe on any thread, apart from nowPlusMinutes reading the clock.
// Platform-independent.
#pragma once
#include <cstdint>

#include "platform/clock.h"

constexpr double degreesToRadians = 0.017453292519943295;

struct SunEquatorial {
    double rightAscension;  // degrees, 0 <= value < 360
    double declination;     // degrees
    double distance;        // astronomical units
    double trueLongitude;   // degrees, not reduced
};

struct SubsolarPoint {
    double longitude;  // radians, east positive, -pi..pi
    double latitude;   // radians
};

// The current time plus 60 * minutes, in seconds since 1970 UTC.
int64_t nowPlusMinutes(int32_t minutes);

// Days since -4712 January 1, 12:00; month is 0..11.
double julianDate(int year, int month, int day, int hour, int minute, int second);

// Greenwich mean sidereal time in hours, 0 <= value < 24.
double siderealHours(double julianDay);

// Mean obliquity of the ecliptic in degrees (Laskar's polynomial).
double meanObliquity(double julianDay);

// Eccentric anomaly in radians for a mean anomaly in degrees.
double solveKepler(double meanAnomalyDegrees, double eccentricity);

SunEquatorial sunEquatorial(double julianDay);

SubsolarPoint solarPosition(const UtcTime& time);
