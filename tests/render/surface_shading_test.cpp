// Tests of the surface shading: colour adjustment, the transition band, the
// day and night colours, the blend, the atmosphere and the city-lights palette.
#include "render/surface_shading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

#include "render/night_light_palette.h"

// Checks the shading of one pixel stage by stage, against colours worked out by hand. Each test
// starts from neutral settings, switches on the effect it looks at, turns the settings into
// ShadingConstants and, for most surface tests, asks for the DayNightTerms of a point at a chosen
// zenith angle. The constants are a snapshot, so they must be made again after a setting changes.
// The terms then feed the day colour, the night colour and the whole surface shading, while rim,
// glow and halo take a disc distance and a Sun cosine directly. Colour bytes are printed as int,
// because a stream would show them as characters.
std::ostream& operator<<(std::ostream& out, Rgb24 c)
{
    return out << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")";
}

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double degree = pi / 180;

// Both views on, the usual 90/120-minute band, every other effect off, so
// that each test switches on exactly what it looks at.
ViewSettings neutralSettings()
{
    // Zeroing matters: 0 is the neutral middle of the colour, brightness and contrast settings and
    // leaves reflection, shadow, lights and atmosphere without effect.
    ViewSettings s = {};
    s.dayViewEnabled = 1;
    s.nightViewEnabled = 1;
    s.transitionMinutesEquator = 90;
    s.transitionMinutesPolar = 120;
    return s;
}

// A Sun over the equator, so that points on the equator lie at a zenith
// angle equal to their longitude difference.
const SubsolarPoint equatorSun = {0.4, 0};

// Works because at latitude 0 the cosine of the Sun's zenith angle is just the cosine of the
// longitude difference. Negative angles give points west of the Sun, and 180 gives the antipode.
DayNightTerms termsAtZenith(const ShadingConstants& k, double zenithDegrees)
{
    return dayNightTerms(k, equatorSun.longitude + zenithDegrees * degree, 0);
}

// The expected lum belongs to the colour that goes in: a colour darkened to black by brightness
// -100 still reports 81.
struct AdjustCase {
    Rgb24 in;
    int color, brightness, contrast;
    Rgb24 out;
    int lum;
};

TEST(AdjustColor, SaturationContrastBrightnessAndTheirExtremes)
{
    const AdjustCase cases[] = {
        {{10, 200, 40}, 0, 0, 0, {10, 200, 40}, 132},      // all neutral: unchanged
        {{30, 30, 30}, 0, 0, 100, {0, 0, 0}, 30},          // contrast 100: -20, clamped
        {{30, 30, 30}, 0, -50, 100, {0, 0, 0}, 30},        // -20 darkened stays clamped
        {{30, 30, 30}, 0, 50, 100, {0, 0, 0}, 30},         // negative under a power gives 0
        {{30, 30, 30}, 0, 100, 100, {255, 255, 255}, 30},  // brightness 100: all white, even negatives
        {{0, 0, 0}, 0, 100, 0, {255, 255, 255}, 0},
        {{100, 50, 200}, 0, 0, -100, {80, 80, 80}, 81},  // contrast -100: everything at the pivot
        {{100, 50, 200}, 0, -100, 0, {0, 0, 0}, 81},     // brightness -100: black
        {{255, 255, 255}, 0, -100, -100, {0, 0, 0}, 255},
        {{101, 50, 201}, 0, -50, 0, {50, 25, 100}, 81},     // halved, truncated
        {{0, 64, 255}, 0, 50, 0, {0, 127, 255}, 71},        // square root curve
        {{30, 200, 30}, 0, 50, 100, {0, 255, 0}, 136},      // 320 stays above 255 and clamps
        {{10, 200, 40}, -100, 0, 0, {132, 132, 132}, 132},  // colour -100: grey of the luminance
        {{10, 200, 40}, 100, 0, 0, {0, 255, 0}, 132},       // colour 100: triple saturation, clamped
        {{100, 50, 200}, 50, 0, 0, {119, 19, 255}, 81},     // colour 50: double saturation
    };
    for (const AdjustCase& c : cases) {
        Rgb24 rgb = c.in;
        int lum = adjustColor(rgb, c.color, c.brightness, c.contrast);
        EXPECT_EQ(rgb, c.out) << c.in << " color " << c.color << " brightness " << c.brightness << " contrast "
                              << c.contrast;
        EXPECT_EQ(lum, c.lum) << c.in;
    }
}

