// Surface shading: how the Sun lights every output pixel. A point gets a day
// colour and a night colour from the same surface colour, blended across a
// transition band around the terminator; on a globe the atmosphere adds an
// inner glow near the limb, a rim and a halo outside the disc.
// Platform-independent; pure functions over a per-render record.
//
// Call sequence of a render: makeShadingConstants once (after solarPosition),
// then for every pixel dayNightTerms, and either shadeSurface (on the Earth)
// or applyHalo (off the Earth, over the background and stars). The record is
// owned by the render and only read by the per-pixel functions, so renders on
// several threads never share state beyond the read-only palette.
#pragma once
#include <cstdint>

#include "astro/solar_position.h"
#include "render/rgb24.h"
#include "settings/view_settings.h"

constexpr int transitionTableSize = 257;

// Everything the pixel loop needs from the settings and the Sun's position,
// computed once per render.
struct ShadingConstants {
    // The Sun, with the products that the cosine of its zenith angle reuses.
    double sunLongitude, sunLatitude;  // radians
    double sinSunLatitude;
    double cosSunLatitudeCosSunLongitude;
    double sinSunLongitudeCosSunLatitude;

    bool dayView, nightView;
    double transitionMinutesEquator, transitionMinutesPolar;

    // Day side.
    int dayColor, dayBrightness, dayContrast;
    int urbanVisibility;
    int thrDay;     // urban values at or below it stay unchanged
    double urbVis;  // greying per unit of urban value
    int sunReflectionBrightness;
    double glintExp, glintB;

    // Night side.
    Rgb24 colorizationColor;
    double colI;
    int nightColor, nightBrightness, nightContrast;
    int earthShadowDarkness;
    double shadowD;  // darkening factor at the antisolar point
    double shadowS;
    int nightLightsBrightness;
    int thrNight;  // urban values at or below it give no city light
    double nlB;

    // Atmosphere.
    bool atmosphereEnabled;
    Rgb24 atmosphereInnerColor, atmosphereOuterColor;
    double outerRadius;  // Earth radius = 1
    double refr;         // disc distance where the inner glow starts
    double outerExp;
    double innerDen;

    double transitionTable[transitionTableSize];  // smooth step 0..1 over the day weight
    // urbanLevelAbove(urban, thrDay) and (urban, thrNight) for every map value.
    int32_t dayUrbanLevel[256];
    int32_t nightUrbanLevel[256];
    // Bounds of the transition band over every latitude, a little wider than
    // rounding could make them: a cosine at or below nightLow is full night
    // wherever it lies, one at or above dayHigh (and above nightHigh) full day.
    double nightLow, nightHigh, dayHigh;
    // The band's bounds over the cosines of latitude 0..1 that a unit vector
    // gives (dayNightTermsOfVector), by a series around the middle of each
    // bound's angles; unusable where those angles spread too far.
    struct NearCosine {
        bool usable;
        double center, cosCenter, sinCenter;
    } nightBound, dayBound;

    // Optional tables of the day and night colour adjustments (fillAdjustTable),
    // owned by the render; without them the adjustments are computed.
    const uint8_t* dayAdjust = nullptr;
    const uint8_t* nightAdjust = nullptr;
    int dayAdjustRowStep = 256, nightAdjustRowStep = 256;  // adjustTableRowStep of each
    // Optional tables of the sun reflection and the Earth's shadow over the
    // Sun's cosine (fillSunHeightTables), owned by the render; with them the
    // sun height is no longer worked out for every pixel.
    const struct SunHeightTable* reflectionTable = nullptr;
    const struct SunHeightTable* shadowTable = nullptr;
};

// A term of the sun height h = 1 - 2 acos(x) / pi (x the Sun's cosine on the
// day side, its negative on the night side) sampled over s = sqrt((1 - x) / 2),
// in which h is smooth, for linear interpolation. Each interval keeps a bound
// of how far the interpolation may lie from the exact term there, so that a
// channel is taken from the table only where the bound cannot change its
// truncation: the pictures stay byte for byte those of the exact terms.
constexpr int sunHeightIntervals = 2048;
struct SunHeightTable {
    double values[sunHeightIntervals + 1];
    float bounds[sunHeightIntervals];  // rounded up; infinite: always the exact term
};
// The reflection's glint, pow(h, glintExp) glintB 0.8 x 255, and the
// shadow's darkening factor, shadowD + (1 - pow(h, 2 shadowS + 1)) (1 - shadowD).
void fillSunHeightTables(const ShadingConstants& constants, SunHeightTable& reflection, SunHeightTable& shadow);
// Each of the two alone, for filling them side by side.
void fillReflectionTable(const ShadingConstants& constants, SunHeightTable& reflection);
void fillShadowTable(const ShadingConstants& constants, SunHeightTable& shadow);

// How the Sun stands over one point.
struct DayNightTerms {
    double cosZ;       // cosine of the Sun's zenith angle
    double sunHeight;  // 1 at the subsolar point, 0 on the terminator, -1 at the antisolar point
    double dayWeight;  // 1 full day .. 0 full night
};

// Where the transition band lies at a latitude, as cosines of the zenith angle.
struct TransitionBounds {
    double night;  // at or below: full night
    double day;    // at or above: full day
};

// What the maps give for an on-Earth pixel.
struct SurfaceSample {
    Rgb24 color;          // the map colour, already whitened by clouds
    int urban;            // city-lights value 0..255, 0 without an urban map
    double cloudOpacity;  // 0..1, 0 without a cloud map
};

