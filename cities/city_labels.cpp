// The city-label overlay. Labels are not drawn yet: the overlay leaves the
// picture as it is and reports success. Platform-independent.
#include "cities/city_labels.h"

int32_t drawCityLabels(const char* bitmapPath, const ViewSettings& settings)
{
    (void)bitmapPath;
    (void)settings;
    return 0;
}