// The table of the colour adjustment gives adjustColor's bytes for every
// colour, inside the dialogs' ranges and beyond them (a record no check has
// seen), where the brightness's power and the clamps meet channels far
// outside 0..255.
TEST(ColorAdjustment, TheTableGivesAdjustColorsBytes)
{
    struct Setting {
        int color, brightness, contrast;
    };
    const Setting settings[] = {{0, 0, 0},       {0, 50, 0},     {30, 70, 40},  {-60, -30, -20},
                                {100, 100, 100}, {0, 99, -100},  {100, 1, 100}, {250, 40, 300},
                                {-300, 150, 0},  {0, 230, -250}, {50, -180, 90}};
    auto table = std::make_unique<uint8_t[]>(adjustTableSize);
    for (const Setting& setting : settings) {
        fillAdjustTable(table.get(), setting.color, setting.brightness, setting.contrast);
        // Without saturation and contrast one row serves every luminance
        // (so it may too where everything ends at 0 or 255).
        int rowStep = adjustTableRowStep(table.get());
        if (setting.color == 0 && setting.contrast == 0) {
            EXPECT_EQ(rowStep, 0) << "brightness " << setting.brightness;
        }
        int wrong = 0;
        for (int red = 0; red < 256; red += 3)
            for (int green = 0; green < 256; green += 5)
                for (int blue = 0; blue < 256; blue += 7) {
                    Rgb24 exact = {static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)};
                    int lum = adjustColor(exact, setting.color, setting.brightness, setting.contrast);
                    const uint8_t* row = table.get() + lum * rowStep;
                    wrong += !(exact == Rgb24{row[red], row[green], row[blue]});
                }
        EXPECT_EQ(wrong, 0) << "color " << setting.color << " brightness " << setting.brightness << " contrast "
                            << setting.contrast;
    }
    fillAdjustTable(table.get(), -20, -40, -30);  // the night side's usual adjustment
    EXPECT_EQ(adjustTableRowStep(table.get()), 256);
}

// night and day are cosines of the Sun's zenith angle at the two ends of the band, so night is the
// smaller number and belongs to the larger angle.
struct BandCase {
    int equatorMinutes, polarMinutes;
    double latitude;
    double night, day;
};

TEST(TransitionBand, WidensFromTheEquatorToThePoles)
{
    const double collapsed = std::cos(0.52 * pi);
    const BandCase cases[] = {
        {90, 120, 0, -0.1642, 0.2411},       {90, 120, pi / 2, -0.1977, 0.3387},
        {90, 120, -pi / 2, -0.1977, 0.3387}, {90, 120, pi / 3, -0.1809, 0.2903},  // halfway in minutes: 105
        {0, 0, 0, collapsed, collapsed},     {0, 0, 1.2, collapsed, collapsed},
    };
    for (const BandCase& c : cases) {
        ViewSettings s = neutralSettings();
        s.transitionMinutesEquator = c.equatorMinutes;
        s.transitionMinutesPolar = c.polarMinutes;
        ShadingConstants k = makeShadingConstants(s, equatorSun);
        TransitionBounds band = transitionBounds(k, c.latitude);
        EXPECT_NEAR(band.night, c.night, 1e-4) << c.equatorMinutes << "/" << c.polarMinutes << " at " << c.latitude;
        EXPECT_NEAR(band.day, c.day, 1e-4) << c.equatorMinutes << "/" << c.polarMinutes << " at " << c.latitude;
    }
}

