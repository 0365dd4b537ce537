// Surface shading: the per-render shading constants and the per-pixel day,
// night, blend and atmosphere stages. Implements render/surface_shading.h.
// Platform-independent. Every real result becomes a channel by truncation
// toward zero; the blend factors lie in 0..1, so channels stay in 0..255
// without clamping except where adjustColor clamps.
#include "render/surface_shading.h"

#include <climits>
#include <cmath>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "render/night_light_palette.h"

namespace {

constexpr double pi = 3.14159265358979323846;
// 1.04 pi, halved: the zenith angle at which a band of no width switches
// from night to day lies 3.6 degrees beyond the geometric horizon.
constexpr double transitionArc = 3.267256359733385 / 2;
constexpr double minutesPerDay = 1440;
// The sun height tables run over s from 0 (x = 1) to sqrt(1/2) (x = 0).
constexpr double sunHeightSpan = 0.70710678118654752440;

// The channels of a colour while the stages work on it, held in named
// fields so that they stay in registers from stage to stage.
struct Channels {
    int red, green, blue;
};

Channels channelsOf(Rgb24 rgb)
{
    return Channels{rgb.red, rgb.green, rgb.blue};
}

// A stage's formula f(channel, which) applied to each channel (0 red, 1
// green, 2 blue).
template <typename Formula>
Channels eachChannel(const Channels& ch, Formula f)
{
    return Channels{f(ch.red, 0), f(ch.green, 1), f(ch.blue, 2)};
}

int channelOf(Rgb24 rgb, int i)
{
    return i == 0 ? rgb.red : i == 1 ? rgb.green : rgb.blue;
}

Rgb24 rgbOf(ColorRef color)
{
    return Rgb24{colorRed(color), colorGreen(color), colorBlue(color)};
}

// A stage's result as a byte each, as the picture keeps it: within 0..255
// by construction, and taken modulo 256 like a byte for the settings beyond
// the dialogs' ranges. The stages pass channels as whole ints between them
// rather than as three bytes, which the processor would have to take apart
// and put together again at every stage.
int byteOf(int value)
{
    return value & 0xFF;
}

Channels narrowed(const Channels& ch)
{
    return Channels{byteOf(ch.red), byteOf(ch.green), byteOf(ch.blue)};
}

// The stages keep channels within 0..255 by construction, so this only
// narrows the type.
Rgb24 rgbOf(const Channels& ch)
{
    return Rgb24{static_cast<uint8_t>(ch.red), static_cast<uint8_t>(ch.green), static_cast<uint8_t>(ch.blue)};
}

// Toward zero. Settings outside the dialogs' ranges (a record that no file
// check has seen) can drive a term beyond the int range or make it no
// number: it is held to the range's ends, and no number counts as 0, so that
// a table index made from it stays inside its table.
int truncated(double value)
{
#if defined(__SSE2__) || defined(_M_X64)
    // The processor truncates every value inside the int range in one
    // instruction and gives INT_MIN for all the others, which the checks below
    // then sort out.
    int fast = _mm_cvttsd_si32(_mm_set_sd(value));
    if (fast != INT_MIN)
        return fast;
#endif
    if (!(value > -2147483648.0))
        return std::isnan(value) ? 0 : INT_MIN;
    if (!(value < 2147483647.0))
        return INT_MAX;
    return static_cast<int>(value);
}

int clampChannel(int value)
{
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

// One channel through saturation (toward the luminance) and contrast
// (pivoting on 80): the first two steps of adjustedChannel.
int contrastedChannel(int c, int lum, int color, int contrast)
{
    double f = color < 0 ? 1 + color / 100.0 : 1 + 2 * color / 100.0;
    double o = (1 - f) * lum;
    c = truncated(o + f * c);

    double g = 1 + contrast / 100.0;
    double h = (1 - g) * 80;
    return truncated(h + g * c);
}

// The last step of adjustedChannel, brightness, clamped to 0..255.
int brightenedChannel(int c, int brightness)
{
    if (brightness < 1) {
        double factor = 1 + brightness / 100.0;
        c = truncated(factor * c);
    } else {
        double j = (100 - brightness) / 100.0;
        c = j == 0 ? 255 : c < 0 ? 0 : truncated(255 * std::pow(c / 255.0, j));
    }
    return clampChannel(c);
}

// One channel through saturation, contrast and brightness, clamped to
// 0..255: the whole of adjustColor for a channel, so that a table of it
// gives the same bytes.
int adjustedChannel(int c, int lum, int color, int brightness, int contrast)
{
    return brightenedChannel(contrastedChannel(c, lum, color, contrast), brightness);
}

// adjustColor through its table, rowStep bytes from one luminance's row to
// the next; returns the incoming colour's luminance.
int adjustByTable(const uint8_t* table, int rowStep, Channels& ch)
{
    int lum = (2 * ch.red + 5 * ch.green + ch.blue) / 8;
    const uint8_t* row = table + lum * rowStep;
    ch = Channels{row[ch.red], row[ch.green], row[ch.blue]};
    return lum;
}

// adjustColor itself, for a render without its tables.
int adjustChannels(Channels& ch, int color, int brightness, int contrast)
{
    Rgb24 rgb = rgbOf(ch);
    int lum = adjustColor(rgb, color, brightness, contrast);
    ch = channelsOf(rgb);
    return lum;
}

// Each channel moved toward target by the fraction k: trunc(c + k (target - c)).
Channels mix(const Channels& color, const Channels& target, double k)
{
    auto toward = [k](int c, int t) { return byteOf(truncated(c + k * (t - c))); };
    return Channels{toward(color.red, target.red), toward(color.green, target.green), toward(color.blue, target.blue)};
}

// The same products in the same order as sunCosine, so that the per-render
// shortcut gives bit-identical results.
double sunCosineOf(double sinSunLatitude, double cosSunLatitudeCosSunLongitude, double sinSunLongitudeCosSunLatitude,
                   double longitude, double sinLatitude, double cosLatitude)
{
    return sinLatitude * sinSunLatitude + cosSunLatitudeCosSunLongitude * cosLatitude * std::cos(longitude) +
           sinSunLongitudeCosSunLatitude * std::sin(longitude) * cosLatitude;
}

double boundsMinutes(const ShadingConstants& k, double cosLatitude)
{
    return k.transitionMinutesEquator + (k.transitionMinutesPolar - k.transitionMinutesEquator) * (1 - cosLatitude);
}

TransitionBounds boundsAt(const ShadingConstants& k, double cosLatitude)
{
    double h = boundsMinutes(k, cosLatitude) / minutesPerDay;
    return TransitionBounds{std::cos((1 + h) * transitionArc), std::cos((1 - 3 * h) * transitionArc)};
}

// Rounding can put the cosine a hair beyond 1 at the subsolar point (or
// beyond -1 at its antipode), where acos has no value; the angle is then 0
// (or pi).
double sunHeightOf(double cosZ)
{
    double bounded = cosZ > 1 ? 1 : cosZ < -1 ? -1 : cosZ;
    return 1 - 2 * std::acos(bounded) / pi;
}

// A table term's bound over an interval: the largest distance between the
// interpolation and the exact term at its middle and near its ends, four
// times over, and room for the rounding of either computation. Intervals
// whose terms bend too much for that to be safe, and the last two, where the
// height reaches 0 and a power below 1 bends without limit, always take the
// exact term.
template <typename Term>
void fillSunHeightTable(SunHeightTable& table, Term term)
{
    constexpr double step = sunHeightSpan / sunHeightIntervals;
    // The last node lies a rounding below x = 0 without the bound.
    auto exactAt = [&](double s) {
        double x = 1 - 2 * s * s;
        return term(x > 0 ? x : 0.0);
    };
    for (int i = 0; i <= sunHeightIntervals; i++)
        table.values[i] = exactAt(i * step);
    constexpr double fractions[] = {1.0 / 8, 1.0 / 2, 7.0 / 8};
    for (int i = 0; i < sunHeightIntervals; i++) {
        double a = table.values[i], b = table.values[i + 1];
        double largest = 0;
        for (double f : fractions) {
            double distance = std::fabs(a + f * (b - a) - exactAt((i + f) * step));
            largest = distance > largest || std::isnan(distance) ? distance : largest;
        }
        double bound = 4 * largest + 1e-9 * (1 + std::fabs(a) + std::fabs(b));
        bool safe = bound < 0.25 && std::isfinite(a) && std::isfinite(b) && i < sunHeightIntervals - 2;
        // A float keeps the bound to a few parts in 10^7: a hundredth more covers its rounding.
        table.bounds[i] = safe ? static_cast<float>(bound * 1.01) : HUGE_VALF;
    }
}

// Whether a value lies farther from a whole number than the rounding of two
// ways of working it out could move it.
bool clearOfWholeNumbers(double value)
{
    constexpr double margin = 1e-9;
    if (!(value > -1e9 && value < 1e9))
        return false;
    double fraction = std::fabs(value - static_cast<double>(static_cast<int64_t>(value)));
    return fraction > margin && fraction < 1 - margin;
}

double weightInBand(const TransitionBounds& band, double cosZ)
{
    if (cosZ <= band.night)
        return 0;
    if (cosZ >= band.day)
        return 1;
    return (cosZ - band.night) / (band.day - band.night);
}

// Whether a stage reads the sun height of a point: the reflection by day
// and the shadow by night, each unless its table stands in.
bool heightRead(const ShadingConstants& k, double cosZ)
{
    // The tables are there in nearly every render: they are asked first.
    return (!k.reflectionTable && cosZ > 0 && k.sunReflectionBrightness >= 1) ||
           (!k.shadowTable && cosZ < 0 && k.earthShadowDarkness >= 1);
}

void fillTransitionTable(double* table)
{
    for (int i = 0; i < transitionTableSize; i++)
        table[i] = (std::sin(-pi / 2 + i * pi / 256) + 1) / 2;
}

// The lowest and highest cosine over the angles lo..hi (radians).
struct CosineRange {
    double low, high;
};

CosineRange cosineRange(double lo, double hi)
{
    if (!(hi - lo < 2 * pi))
        return CosineRange{-1, 1};
    double a = std::cos(lo), b = std::cos(hi);
    CosineRange range = {a < b ? a : b, a < b ? b : a};
    // A multiple of pi inside (or a hair outside) the angles is an extreme:
    // odd ones give -1, even ones 1.
    constexpr double slack = 1e-9;
    for (double m = std::ceil((lo - slack) / pi); m * pi <= hi + slack; m++) {
        if (std::fmod(m, 2.0) == 0)
            range.high = 1;
        else
            range.low = -1;
    }
    return range;
}

// cos(angle) for an angle near near.center: cos(center) cos(d) -
// sin(center) sin(d) with d = angle - center, cos(d) and sin(d) from their
// series to d^12 and d^13, which leave out less than 1e-19 for |d| up to
// 0.25; a few units of the last place from the library's cos, at a fraction
// of its cost.
double cosineNear(const ShadingConstants::NearCosine& near, double angle)
{
    double d = angle - near.center, d2 = d * d;
    double cosD = 1.0 / 479001600;  // 1/12!, then down to 1/0!, the signs alternating
    for (double coefficient : {-1.0 / 3628800, 1.0 / 40320, -1.0 / 720, 1.0 / 24, -1.0 / 2, 1.0})
        cosD = coefficient + d2 * cosD;
    double sinD = 1.0 / 6227020800;  // 1/13!, then down to 1/1!
    for (double coefficient : {-1.0 / 39916800, 1.0 / 362880, -1.0 / 5040, 1.0 / 120, -1.0 / 6, 1.0})
        sinD = coefficient + d2 * sinD;
    sinD *= d;
    return near.cosCenter * cosD - near.sinCenter * sinD;
}

ShadingConstants::NearCosine nearCosineOver(double lo, double hi)
{
    constexpr double reach = 0.25;
    ShadingConstants::NearCosine near = {};
    near.center = (lo + hi) / 2;
    near.usable = std::isfinite(near.center) && std::fabs(hi - lo) / 2 < reach;
    near.cosCenter = std::cos(near.center);
    near.sinCenter = std::sin(near.center);
    return near;
}

// boundsAt for a cosine of latitude in 0..1 by the series where they are usable.
TransitionBounds boundsNear(const ShadingConstants& k, double cosLatitude)
{
    if (!(k.nightBound.usable && k.dayBound.usable && cosLatitude >= 0 && cosLatitude <= 1))
        return boundsAt(k, cosLatitude);
    double h = boundsMinutes(k, cosLatitude) / minutesPerDay;
    return TransitionBounds{cosineNear(k.nightBound, (1 + h) * transitionArc),
                            cosineNear(k.dayBound, (1 - 3 * h) * transitionArc)};
}

void fillNearBounds(ShadingConstants& k)
{
    double hEquator = boundsMinutes(k, 1) / minutesPerDay, hPole = boundsMinutes(k, 0) / minutesPerDay;
    double hLow = hEquator < hPole ? hEquator : hPole, hHigh = hEquator < hPole ? hPole : hEquator;
    k.nightBound = nearCosineOver((1 + hLow) * transitionArc, (1 + hHigh) * transitionArc);
    k.dayBound = nearCosineOver((1 - 3 * hHigh) * transitionArc, (1 - 3 * hLow) * transitionArc);
}

// Where the transition band can lie at any latitude (cosines of the
// latitude from -1 to 1, the minutes moving linearly between the two
// settings), widened by far more than the rounding of boundsAt, so that a
// cosine beyond these bounds is beyond the band of its own latitude too.
void fillBandEnvelope(ShadingConstants& k)
{
    double hEquator = boundsMinutes(k, 1) / minutesPerDay, hFar = boundsMinutes(k, -1) / minutesPerDay;
    double hLow = hEquator < hFar ? hEquator : hFar, hHigh = hEquator < hFar ? hFar : hEquator;
    CosineRange night = cosineRange((1 + hLow) * transitionArc, (1 + hHigh) * transitionArc);
    CosineRange day = cosineRange((1 - 3 * hHigh) * transitionArc, (1 - 3 * hLow) * transitionArc);
    constexpr double margin = 1e-9;
    bool finite = std::isfinite(hLow) && std::isfinite(hHigh);
    k.nightLow = finite ? night.low - margin : -2;
    k.nightHigh = finite ? night.high + margin : 2;
    k.dayHigh = finite ? day.high + margin : 2;
}

void fillUrbanLevels(int32_t* levels, int threshold)
{
    for (int urban = 0; urban < 256; urban++)
        levels[urban] = urbanLevelAbove(urban, threshold);
}

// urbanLevelAbove by table for the values a map holds.
int urbanLevelOf(const int32_t* levels, int urban, int threshold)
{
    return urban >= 0 && urban < 256 ? levels[urban] : urbanLevelAbove(urban, threshold);
}

Channels greyUrbanAreas(const ShadingConstants& k, const Channels& color, int lum, const SurfaceSample& sample)
{
    int urban = urbanLevelOf(k.dayUrbanLevel, sample.urban, k.thrDay);
    if (urban == 0 || k.urbanVisibility == 0)
        return color;
    double amount = urban * k.urbVis * (1 - sample.cloudOpacity);
    int grey = byteOf(lum);
    return mix(color, Channels{grey, grey, grey}, amount);
}

double glintOf(const ShadingConstants& k, double sunHeight)
{
    return std::pow(sunHeight, k.glintExp) * k.glintB * 0.8 * 255;
}

double shadowFactorOf(const ShadingConstants& k, double sunHeight)
{
    double depth = std::pow(-sunHeight, 2 * k.shadowS + 1);
    return k.shadowD + (1 - depth) * (1 - k.shadowD);
}

// Where a table interval's bound says the value may lie, and the rounding of
// the formulas around it.
struct TableValue {
    double value, bound;
};

// The table's value at x (0..1, a hair beyond 1 where rounding overshoots).
TableValue tableValueAt(const SunHeightTable& table, double x)
{
    double s = x >= 1 ? 0 : std::sqrt((1 - x) * 0.5);
    double position = s * (sunHeightIntervals / sunHeightSpan);
    int i = static_cast<int>(position);
    if (i >= sunHeightIntervals)
        i = sunHeightIntervals - 1;
    double a = table.values[i];
    return TableValue{a + (position - i) * (table.values[i + 1] - a), table.bounds[i]};
}

// The truncation of a result that may lie anywhere within bound (below 1)
// of value, or -1 when the ends of that range could truncate differently:
// when the value is negative or no number, or its fraction lies within the
// bound of the next whole number or below the bound. The difference of a
// value and its truncation is exact.
int certainTruncation(double value, double bound)
{
    int whole = truncated(value);
    double fraction = value - whole;
    return fraction >= bound && fraction < 1 - bound ? whole : -1;
}

// The reflection from its table; false where a channel could differ from
// the exact term's (the caller then works it out).
bool reflectionByTable(const SunHeightTable& table, Channels& color, double cosZ)
{
    TableValue glint = tableValueAt(table, cosZ);
    // An infinite bound (no number neither) is never certain.
    if (!(glint.bound < 1))
        return false;
    double keep = (255 - glint.value) / 255;
    // The channel's own weight (1 - c / 255) only shrinks the glint's error.
    Channels ch =
        eachChannel(color, [&](int c, int) { return certainTruncation(glint.value + keep * c, glint.bound); });
    if ((ch.red | ch.green | ch.blue) < 0)
        return false;
    color = narrowed(ch);
    return true;
}

bool shadowByTable(const SunHeightTable& table, Channels& color, double cosZ)
{
    TableValue factor = tableValueAt(table, -cosZ);
    if (!(factor.bound < 1.0 / 256))
        return false;
    Channels ch = eachChannel(color, [&](int c, int) { return certainTruncation(c * factor.value, c * factor.bound); });
    if ((ch.red | ch.green | ch.blue) < 0)
        return false;
    color = narrowed(ch);
    return true;
}

Channels addSunReflection(const ShadingConstants& k, Channels color, const DayNightTerms& terms)
{
    if (!(terms.cosZ > 0) || k.sunReflectionBrightness < 1)
        return color;
    if (k.reflectionTable && reflectionByTable(*k.reflectionTable, color, terms.cosZ))
        return color;
    // With the table the terms carry no sun height.
    double glint = glintOf(k, k.reflectionTable ? sunHeightOf(terms.cosZ) : terms.sunHeight);
    double keep = (255 - glint) / 255;
    return narrowed(eachChannel(color, [&](int c, int) { return truncated(glint + keep * c); }));
}

Channels colorize(const ShadingConstants& k, Channels ch)
{
    double luminance = (2 * ch.red + 5 * ch.green + ch.blue) / 2040.0;
    return narrowed(eachChannel(
        ch, [&](int c, int i) { return truncated(c + k.colI * (channelOf(k.colorizationColor, i) * luminance - c)); }));
}

Channels darkenByEarthShadow(const ShadingConstants& k, Channels color, const DayNightTerms& terms)
{
    if (!(terms.cosZ < 0) || k.earthShadowDarkness < 1)
        return color;
    if (k.shadowTable && shadowByTable(*k.shadowTable, color, terms.cosZ))
        return color;
    double factor = shadowFactorOf(k, k.shadowTable ? sunHeightOf(terms.cosZ) : terms.sunHeight);
    return narrowed(eachChannel(color, [&](int c, int) { return truncated(c * factor); }));
}

Channels addCityLights(const ShadingConstants& k, const Channels& color, const SurfaceSample& sample, double dayWeight)
{
    int lights = urbanLevelOf(k.nightUrbanLevel, sample.urban, k.thrNight);
    if (lights <= 0 || k.nightLightsBrightness == 0)
        return color;
    double night = 1 - dayWeight;
    double amount = k.nlB * night * (1 - sample.cloudOpacity);
    int index = truncated(lights * (night * night * night));
    return mix(color, channelsOf(nightLightPalette[index]), amount);
}

// How much of the lit atmosphere's colour a point shows; night gets a
// quadratic fall-off so the glow fades past the terminator.
double atmosphereLighting(double cosZ)
{
    return cosZ > 0 ? 0.5 + 0.5 * cosZ : 0.5 * (1 + cosZ) * (1 + cosZ);
}

}  // namespace

// A stage that is off never reads its table.
void fillReflectionTable(const ShadingConstants& k, SunHeightTable& reflection)
{
    if (k.sunReflectionBrightness >= 1)
        fillSunHeightTable(reflection, [&k](double x) { return glintOf(k, sunHeightOf(x)); });
}

void fillShadowTable(const ShadingConstants& k, SunHeightTable& shadow)
{
    if (k.earthShadowDarkness >= 1)
        fillSunHeightTable(shadow, [&k](double x) { return shadowFactorOf(k, sunHeightOf(-x)); });
}

void fillSunHeightTables(const ShadingConstants& k, SunHeightTable& reflection, SunHeightTable& shadow)
{
    fillReflectionTable(k, reflection);
    fillShadowTable(k, shadow);
}

int urbanLevelAbove(int urban, int threshold)
{
    int value = truncated((urban - threshold) / (255.001 - threshold) * 255);
    return value < 0 ? 0 : value;
}

ShadingConstants makeShadingConstants(const ViewSettings& s, const SubsolarPoint& sun)
{
    ShadingConstants k = {};
    k.sunLongitude = sun.longitude;
    k.sunLatitude = sun.latitude;
    k.sinSunLatitude = std::sin(sun.latitude);
    k.cosSunLatitudeCosSunLongitude = std::cos(sun.latitude) * std::cos(sun.longitude);
    k.sinSunLongitudeCosSunLatitude = std::sin(sun.longitude) * std::cos(sun.latitude);

    k.dayView = s.dayViewEnabled != 0;
    k.nightView = s.nightViewEnabled != 0;
    k.transitionMinutesEquator = s.transitionMinutesEquator;
    k.transitionMinutesPolar = s.transitionMinutesPolar;

    k.dayColor = s.dayColor;
    k.dayBrightness = s.dayBrightness;
    k.dayContrast = s.dayContrast;
    k.urbanVisibility = s.urbanVisibility;
    k.thrDay = 255 - (s.urbanDensity * 255) / 100;
    k.urbVis = s.urbanVisibility / 100.0 / 255;
    k.sunReflectionBrightness = s.sunReflectionBrightness;
    k.glintExp = (100 - s.sunReflectionSize) / 10.0;
    k.glintB = s.sunReflectionBrightness / 100.0;

    k.colorizationColor = rgbOf(s.colorizationColor);
    k.colI = s.colorizationIntensity / 100.0;
    k.nightColor = s.nightColor;
    k.nightBrightness = s.nightBrightness;
    k.nightContrast = s.nightContrast;
    k.earthShadowDarkness = s.earthShadowDarkness;
    // Night view alone has no terminator to deepen the shadow from.
    k.shadowD = k.nightView && !k.dayView ? 1 : 1 - s.earthShadowDarkness / 100.0;
    k.shadowS = 1 - s.earthShadowSize / 100.0;
    k.nightLightsBrightness = s.nightLightsBrightness;
    k.thrNight = 255 - (s.nightLightsDensity * 255) / 100;
    k.nlB = s.nightLightsBrightness / 100.0;

    k.atmosphereEnabled = s.atmosphereEnabled != 0;
    k.atmosphereInnerColor = rgbOf(s.atmosphereInnerColor);
    k.atmosphereOuterColor = rgbOf(s.atmosphereOuterColor);
    k.outerRadius = 1 + s.atmosphereThickness / 1000.0;
    k.refr = 1 - s.atmosphereRefraction / 100.0;
    k.outerExp = 2 * (1 - s.atmosphereOuterDensity / 100.0);
    k.innerDen = s.atmosphereInnerDensity / 100.0;

    fillTransitionTable(k.transitionTable);
    fillUrbanLevels(k.dayUrbanLevel, k.thrDay);
    fillUrbanLevels(k.nightUrbanLevel, k.thrNight);
    fillBandEnvelope(k);
    fillNearBounds(k);
    return k;
}

double sunCosine(double sunLongitude, double sunLatitude, double longitude, double latitude)
{
    return sunCosineOf(std::sin(sunLatitude), std::cos(sunLatitude) * std::cos(sunLongitude),
                       std::sin(sunLongitude) * std::cos(sunLatitude), longitude, std::sin(latitude),
                       std::cos(latitude));
}

int adjustColor(Rgb24& rgb, int color, int brightness, int contrast)
{
    Channels ch = channelsOf(rgb);
    int lum = (2 * ch.red + 5 * ch.green + ch.blue) / 8;
    ch = eachChannel(ch, [&](int c, int) { return adjustedChannel(c, lum, color, brightness, contrast); });
    rgb = rgbOf(ch);
    return lum;
}

void fillAdjustTable(uint8_t* table, int color, int brightness, int contrast)
{
    // The brightness step (a power for every entry otherwise) depends on the
    // channel after contrast alone, which mostly lies in 0..255.
    int brightened[256];
    for (int c = 0; c < 256; c++)
        brightened[c] = brightenedChannel(c, brightness);
    for (int lum = 0; lum < 256; lum++)
        for (int c = 0; c < 256; c++) {
            int contrasted = contrastedChannel(c, lum, color, contrast);
            int adjusted = contrasted >= 0 && contrasted < 256 ? brightened[contrasted]
                                                               : brightenedChannel(contrasted, brightness);
            table[lum * 256 + c] = static_cast<uint8_t>(adjusted);
        }
}

int adjustTableRowStep(const uint8_t* table)
{
    for (int lum = 1; lum < 256; lum++)
        if (std::memcmp(table + lum * 256, table, 256) != 0)
            return 256;
    return 0;
}

TransitionBounds transitionBounds(const ShadingConstants& constants, double latitude)
{
    return boundsAt(constants, std::cos(latitude));
}

LatitudeTerms latitudeTerms(const ShadingConstants& k, double latitude)
{
    LatitudeTerms t;
    t.sinLatitude = std::sin(latitude);
    t.cosLatitude = std::cos(latitude);
    t.sinProduct = t.sinLatitude * k.sinSunLatitude;
    t.cosProduct = k.cosSunLatitudeCosSunLongitude * t.cosLatitude;
    t.band = boundsAt(k, t.cosLatitude);
    return t;
}

LongitudeTerms longitudeTerms(const ShadingConstants& k, double longitude)
{
    return LongitudeTerms{std::cos(longitude), k.sinSunLongitudeCosSunLatitude * std::sin(longitude)};
}

DayNightTerms dayNightTermsOf(const ShadingConstants& k, const LatitudeTerms& lat, const LongitudeTerms& lon)
{
    if (k.dayView && k.nightView) {
        // The same products, summed in the same order, as sunCosineOf.
        double cosZ = lat.sinProduct + lat.cosProduct * lon.cosLongitude + lon.sinProduct * lat.cosLatitude;
        return DayNightTerms{cosZ, heightRead(k, cosZ) ? sunHeightOf(cosZ) : 0, weightInBand(lat.band, cosZ)};
    }
    if (k.nightView)
        return DayNightTerms{-1, -1, 0};
    return DayNightTerms{0, 0, 1};
}

DayNightTerms dayNightTermsAt(const ShadingConstants& k, double longitude, double latitude)
{
    if (!(k.dayView && k.nightView))
        return dayNightTermsOf(k, LatitudeTerms{}, LongitudeTerms{});
    double sinLatitude = std::sin(latitude), cosLatitude = std::cos(latitude);
    double sinProduct = sinLatitude * k.sinSunLatitude;
    double cosProduct = k.cosSunLatitudeCosSunLongitude * cosLatitude;
    double lonSinProduct = k.sinSunLongitudeCosSunLatitude * std::sin(longitude);
    // The same products, summed in the same order, as dayNightTermsOf.
    double cosZ = sinProduct + cosProduct * std::cos(longitude) + lonSinProduct * cosLatitude;
    double weight;
    if (cosZ <= k.nightLow)
        weight = 0;
    else if (cosZ >= k.dayHigh && cosZ > k.nightHigh)
        weight = 1;
    else
        weight = weightInBand(boundsAt(k, cosLatitude), cosZ);
    return DayNightTerms{cosZ, heightRead(k, cosZ) ? sunHeightOf(cosZ) : 0, weight};
}

bool dayNightTermsOfVector(const ShadingConstants& k, double x, double y, double z, DayNightTerms& terms)
{
    if (!(k.dayView && k.nightView)) {
        terms = dayNightTermsOf(k, LatitudeTerms{}, LongitudeTerms{});
        return true;
    }
    double cosZ = z * k.sinSunLatitude + x * k.cosSunLatitudeCosSunLongitude + y * k.sinSunLongitudeCosSunLatitude;
    double weight;
    if (cosZ <= k.nightLow) {
        weight = 0;
    } else if (cosZ >= k.dayHigh && cosZ > k.nightHigh) {
        weight = 1;
    } else {
        TransitionBounds band = boundsNear(k, std::sqrt(x * x + y * y));
        // Beside a bound the exact bound could put the cosine on its other side.
        constexpr double boundMargin = 1e-12;
        if (std::fabs(cosZ - band.night) <= boundMargin || std::fabs(cosZ - band.day) <= boundMargin)
            return false;
        weight = weightInBand(band, cosZ);
        // The blend's step of the band is the exact weight's; at the band's
        // ends, where a weight is 0 or 1, the steps are too small to show.
        if (weight > 0 && weight < 1 && !clearOfWholeNumbers(256 * weight))
            return false;
    }
    terms = DayNightTerms{cosZ, heightRead(k, cosZ) ? sunHeightOf(cosZ) : 0, weight};
    return true;
}

bool cityLightStepClear(const ShadingConstants& k, int urban, double dayWeight)
{
    int lights = urbanLevelOf(k.nightUrbanLevel, urban, k.thrNight);
    if (lights <= 0 || k.nightLightsBrightness == 0)
        return true;
    double night = 1 - dayWeight;
    // The same product as addCityLights truncates for the palette's index.
    return clearOfWholeNumbers(lights * (night * night * night));
}

DayNightTerms dayNightTerms(const ShadingConstants& k, double longitude, double latitude)
{
    if (k.dayView && k.nightView) {
        double sinLatitude = std::sin(latitude);
        double cosLatitude = std::cos(latitude);
        double cosZ = sunCosineOf(k.sinSunLatitude, k.cosSunLatitudeCosSunLongitude, k.sinSunLongitudeCosSunLatitude,
                                  longitude, sinLatitude, cosLatitude);
        return DayNightTerms{cosZ, sunHeightOf(cosZ), weightInBand(boundsAt(k, cosLatitude), cosZ)};
    }
    if (k.nightView)
        return DayNightTerms{-1, -1, 0};
    // Day view alone, or neither: everything day, evenly half lit, no reflection.
    return DayNightTerms{0, 0, 1};
}

namespace {

Channels dayChannels(const ShadingConstants& k, const SurfaceSample& sample, const DayNightTerms& terms)
{
    if (!(terms.dayWeight > 0))
        return Channels{0, 0, 0};
    Channels color = channelsOf(sample.color);
    int lum = k.dayAdjust ? adjustByTable(k.dayAdjust, k.dayAdjustRowStep, color)
                          : adjustChannels(color, k.dayColor, k.dayBrightness, k.dayContrast);
    color = greyUrbanAreas(k, color, lum, sample);
    return addSunReflection(k, color, terms);
}

Channels nightChannels(const ShadingConstants& k, const SurfaceSample& sample, const DayNightTerms& terms)
{
    if (!(terms.dayWeight < 1))
        return Channels{0, 0, 0};
    Channels color = colorize(k, channelsOf(sample.color));
    if (k.nightAdjust)
        adjustByTable(k.nightAdjust, k.nightAdjustRowStep, color);
    else
        adjustChannels(color, k.nightColor, k.nightBrightness, k.nightContrast);
    color = darkenByEarthShadow(k, color, terms);
    return addCityLights(k, color, sample, terms.dayWeight);
}

Channels blendChannels(const ShadingConstants& k, const Channels& day, const Channels& night, double dayWeight)
{
    double t = k.transitionTable[truncated(256 * dayWeight)];
    // Fully one side: mix gives that side's colour exactly.
    if (t == 0)
        return night;
    if (t == 1)
        return day;
    return mix(night, day, t);
}

Channels innerGlowChannels(const ShadingConstants& k, const Channels& color, double discDistance, double cosZ)
{
    if (!k.atmosphereEnabled || !(discDistance > k.refr))
        return color;
    double lighting = atmosphereLighting(cosZ);
    Channels glow =
        eachChannel(channelsOf(k.atmosphereInnerColor), [&](int c, int) { return truncated(lighting * c); });
    double amount = (discDistance - k.refr) / (1 - k.refr) * k.innerDen;
    return mix(color, narrowed(glow), amount);
}

Channels rimChannels(const ShadingConstants& k, const Channels& color, const Rgb24& background, double discDistance,
                     double cosZ)
{
    if (!(discDistance > 0.98 && discDistance <= 1))
        return color;
    double weight = std::pow((discDistance - 0.98) / 0.02, 5);
    Channels target = channelsOf(background);
    if (k.atmosphereEnabled)
        target = mix(target, channelsOf(k.atmosphereOuterColor), 0.5 + 0.5 * cosZ);
    return mix(color, target, weight);
}

}  // namespace

Rgb24 dayColorOf(const ShadingConstants& k, const SurfaceSample& sample, const DayNightTerms& terms)
{
    return rgbOf(dayChannels(k, sample, terms));
}

Rgb24 nightColorOf(const ShadingConstants& k, const SurfaceSample& sample, const DayNightTerms& terms)
{
    return rgbOf(nightChannels(k, sample, terms));
}

Rgb24 blendDayNight(const ShadingConstants& k, Rgb24 day, Rgb24 night, double dayWeight)
{
    return rgbOf(blendChannels(k, channelsOf(day), channelsOf(night), dayWeight));
}

Rgb24 applyInnerGlow(const ShadingConstants& k, Rgb24 color, double discDistance, double cosZ)
{
    return rgbOf(innerGlowChannels(k, channelsOf(color), discDistance, cosZ));
}

Rgb24 applyRim(const ShadingConstants& k, Rgb24 color, Rgb24 background, double discDistance, double cosZ)
{
    return rgbOf(rimChannels(k, channelsOf(color), background, discDistance, cosZ));
}

Rgb24 applyHalo(const ShadingConstants& k, Rgb24 color, double discDistance, double cosZ)
{
    if (!k.atmosphereEnabled || !(discDistance > 1 && discDistance <= k.outerRadius))
        return color;
    double x = (discDistance - 1) / (k.outerRadius - 1);
    double strength = std::pow(1 - x, k.outerExp) * (0.5 + 0.5 * cosZ);
    return rgbOf(mix(channelsOf(color), channelsOf(k.atmosphereOuterColor), strength));
}

namespace {

[[gnu::always_inline]] inline Channels surfaceChannels(const ShadingConstants& k, const SurfaceSample& sample,
                                                       const DayNightTerms& terms, const Rgb24& background,
                                                       double discDistance)
{
    Channels day = dayChannels(k, sample, terms);
    Channels night = nightChannels(k, sample, terms);
    Channels color = blendChannels(k, day, night, terms.dayWeight);
    color = innerGlowChannels(k, color, discDistance, terms.cosZ);
    return rimChannels(k, color, background, discDistance, terms.cosZ);
}

}  // namespace

[[gnu::flatten]] Rgb24 shadeSurface(const ShadingConstants& k, const SurfaceSample& sample, const DayNightTerms& terms,
                                    Rgb24 background, double discDistance)
{
    return rgbOf(surfaceChannels(k, sample, terms, background, discDistance));
}

[[gnu::flatten]] void shadeSurfaceInto(const ShadingConstants& k, const SurfaceSample& sample,
                                       const DayNightTerms& terms, const Rgb24& background, double discDistance,
                                       uint8_t* pixel)
{
    Channels color = surfaceChannels(k, sample, terms, background, discDistance);
    pixel[0] = static_cast<uint8_t>(color.blue);
    pixel[1] = static_cast<uint8_t>(color.green);
    pixel[2] = static_cast<uint8_t>(color.red);
}
