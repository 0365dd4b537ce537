// The computations behind the main dialog's controls that need no window:
// the zoom slider's two-part scale, the viewpoint as text and back, which
// of the two view copies changed, whether the preferences change a picture,
// and where the screen-area selector sits in its frame. Platform-independent.
#pragma once
#include <cstddef>
#include <cstdint>

struct ViewSettings;
struct Preferences;

// Slider positions 0..1000: the left half covers 1 % to 100 %, the right
// half 100 % to 500 %.
constexpr int32_t zoomSliderMaximum = 1000;
double sliderToZoom(int32_t position);
int32_t zoomToSlider(double zoom);
// What the zoom edit shows: zoom x 100 truncated (0.29 shows 29, not 28).
int32_t zoomPercent(double zoom);
// The same for the origin's percent, toward zero (-0.125 shows -12).
int32_t fractionPercent(double fraction);

// "12.50° S   40.00° W" (degree sign 0xB0, three blanks) for a viewpoint
// given as fractions of the map (x from 180° W, y from the North Pole).
void formatViewpointText(double viewpointX, double viewpointY, char* textOut, size_t size);
// Reads "<latitude> [N|S] <longitude> [E|W]" in degrees (a decimal comma
// accepted, an "S" or "W" anywhere negates, limits ±90° and ±180°) back into
// the fractions of the map.
void parseViewpointText(const char* text, double* viewpointXOut, double* viewpointYOut);

// -1 when neither copy differs from its snapshot, 0 only the wallpaper copy,
// 1 only the screen-saver copy, 2 both; active and lastRenderTime never count.
int32_t compareViewCopies(const ViewSettings current[2], const ViewSettings snapshot[2]);
// True when a preference that changes every picture differs: the time bias,
// the terminator shift, the cloud type or the cloud data mode.
bool prefsAffectRendering(const Preferences& before, const Preferences& after);

// The largest rectangle of the screen's ratio inside the frame of a static
// control (window pixels, right and bottom exclusive), 3 pixels in from its
// top left and 7 narrower and lower, centred.
struct PixelBox {
    int32_t left, top, width, height;
};
PixelBox fitScreenAreaBox(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t screenWidth,
                          int32_t screenHeight);