TEST(TransitionBand, WithoutWidthSwitchesBeyondTheHorizon)
{
    ViewSettings s = neutralSettings();
    s.transitionMinutesEquator = 0;
    s.transitionMinutesPolar = 0;
    ShadingConstants k = makeShadingConstants(s, equatorSun);
    // With both ends equal there is no width to divide by, so the weight has to jump from 1 to 0,
    // here between 93.5 and 93.7 degrees.
    EXPECT_EQ(termsAtZenith(k, 90).dayWeight, 1);
    EXPECT_EQ(termsAtZenith(k, 93.5).dayWeight, 1);
    EXPECT_EQ(termsAtZenith(k, 93.7).dayWeight, 0);
}

TEST(TransitionBand, DayWeightRisesAcrossTheBand)
{
    ShadingConstants k = makeShadingConstants(neutralSettings(), equatorSun);
    double previous = 0;
    // Both limits sit just inside the equator's band of 99.45 to 76.05 degrees, so the weight must
    // stay strictly between 0 and 1. The angle falls from step to step, meaning the Sun climbs and
    // the weight may not drop.
    for (double zenith = 99.4; zenith >= 76.1; zenith -= 0.5) {
        double weight = termsAtZenith(k, zenith).dayWeight;
        EXPECT_GT(weight, 0) << zenith;
        EXPECT_LT(weight, 1) << zenith;
        EXPECT_GE(weight, previous) << zenith;
        previous = weight;
    }
}

struct SunCase {
    double sunLongitude, sunLatitude;
};

TEST(SunCosine, SubsolarPointTerminatorAndAntipode)
{
    // The Suns include one on each tropic and one at longitude pi, so that some of the sums below
    // pass pi; no wrapping is needed, as sine and cosine repeat.
    const SunCase suns[] = {{0, 0}, {0.4, 0}, {-2.1, 23.44 * degree}, {3.0, -23.44 * degree}, {pi, 0.1}};
    for (const SunCase& sun : suns) {
        double ls = sun.sunLongitude, ps = sun.sunLatitude;
        EXPECT_NEAR(sunCosine(ls, ps, ls, ps), 1, 1e-12) << ls << ", " << ps;
        EXPECT_NEAR(sunCosine(ls, ps, ls + pi, -ps), -1, 1e-12) << ls << ", " << ps;
        EXPECT_NEAR(sunCosine(ls, ps, ls + pi / 2, 0), 0, 1e-12) << ls << ", " << ps;
        // A quarter turn along the Sun's own meridian. For a southern Sun this latitude lies
        // beyond the pole, yet the formula still gives 0.
        EXPECT_NEAR(sunCosine(ls, ps, ls, ps - pi / 2), 0, 1e-12) << ls << ", " << ps;
    }
}

TEST(SunCosine, SunHeightIsDefinedEvenWhereRoundingOvershoots)
{
    // Over a grid of Sun positions the cosine at the subsolar point itself
    // lands a hair above 1 now and then; the height must stay 1, never NaN.
    ViewSettings s = neutralSettings();
    for (int i = -12; i <= 12; i++) {
        for (int j = -4; j <= 4; j++) {
            SubsolarPoint sun = {i * pi / 12.3, j * 0.1};
            ShadingConstants k = makeShadingConstants(s, sun);
            DayNightTerms top = dayNightTerms(k, sun.longitude, sun.latitude);
            DayNightTerms bottom = dayNightTerms(k, sun.longitude + pi, -sun.latitude);
            // An inverse cosine of a value above 1 would be NaN, and NaN fails EXPECT_NEAR. The
            // tolerance is wider than for the cosine itself because near 1 a tiny error in a
            // cosine becomes a much larger one in the angle.
            EXPECT_NEAR(top.sunHeight, 1, 1e-6) << sun.longitude << ", " << sun.latitude;
            EXPECT_NEAR(bottom.sunHeight, -1, 1e-6) << sun.longitude << ", " << sun.latitude;
            EXPECT_NEAR(dayNightTerms(k, sun.longitude + pi / 2, 0).sunHeight, 0, 1e-9);
        }
    }
}

