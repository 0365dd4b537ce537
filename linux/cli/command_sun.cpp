// "lumaterra sun": the subsolar point of a moment.
#include <cmath>
#include <cstring>

#include "astro/solar_position.h"
#include "linux/cli/arguments.h"

namespace {

const char sunUsage[] = "usage: lumaterra sun [--time YYYY-MM-DDTHH:MM:SSZ]\n"
                        "Prints the point where the Sun stands overhead at that moment (now when\n"
                        "omitted) as longitude=<deg> latitude=<deg>, east and north positive.\n";

}  // namespace

int runSunCommand(int argc, char** argv, FILE* out, FILE* err)
{
    SharedOptions shared;
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(sunUsage, out);
            return exitSuccess;
        }
        int sharedOption = parseSharedOption(argc, argv, i, takesTime, shared, "sun", err);
        if (sharedOption < 0)
            return exitBadArguments;
        // Zero means that the argument is not --time, the only shared option accepted here, so
        // nothing else can be valid.
        if (sharedOption == 0)
            return unknownArgument(err, "sun", argv[i]);
    }
    // The flag decides and not the value, since 0 is itself a valid moment, the start of 1970.
    int64_t moment = shared.timeGiven ? shared.moment : utcNowSeconds();
    SubsolarPoint sun = solarPosition(utcBreakdown(moment));
    // The angles are in radians, and dividing by the size of one degree in radians turns them into
    // degrees: 0.4091 prints as 23.4397.
    std::fprintf(out, "longitude=%.4f latitude=%.4f\n", sun.longitude / degreesToRadians,
                 sun.latitude / degreesToRadians);
    return exitSuccess;
}
