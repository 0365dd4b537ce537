// The main dialog's window-free computations (windows/core/main_dialog_rules.h).
// Platform-independent.
#include "windows/core/main_dialog_rules.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "settings/preferences.h"
#include "settings/view_settings.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double degreesPerRadian = 180.0 / pi;

// Truncation toward zero that does not lose a whole step to rounding, so
// that 100 % sits exactly in the middle of the slider.
int32_t truncateSteadily(double value)
{
    // The nudge is far smaller than any step shown but larger than the rounding error: 0.29 * 100
    // comes out just under 29 and would otherwise be cut to 28.
    return static_cast<int32_t>(value + (value >= 0 ? 1e-9 : -1e-9));
}

double clampTo(double value, double limit)
{
    return value > limit ? limit : value < -limit ? -limit : value;
}

// The number at the first digit at or after text, its end in *endOut; 0
// when there is no digit.
double readNumberFrom(const char* text, const char** endOut)
{
    // Skips signs as well as blanks and letters, so a "-12" reads as 12. The cast keeps the degree
    // sign 0xB0 from reaching isdigit as a negative value, which is undefined.
    while (*text && !std::isdigit(static_cast<unsigned char>(*text)))
        text++;
    if (!*text) {
        *endOut = text;
        return 0;
    }
    char* end = nullptr;
    double value = std::strtod(text, &end);
    *endOut = end;
    return value;
}

}  // namespace

double sliderToZoom(int32_t position)
{
    // Position 0 gives 0.01 rather than 0, and 500 gives exactly 1; above it, 750 gives 1 + 250 *
    // 4 / 500 = 3.
    if (position <= 500)
        return 0.01 + position * 0.99 / 500;
    return 1 + (position - 500) * 4.0 / 500;
}

int32_t zoomToSlider(double zoom)
{
    // Inverse of sliderToZoom, split at the same point, so both must change together. Nothing is
    // clamped: zoom 0 yields -5 and a zoom above 5 exceeds zoomSliderMaximum.
    if (zoom <= 1)
        return truncateSteadily((zoom - 0.01) * 500 / 0.99);
    return truncateSteadily((zoom - 1) * 500 * 0.25 + 500);
}

int32_t zoomPercent(double zoom)
{
    return truncateSteadily(zoom * 100);
}

int32_t fractionPercent(double fraction)
{
    return truncateSteadily(fraction * 100);
}

void formatViewpointText(double viewpointX, double viewpointY, char* textOut, size_t size)
{
    // Y runs downward from the pole: 0.25 gives 45 N, while an X of 0.25 gives -90, shown as 90.00
    // W.
    double latitude = (pi / 2 - viewpointY * pi) * degreesPerRadian;
    double longitude = (viewpointX * 2 * pi - pi) * degreesPerRadian;
    std::snprintf(textOut, size, "%.2f\xB0 %s   %.2f\xB0 %s", std::fabs(latitude), latitude < 0 ? "S" : "N",
                  std::fabs(longitude), longitude < 0 ? "W" : "E");
    // The C locale may print a decimal comma. The loop needs the terminator snprintf writes, so
    // size must be at least 1.
    for (char* c = textOut; *c; c++)
        if (*c == ',')
            *c = '.';
}

void parseViewpointText(const char* text, double* viewpointXOut, double* viewpointYOut)
{
    char copy[32];
    // Keeps at most 31 characters, enough for the 20 that formatViewpointText can produce for a
    // point on the map.
    std::snprintf(copy, sizeof copy, "%s", text);
    for (char* c = copy; *c; c++)
        if (*c == ',')
            *c = '.';
    bool west = std::strchr(copy, 'W') != nullptr;
    bool south = std::strchr(copy, 'S') != nullptr;
    const char* rest = copy;
    double latitude = readNumberFrom(rest, &rest);
    // Continues where the latitude ended. A missing number counts as 0, so empty text gives the
    // map's centre, 0.5 and 0.5.
    double longitude = readNumberFrom(rest, &rest);
    latitude = clampTo(south ? -latitude : latitude, 90) / degreesPerRadian;
    longitude = clampTo(west ? -longitude : longitude, 180) / degreesPerRadian;
    *viewpointXOut = (longitude + pi) / (2 * pi);
    *viewpointYOut = (pi / 2 - latitude) / pi;
}

int32_t compareViewCopies(const ViewSettings current[2], const ViewSettings snapshot[2])
{
    bool changed[2];
    for (int i = 0; i < 2; i++) {
        // Works on copies so that blanking the two ignored fields leaves the caller's records
        // untouched.
        ViewSettings a = current[i], b = snapshot[i];
        a.active = b.active = 0;
        a.lastRenderTime = b.lastRenderTime = 0;
        changed[i] = std::memcmp(&a, &b, sizeof a) != 0;
    }
    if (changed[0] && changed[1])
        return 2;
    if (changed[0])
        return 0;
    return changed[1] ? 1 : -1;
}

bool prefsAffectRendering(const Preferences& before, const Preferences& after)
{
    // A new preference that alters the picture has to be added to this list, or its change goes
    // unreported.
    return before.timeBiasMinutes != after.timeBiasMinutes ||
           before.terminatorShiftMinutes != after.terminatorShiftMinutes || before.cloudType != after.cloudType ||
           before.cloudDataMode != after.cloudDataMode;
}

PixelBox fitScreenAreaBox(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t screenWidth,
                          int32_t screenHeight)
{
    PixelBox box = {left + 3, top + 3, right - left - 7, bottom - top - 7};
    // Returns early to avoid dividing by zero; the caller may then receive a zero or negative
    // size.
    if (box.width <= 0 || box.height <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return box;
    double ratio = static_cast<double>(screenWidth) / screenHeight;
    double boxRatio = static_cast<double>(box.width) / box.height;
    int32_t width = box.width, height = box.height;
    // A 200 x 150 box and a 1920 x 1080 screen keep the width and cut the height to 112, moving
    // top down by 19.
    if (ratio > boxRatio)
        height = static_cast<int32_t>(box.width / ratio);
    else if (ratio < boxRatio)
        width = static_cast<int32_t>(ratio * box.height);
    box.left += (box.width - width) / 2;
    box.top += (box.height - height) / 2;
    box.width = width;
    box.height = height;
    return box;
}