TEST(DayNight, AwayFromTheBandDayStaysDayAndNightStaysNight)
{
    // Day, night and shared effects are all switched on here, so a wrong mix of the two sides
    // would show in the result.
    ViewSettings s = neutralSettings();
    s.dayBrightness = 30;
    s.nightBrightness = -60;
    s.colorizationIntensity = 50;
    s.colorizationColor = makeColor(40, 60, 200);
    s.sunReflectionBrightness = 40;
    s.sunReflectionSize = 60;
    s.earthShadowDarkness = 70;
    s.earthShadowSize = 50;
    ShadingConstants k = makeShadingConstants(s, equatorSun);
    const SurfaceSample sample = {{120, 90, 60}, 0, 0};
    const Rgb24 background = {0, 0, 0};

    // 75.9 is just on the day side of the band's end at 76.05 degrees, and the negative angles
    // repeat the check west of the Sun.
    for (double zenith : {0.0, 20.0, 45.0, 70.0, 75.9, -30.0, -75.9}) {
        DayNightTerms t = termsAtZenith(k, zenith);
        EXPECT_EQ(t.dayWeight, 1) << zenith;
        EXPECT_EQ(shadeSurface(k, sample, t, background, 0), dayColorOf(k, sample, t)) << zenith;
        // The side with no weight comes back black instead of being shaded, so its colour is
        // meaningless unless the weight lets it in.
        EXPECT_EQ(nightColorOf(k, sample, t), (Rgb24{0, 0, 0})) << zenith;
    }
    // 99.5 is just past the night end at 99.45 degrees.
    for (double zenith : {99.5, 110.0, 150.0, 180.0, -99.5, -140.0}) {
        DayNightTerms t = termsAtZenith(k, zenith);
        EXPECT_EQ(t.dayWeight, 0) << zenith;
        EXPECT_EQ(shadeSurface(k, sample, t, background, 0), nightColorOf(k, sample, t)) << zenith;
        EXPECT_EQ(dayColorOf(k, sample, t), (Rgb24{0, 0, 0})) << zenith;
    }
    // Off the equator the band is wider; a point far on either side stays put.
    SubsolarPoint northernSun = {-1.0, 0.4};
    ShadingConstants n = makeShadingConstants(s, northernSun);
    // At a pole the band spans 70.2 to 101.4 degrees, so 60 and 115 degrees from the Sun lie
    // outside it even where it is widest.
    EXPECT_EQ(dayNightTerms(n, -1.0, 0.4 + 60 * degree).dayWeight, 1);
    EXPECT_EQ(dayNightTerms(n, -1.0, 0.4 - 115 * degree).dayWeight, 0);
}

// Over the whole sphere, with a wide band that reaches far toward the
// poles: where the point's vector gives the terms, they are the angles' but
// for rounding, at the same step of the blend.
TEST(DayNight, TermsOfThePointsVectorAreTheAnglesTerms)
{
    ViewSettings s = neutralSettings();
    s.transitionMinutesEquator = 60;
    s.transitionMinutesPolar = 300;
    ShadingConstants k = makeShadingConstants(s, SubsolarPoint{0.4, 0.35});
    int inBand = 0, fromVector = 0;
    for (double latitude = -pi / 2; latitude <= pi / 2; latitude += 0.0031)
        for (double longitude = -pi; longitude < pi; longitude += 0.0029) {
            DayNightTerms exact = dayNightTermsAt(k, longitude, latitude);
            double x = std::cos(latitude) * std::cos(longitude), y = std::cos(latitude) * std::sin(longitude);
            DayNightTerms terms;
            bool band = exact.dayWeight > 0 && exact.dayWeight < 1;
            inBand += band ? 1 : 0;
            if (!dayNightTermsOfVector(k, x, y, std::sin(latitude), terms))
                continue;
            fromVector += band ? 1 : 0;
            EXPECT_NEAR(terms.cosZ, exact.cosZ, 1e-15);
            EXPECT_NEAR(terms.dayWeight, exact.dayWeight, 1e-12);
            ASSERT_EQ(static_cast<int>(256 * terms.dayWeight), static_cast<int>(256 * exact.dayWeight))
                << longitude << ", " << latitude;
        }
    EXPECT_GT(inBand, 1000);
    EXPECT_GT(fromVector, inBand * 99 / 100);
}