ShadingConstants makeShadingConstants(const ViewSettings& settings, const SubsolarPoint& sun);

// An urban value above a density threshold (thrDay or thrNight), spread over
// 0..254: the city-light palette index at full night and the strength of the
// grey urban areas by day; 0 at or below the threshold.
int urbanLevelAbove(int urban, int threshold);

// Cosine of the angle between the point (longitude, latitude) and the
// subsolar point (sunLongitude, sunLatitude), all in radians.
double sunCosine(double sunLongitude, double sunLatitude, double longitude, double latitude);

// Saturation, contrast (pivoting on 80) and brightness, each -100..100, applied
// in place and clamped to 0..255; returns the incoming colour's luminance.
int adjustColor(Rgb24& rgb, int color, int brightness, int contrast);

// adjustColor as a table of 256 x 256 bytes: entry lum x 256 + c is what a
// channel c of a colour of luminance lum becomes.
constexpr int adjustTableSize = 256 * 256;
void fillAdjustTable(uint8_t* table, int color, int brightness, int contrast);
// The distance between a filled table's rows as a render reads them: 256,
// or 0 when every row is the first (without saturation and contrast the
// adjustment does not depend on the luminance), so that each thread of the
// render keeps 256 bytes of the table in its cache instead of 64 K.
int adjustTableRowStep(const uint8_t* table);

TransitionBounds transitionBounds(const ShadingConstants& constants, double latitude);
DayNightTerms dayNightTerms(const ShadingConstants& constants, double longitude, double latitude);

// The factors of the Sun's cosine that depend on the latitude alone, with the
// transition band there, and those that depend on the longitude alone: a map
// view computes them once per row and once per column. Combined by
// dayNightTermsOf, they give bit for bit what dayNightTerms gives, except
// that the sun height is worked out only where a stage reads it (the sun
// reflection by day, the Earth's shadow by night) and is 0 elsewhere.
struct LatitudeTerms {
    double sinLatitude, cosLatitude;
    double sinProduct;  // sin(latitude) sin(sun latitude)
    double cosProduct;  // cos(sun latitude) cos(sun longitude) cos(latitude)
    TransitionBounds band;
};
struct LongitudeTerms {
    double cosLongitude;
    double sinProduct;  // sin(sun longitude) cos(sun latitude) sin(longitude)
};
LatitudeTerms latitudeTerms(const ShadingConstants& constants, double latitude);
LongitudeTerms longitudeTerms(const ShadingConstants& constants, double longitude);
DayNightTerms dayNightTermsOf(const ShadingConstants& constants, const LatitudeTerms& latitude,
                              const LongitudeTerms& longitude);

// dayNightTermsOf for a single point, as a globe view meets them: the
// transition band of the latitude is worked out only where the cosine falls
// inside the band's widest bounds. Bit for bit what dayNightTermsOf gives
// from latitudeTerms(latitude) and longitudeTerms(longitude), with the sun
// height likewise only where a stage reads it.
DayNightTerms dayNightTermsAt(const ShadingConstants& constants, double longitude, double latitude);

// dayNightTermsAt from the point's unit vector (cos(latitude) cos(longitude),
// cos(latitude) sin(longitude), sin(latitude)) instead of its angles: the
// Sun's cosine as their dot product with the Sun's direction, which lies
// within a few units of the last place of the angles' cosine; inside the
// transition band the band's bounds come from the vector's cos(latitude).
// False where that could move a pixel to another step of the blend: the
// caller then takes dayNightTermsAt.
bool dayNightTermsOfVector(const ShadingConstants& constants, double x, double y, double z, DayNightTerms& terms);
// Whether the city-light palette step of an urban value at a day weight
// lies farther from the next step than dayNightTermsOfVector's rounding of
// the weight could move it (always where the value gives no light).
bool cityLightStepClear(const ShadingConstants& constants, int urban, double dayWeight);

// The two shadings of a surface colour; each is black where its weight is 0.
Rgb24 dayColorOf(const ShadingConstants& constants, const SurfaceSample& sample, const DayNightTerms& terms);
Rgb24 nightColorOf(const ShadingConstants& constants, const SurfaceSample& sample, const DayNightTerms& terms);
Rgb24 blendDayNight(const ShadingConstants& constants, Rgb24 day, Rgb24 night, double dayWeight);

// The atmosphere's glow over the disc near the limb (only when it is on).
Rgb24 applyInnerGlow(const ShadingConstants& constants, Rgb24 color, double discDistance, double cosZ);
// The soft edge of the disc toward the background, with or without atmosphere.
Rgb24 applyRim(const ShadingConstants& constants, Rgb24 color, Rgb24 background, double discDistance, double cosZ);
// The halo outside the disc, over background and stars (only when it is on).
Rgb24 applyHalo(const ShadingConstants& constants, Rgb24 color, double discDistance, double cosZ);

// The whole on-Earth pipeline: day and night colour, blend, inner glow, rim.
Rgb24 shadeSurface(const ShadingConstants& constants, const SurfaceSample& sample, const DayNightTerms& terms,
                   Rgb24 background, double discDistance);
// shadeSurface written straight into a picture's pixel (blue, green, red),
// which spares putting the colour together into three bytes and taking it
// apart again: the processor does that through memory, slowly.
void shadeSurfaceInto(const ShadingConstants& constants, const SurfaceSample& sample, const DayNightTerms& terms,
                      const Rgb24& background, double discDistance, uint8_t* pixel);