// The palette's index of the brightest urban value at a weight that puts
// it on a step's edge, and beside it.
TEST(DayNight, CityLightStepsNearAnEdgeAreNotClear)
{
    ViewSettings s = neutralSettings();
    s.nightLightsBrightness = 100;
    s.nightLightsDensity = 100;
    ShadingConstants k = makeShadingConstants(s, equatorSun);
    ASSERT_EQ(urbanLevelAbove(255, k.thrNight), 254);
    double onEdge = 1 - std::cbrt(0.5);  // 254 x (1 - w)^3 = 127
    EXPECT_FALSE(cityLightStepClear(k, 255, onEdge));
    EXPECT_TRUE(cityLightStepClear(k, 255, onEdge + 0.001));
    EXPECT_TRUE(cityLightStepClear(k, 0, onEdge));  // no light
    s.nightLightsBrightness = 0;
    EXPECT_TRUE(cityLightStepClear(makeShadingConstants(s, equatorSun), 255, onEdge));
}

TEST(DayNight, DayViewAloneHasNoReflectionShadowOrLights)
{
    ViewSettings s = neutralSettings();
    // With one view off, the day weight no longer depends on the Sun: it is 1 even at the
    // antipode, so night effects that are set to full strength must not appear.
    s.nightViewEnabled = 0;
    s.sunReflectionBrightness = 100;
    s.sunReflectionSize = 80;
    s.earthShadowDarkness = 100;
    s.nightLightsBrightness = 100;
    s.nightLightsDensity = 100;
    ShadingConstants k = makeShadingConstants(s, equatorSun);
    const SurfaceSample sample = {{120, 90, 60}, 200, 0};
    for (double zenith : {0.0, 60.0, 90.0, 120.0, 180.0}) {
        DayNightTerms t = termsAtZenith(k, zenith);
        EXPECT_EQ(t.dayWeight, 1);
        EXPECT_EQ(shadeSurface(k, sample, t, Rgb24{0, 0, 0}, 0), sample.color) << zenith;
    }
}

TEST(DayNight, NightViewAloneHasNoShadowAndFullLights)
{
    ViewSettings s = neutralSettings();
    s.dayViewEnabled = 0;
    // Full darkness would turn the antipode black if the shadow were applied; the unchanged colour
    // at 180 degrees shows that it is not.
    s.earthShadowDarkness = 100;
    s.nightLightsBrightness = 100;
    s.nightLightsDensity = 100;
    ShadingConstants k = makeShadingConstants(s, equatorSun);
    const SurfaceSample dark = {{120, 90, 60}, 0, 0};
    const SurfaceSample city = {{120, 90, 60}, 255, 0};
    for (double zenith : {0.0, 90.0, 180.0}) {
        DayNightTerms t = termsAtZenith(k, zenith);
        EXPECT_EQ(t.dayWeight, 0);
        EXPECT_EQ(shadeSurface(k, dark, t, Rgb24{0, 0, 0}, 0), dark.color) << zenith;
        // The highest light value, 255, lands on palette entry 254 at full density, and at full
        // brightness the palette colour replaces the surface entirely. With the day view off this
        // holds at noon as well.
        EXPECT_EQ(shadeSurface(k, city, t, Rgb24{0, 0, 0}, 0), nightLightPalette[254]) << zenith;
    }
}

TEST(DayColor, SunlightReflectionOnlyOnTheDaySide)
{
    ViewSettings s = neutralSettings();
    s.sunReflectionBrightness = 50;  // 0.5 * 0.8 * 255 = 102 at the subsolar point
    s.sunReflectionSize = 100;       // exponent 0: the same everywhere on the day side
    ShadingConstants k = makeShadingConstants(s, equatorSun);
    const SurfaceSample sample = {{100, 0, 255}, 0, 0};
    // The reflection moves each channel 0.4 of the way to 255: 100 gains 155 * 0.4 = 62, 0 gains
    // 102, and 255 has no room left.
    EXPECT_EQ(dayColorOf(k, sample, termsAtZenith(k, 0)), (Rgb24{162, 102, 255}));
    EXPECT_EQ(dayColorOf(k, sample, termsAtZenith(k, 80)), (Rgb24{162, 102, 255}));
    // Past the horizon but still partly day: no reflection.
    DayNightTerms past = termsAtZenith(k, 92);
    // Without this check the next one could fail for another reason, since a point with no day
    // weight gets a black day colour.
    ASSERT_GT(past.dayWeight, 0);
    EXPECT_EQ(dayColorOf(k, sample, past), sample.color);
}

TEST(DayColor, UrbanAreasTurnGreyUnlessClouded)
{
    ViewSettings s = neutralSettings();
    s.urbanVisibility = 100;
    s.urbanDensity = 100;  // every urban value above 0 counts; 255 greys by 254/255
    ShadingConstants k = makeShadingConstants(s, equatorSun);
    DayNightTerms noon = termsAtZenith(k, 0);
    // The grey is the luminance, 132. Red goes 254/255 of the way from 10 and ends at 131.5, cut
    // to 131; green comes down from 200 to 132.3, cut to 132.
    EXPECT_EQ(dayColorOf(k, SurfaceSample{{10, 200, 40}, 255, 0}, noon), (Rgb24{131, 132, 131}));
    // The last member of the sample marks cloud: with 1 the urban value is ignored, however high.
    EXPECT_EQ(dayColorOf(k, SurfaceSample{{10, 200, 40}, 255, 1}, noon), (Rgb24{10, 200, 40}));
    EXPECT_EQ(dayColorOf(k, SurfaceSample{{10, 200, 40}, 0, 0}, noon), (Rgb24{10, 200, 40}));
}

TEST(NightColor, EarthShadowDeepensTowardTheAntipode)
{
    ViewSettings s = neutralSettings();
    s.earthShadowDarkness = 70;
    s.earthShadowSize = 50;
    ShadingConstants k = makeShadingConstants(s, equatorSun);
    const SurfaceSample sample = {{200, 100, 50}, 0, 0};
    // Darkness 70 leaves 0.3 of the colour at the antipode: 200 becomes 60, 100 becomes 30 and 50
    // becomes 15.
    EXPECT_EQ(nightColorOf(k, sample, termsAtZenith(k, 180)), (Rgb24{60, 30, 15}));
    Rgb24 midway = nightColorOf(k, sample, termsAtZenith(k, 135));
    // Half way from the horizon to the antipode only the limits are checked: darker than the
    // surface, lighter than the deepest shadow.
    EXPECT_GT(midway.red, 60);
    EXPECT_LT(midway.red, 200);
}

struct SunHeightCase {
    int reflectionBrightness, reflectionSize, shadowDarkness, shadowSize;
};

// The sun reflection and the Earth's shadow taken from their tables give the
// bytes of the exact terms, at every Sun's cosine, for sizes whose powers
// bend either way (a glint exponent from 0 to 10) and at full strength.
TEST(SunHeightTables, GiveTheExactTermsBytes)
{
    const SunHeightCase cases[] = {
        {50, 50, 50, 50}, {100, 0, 100, 0}, {100, 100, 100, 100}, {30, 95, 1, 99}, {77, 3, 64, 12},
    };
    const Rgb24 colors[] = {{0, 0, 0}, {255, 255, 255}, {200, 100, 50}, {13, 141, 254}, {1, 128, 77}};
    auto tables = std::make_unique<SunHeightTable[]>(2);
    for (const SunHeightCase& c : cases) {
        ViewSettings s = neutralSettings();
        s.sunReflectionBrightness = c.reflectionBrightness;
        s.sunReflectionSize = c.reflectionSize;
        s.earthShadowDarkness = c.shadowDarkness;
        s.earthShadowSize = c.shadowSize;
        ShadingConstants exact = makeShadingConstants(s, equatorSun);
        ShadingConstants fast = exact;
        fillSunHeightTables(exact, tables[0], tables[1]);
        fast.reflectionTable = &tables[0];
        fast.shadowTable = &tables[1];
        int differing = 0;
        for (int step = 0; step <= 100000; step++) {
            // Dense toward the terminator, and toward the subsolar point and the antipode.
            double u = -1 + step / 50000.0, far = 1 - std::fabs(u);
            for (double cosZ : {u * u * u, std::copysign(1 - far * far * far, u)}) {
                DayNightTerms terms = {cosZ, 1 - 2 * std::acos(cosZ) / pi, 0.5};
                for (Rgb24 color : colors) {
                    SurfaceSample sample = {color, 0, 0};
                    if (dayColorOf(exact, sample, terms) != dayColorOf(fast, sample, terms) ||
                        nightColorOf(exact, sample, terms) != nightColorOf(fast, sample, terms))
                        differing++;
                }
            }
        }
        EXPECT_EQ(differing, 0) << c.reflectionBrightness << ", " << c.reflectionSize << ", " << c.shadowDarkness
                                << ", " << c.shadowSize;
    }
}

TEST(NightColor, CityLightsFollowThePaletteAndHideUnderClouds)
{
    ViewSettings s = neutralSettings();
    s.nightLightsBrightness = 100;
    s.nightLightsDensity = 100;
    ShadingConstants k = makeShadingConstants(s, equatorSun);
    DayNightTerms midnight = termsAtZenith(k, 180);
    EXPECT_EQ(nightColorOf(k, SurfaceSample{{20, 30, 40}, 255, 0}, midnight), nightLightPalette[254]);
    EXPECT_EQ(nightColorOf(k, SurfaceSample{{20, 30, 40}, 255, 1}, midnight), (Rgb24{20, 30, 40}));
    s.nightLightsDensity = 0;  // threshold 255: no value is above it
    // Changing s has no effect on constants already made, so they are built again for the new
    // density.
    k = makeShadingConstants(s, equatorSun);
    EXPECT_EQ(nightColorOf(k, SurfaceSample{{20, 30, 40}, 255, 0}, midnight), (Rgb24{20, 30, 40}));
}

TEST(Blend, EndsOfTheDayWeightTakeOneColour)
{
    ShadingConstants k = makeShadingConstants(neutralSettings(), equatorSun);
    const Rgb24 day = {250, 200, 10}, night = {5, 20, 90};
    EXPECT_EQ(blendDayNight(k, day, night, 1), day);
    EXPECT_EQ(blendDayNight(k, day, night, 0), night);
    // At half weight red is 5 + 245 * 0.5 = 127.5, cut to 127.
    EXPECT_EQ(blendDayNight(k, day, night, 0.5), (Rgb24{127, 110, 50}));  // T[128] = 0.5
}

// discDistance is measured in disc radii, so 1 is the limb. cosZ is the Sun's cosine and picks the
// colour to blend toward, but only with the atmosphere on.
struct RimCase {
    bool atmosphere;
    double discDistance, cosZ;
    Rgb24 out;
};

TEST(Rim, BlendsTheLimbTowardBackgroundOrAtmosphere)
{
    const Rgb24 color = {200, 100, 0}, background = {0, 64, 255};
    const RimCase cases[] = {
        {false, 0.99, 0.7, {193, 98, 7}},    // 0.5^5 of the way to the background
        {false, 0.98, 0.7, {200, 100, 0}},   // inside the rim
        {false, 0.999, 0.7, {45, 72, 197}},  // 0.95^5 near the edge
        {true, 0.999, 1.0, {52, 38, 23}},    // lit: toward the outer colour
        {true, 0.999, -1.0, {45, 72, 197}},  // unlit: toward the background
        {true, 0.999, 0.0, {49, 55, 109}},   // toward the point half way between them
        {true, 0.99, 1.0, {194, 97, 0}},    {true, 1.001, 1.0, {200, 100, 0}},  // off the disc: the halo's job
    };
    for (const RimCase& c : cases) {
        ViewSettings s = neutralSettings();
        s.atmosphereEnabled = c.atmosphere;
        s.atmosphereRefraction = 0;  // inner glow never reaches the disc
        s.atmosphereOuterColor = makeColor(10, 20, 30);
        ShadingConstants k = makeShadingConstants(s, equatorSun);
        EXPECT_EQ(applyRim(k, color, background, c.discDistance, c.cosZ), c.out)
            << c.atmosphere << " d " << c.discDistance << " cosZ " << c.cosZ;
    }
}

TEST(Atmosphere, InnerGlowGrowsTowardTheLimb)
{
    ViewSettings s = neutralSettings();
    s.atmosphereEnabled = 1;
    s.atmosphereRefraction = 50;  // glow from d = 0.5
    s.atmosphereInnerDensity = 100;
    s.atmosphereInnerColor = makeColor(0, 100, 200);
    ShadingConstants k = makeShadingConstants(s, equatorSun);
    const Rgb24 color = {100, 100, 100};
    EXPECT_EQ(applyInnerGlow(k, color, 0.5, 1), color);
    EXPECT_EQ(applyInnerGlow(k, color, 0.75, 1), (Rgb24{50, 100, 150}));
    EXPECT_EQ(applyInnerGlow(k, color, 1.0, 1), (Rgb24{0, 100, 200}));
    EXPECT_EQ(applyInnerGlow(k, color, 1.0, -1), (Rgb24{0, 0, 0}));  // unlit glow is black
    s.atmosphereEnabled = 0;
    EXPECT_EQ(applyInnerGlow(makeShadingConstants(s, equatorSun), color, 1.0, 1), color);
}

TEST(Atmosphere, HaloFadesOutToTheOuterRadiusUnlessFullyDense)
{
    ViewSettings s = neutralSettings();
    s.atmosphereEnabled = 1;
    s.atmosphereThickness = 40;     // outer radius 1.04
    s.atmosphereOuterDensity = 50;  // exponent 1
    s.atmosphereOuterColor = makeColor(200, 100, 0);
    ShadingConstants k = makeShadingConstants(s, equatorSun);
    const Rgb24 black = {0, 0, 0};
    EXPECT_EQ(applyHalo(k, black, 1.0, 1), black);  // on the disc: the rim's job
    EXPECT_EQ(applyHalo(k, black, 1.02, 1), (Rgb24{100, 50, 0}));
    EXPECT_EQ(applyHalo(k, black, 1.02, 0), (Rgb24{50, 25, 0}));
    EXPECT_EQ(applyHalo(k, black, 1.05, 1), black);  // beyond the outer radius

    s.atmosphereOuterDensity = 100;  // exponent 0: full strength out to the outer radius
    k = makeShadingConstants(s, equatorSun);
    EXPECT_EQ(applyHalo(k, black, 1.001, 1), (Rgb24{200, 100, 0}));
    EXPECT_EQ(applyHalo(k, black, 1.04, 1), (Rgb24{200, 100, 0}));
}

struct PaletteCase {
    int index;
    Rgb24 color;
};

TEST(NightLightPalette, PassesThroughItsFixedColours)
{
    const PaletteCase cases[] = {
        {0, {0, 0, 0}},         {1, {2, 16, 39}},       {16, {29, 32, 60}},
        {64, {98, 64, 78}},     {128, {167, 125, 91}},  {147, {255, 141, 71}},
        {192, {254, 140, 115}}, {232, {255, 226, 200}}, {255, {255, 254, 219}},
    };
    for (const PaletteCase& c : cases)
        EXPECT_EQ(nightLightPalette[c.index], c.color) << "entry " << c.index;
}

TEST(NightLightPalette, IsAnIrregularRampThatBrightens)
{
    int irregular = 0;
    // Starts at 2, so the jump from the black entry 0 to entry 1 is left out of the comparison.
    for (int i = 2; i < nightLightPaletteSize; i++) {
        Rgb24 a = nightLightPalette[i - 1], b = nightLightPalette[i];
        int step = (b.red + b.green + b.blue) - (a.red + a.green + a.blue);
        EXPECT_GE(step, -8) << "entry " << i;  // never a visible dip
        if (i + 1 < nightLightPaletteSize) {
            Rgb24 c = nightLightPalette[i + 1];
            // Counts the places where red changes its step. Along a straight ramp the step would
            // stay the same nearly everywhere, so a palette filled by plain interpolation would
            // score low.
            irregular += (c.red - b.red) != (b.red - a.red);
        }
    }
    EXPECT_GT(irregular, 50);
}

}  // namespace
