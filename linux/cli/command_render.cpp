// "lumaterra render": one picture, prepared as the wallpaper worker prepares
// it, written as a 24-bit bitmap (or PNG).
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/data_folder.h"
#include "base/path_format.h"
#include "cities/city_database.h"
#include "cities/city_labels.h"
#include "linux/cli/arguments.h"
#include "linux/cli/city_names.h"
#include "linux/cli/picture_output.h"
#include "linux/cli/progress_line.h"
#include "linux/cli/render_messages.h"
#include "linux/cli/saved_views.h"
#include "linux/cli/view_options.h"
#include "platform/posix/native_path.h"
#include "render/image_render.h"
#include "render/render_job.h"
#include "settings/preferences.h"
#include "settings/settings_files.h"

namespace {

const char renderUsage[] = "usage: lumaterra render [--defaults wallpaper|screensaver|preview] [--preset NAME|FILE]\n"
                           "                        [--set FIELD=VALUE]... [--center LAT,LON] [--size WxH]\n"
                           "                        [--time YYYY-MM-DDTHH:MM:SSZ] [--city \"NAME, COUNTRY\"]...\n"
                           "                        [--output FILE.bmp|.png|.jpg]... [--threads N]\n"
                           "                        [--program-folder DIR] [--data-folder DIR]\n"
                           "Renders one picture of the Earth as the Sun lights it at that moment (now):\n"
                           "the saved wallpaper view (lumaterra settings), or a built-in view with\n"
                           "--defaults, or a preset; then the --set fields (lumaterra fields lists\n"
                           "them). --center looks at a place (degrees, north and east positive). The\n"
                           "output size is 1920x1080 unless given; the output is the data folder's\n"
                           "Lumaterra.bmp unless given, written as BMP, PNG or JPEG by its extension;\n"
                           "several --output get the same picture, rendered once.\n"
                           "A picture is at most 16384 pixels each way. The rows are shaded on one\n"
                           "thread per processor, or on N. Interrupted (Ctrl-C), it leaves the old\n"
                           "picture and no temporary file behind.\n"
                           "Each --city adds a label with the city's name and local time beside it and\n"
                           "turns the labels on (lumaterra cities lists the names); labels are placed\n"
                           "largest city first, a label that would cover another moves to another\n"
                           "corner of its city or is left out.\n";

// Gathered in steps: the parser fills everything except settings, which buildRenderView and then
// addDisplayCities build from it. The char pointers refer to argv and are not copied, while
// outputs owns its strings because the default path comes from a local buffer.
struct RenderOptions {
    ViewSettings settings;
    int32_t width = 1920, height = 1080;
    int64_t moment = 0;
    std::vector<std::string> outputs;    // the same picture in each
    const char* defaultsName = nullptr;  // null: the saved wallpaper view
    const char* preset = nullptr;
    std::vector<const char*> assignments;
    const char* center = nullptr;
    SharedOptions shared;             // the folders, the size and the moment
    std::vector<const char*> cities;  // "NAME, COUNTRY", added to the display list
    int32_t threads = 0;              // 0: one per processor
};

// The upper bound only limits what --threads accepts; the default of 0 does not pass through this
// check.
constexpr int32_t maxThreads = 1024;

// Set by SIGINT or SIGTERM: the render stops and cleans up.
std::atomic<uint8_t> interrupted{0};
// Written by the signal handler and read once the render has ended, to form the exit status;
// volatile sig_atomic_t is the plain type the language allows a handler to write.
volatile std::sig_atomic_t interruptingSignal = 0;

// The handler only sets two flags, because hardly anything else may be done inside a signal
// handler. The render sees the flag through the pointer given to renderPictures, and messages and
// clean-up follow in ordinary code.
void stopRender(int signalNumber)
{
    interruptingSignal = signalNumber;
    interrupted.store(1, std::memory_order_relaxed);
}

// An interrupted render still reports its end: that is not shown, so that
// "interrupted" does not follow "Rendering 100%".
void showProgressUntilInterrupted(int32_t percent)
{
    // Relaxed order is enough: the flag stands alone, and a percentage shown slightly late does no
    // harm.
    if (!interrupted.load(std::memory_order_relaxed))
        showRenderProgress(percent);
}

// Parses the arguments; returns -1 to go on, else the exit status.
int parseRenderOptions(int argc, char** argv, RenderOptions& o, FILE* out, FILE* err)
{
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(renderUsage, out);
            return exitSuccess;
        }
        // The chain relies on optionWithValue being true only when a value follows, so ++i stays
        // within argv. An option at the very end without its value falls through to the unknown
        // argument message.
        if (optionWithValue(argc, argv, i, "--defaults")) {
            o.defaultsName = argv[++i];
        } else if (optionWithValue(argc, argv, i, "--preset")) {
            o.preset = argv[++i];
        } else if (optionWithValue(argc, argv, i, "--set")) {
            o.assignments.push_back(argv[++i]);
        } else if (optionWithValue(argc, argv, i, "--center")) {
            o.center = argv[++i];
        } else if (int shared = parseSharedOption(argc, argv, i, takesSize | takesTime | takesFolders, o.shared,
                                                  "render", err)) {
            // Below zero the shared option was refused, above zero it was taken, and zero lets the
            // chain go on to the options of this command.
            if (shared < 0)
                return exitBadArguments;
            // Runs after every shared option, not just the size; the sides are 0 until a size is
            // given, and so pass. The option's value is argv[i] by now, which is what the message
            // quotes.
            if (o.shared.width > maxPictureSide || o.shared.height > maxPictureSide)
                return badArguments(err, "render", "a picture is at most %d pixels each way, not \"%s\"",
                                    static_cast<int>(maxPictureSide), argv[i]);
        } else if (optionWithValue(argc, argv, i, "--threads")) {
            char* end = nullptr;
            long threads = std::strtol(argv[++i], &end, 10);
            // end equal to the start means no digits ("x"), and a character left over means
            // trailing text ("4x"). A number too large for long is clamped by strtol and then
            // fails the range. "0" is refused although 0 is the inner value for one thread per
            // processor: leaving the option out gives that.
            if (end == argv[i] || *end != '\0' || threads < 1 || threads > maxThreads)
                return badArguments(err, "render", "--threads takes 1..%d, not \"%s\"", static_cast<int>(maxThreads),
                                    argv[i]);
            o.threads = static_cast<int32_t>(threads);
        } else if (optionWithValue(argc, argv, i, "--city")) {
            o.cities.push_back(argv[++i]);
        } else if (optionWithValue(argc, argv, i, "--output")) {
            const char* output = argv[++i];
            // The extension is checked while parsing, so an unusable name among several is refused
            // before any time goes into rendering.
            if (pictureFormatOf(output) == pictureUnknown)
                return badArguments(err, "render", "--output takes a name ending in .bmp, .png or .jpg, not \"%s\"",
                                    output);
            o.outputs.push_back(output);
        } else {
            return unknownArgument(err, "render", argv[i]);
        }
    }
    // A width above zero marks a given size; both sides are then taken together, never one given
    // side with one default side.
    if (o.shared.width > 0) {
        o.width = o.shared.width;
        o.height = o.shared.height;
    }
    // Without --time the moment stays as runRenderCommand set it before parsing.
    if (o.shared.timeGiven)
        o.moment = o.shared.moment;
    // The record filled here is thrown away: the call only checks the name, so that a wrong one is
    // refused before the folders are touched. buildRenderView can therefore ignore the result of
    // the same call.
    ViewSettings probe;
    if (o.defaultsName && !pickViewDefaults(o.defaultsName, &probe))
        return badArguments(err, "render", "--defaults takes wallpaper, screensaver or preview, not \"%s\"",
                            o.defaultsName);
    return -1;
}

// The view to render: the saved wallpaper view, or the built-in one, then the
// preset, the fields and the centre. -1 to go on, else the exit status.
int buildRenderView(RenderOptions& o, FILE* err)
{
    // Each step works on what the step before it left, so the later one wins: base view, preset,
    // fields in the order given, centre. With both a preset and --set of one field, the --set
    // value is rendered.
    if (o.defaultsName)
        pickViewDefaults(o.defaultsName, &o.settings);
    else
        o.settings = viewCopies[wallpaperCopy];
    if (o.preset && !loadPresetInto(o.preset, &o.settings, "render", err))
        return exitBadArguments;
    for (const char* assignment : o.assignments)
        if (!applyViewAssignment(&o.settings, assignment, "render", err))
            return exitBadArguments;
    // The centre goes last, so it also overrides view fields given with --set.
    if (o.center && !applyViewCenter(&o.settings, o.center, "render", err))
        return exitBadArguments;
    return -1;
}

// Adds the --city labels to the display list; -1 to go on, else the exit status.
int addDisplayCities(RenderOptions& o, FILE* err)
{
    // Labels are added in the order given, and the first name that is refused ends the command
    // before anything is rendered.
    for (const char* name : o.cities)
        if (!addCityLabel(&o.settings, name, "render", err))
            return exitBadArguments;
    return -1;
}

}  // namespace

int runRenderCommand(int argc, char** argv, FILE* out, FILE* err)
{
    RenderOptions o;
    // Set before parsing, so that --time simply overwrites it and everything in the picture uses
    // one and the same moment.
    o.moment = utcNowSeconds();
    int status = parseRenderOptions(argc, argv, o, out, err);
    if (status >= 0)
        return status;
    if (!setUpFolders(o.shared.programFolder, o.shared.dataFolder, "render", err))
        return exitFailure;
    // The saved views, the cloud type and source, and the time bias, as the program loads them.
    loadSavedSettings();
    // Must follow loadSavedSettings, because without --defaults the view is copied from
    // viewCopies.
    status = buildRenderView(o, err);
    if (status >= 0)
        return status;
    // Labels held in the record (a preset, --set) need the city files as much as --city does.
    if ((o.settings.citiesEnabled && o.settings.cityCount > 0) || !o.cities.empty())
        prepareCityFiles();
    // Comes after the city files are prepared, since the names are looked up here, and after the
    // view is built, since a preset loaded later could replace the labels.
    status = addDisplayCities(o, err);
    if (status >= 0)
        return status;
    setDesktopSize(o.width, o.height);  // the picture is the screen: labels at full size

    char defaultOutput[maxPathLength];
    // The default path is used only when no --output was given. From here on outputs has at least
    // one entry, which the failure message below relies on when it takes the first.
    if (o.outputs.empty()) {
        if (!dataFilePath("Lumaterra.bmp", defaultOutput))
            return badArguments(err, "render", "the data folder's path is too long");
        o.outputs.push_back(defaultOutput);
    }

    // Preparation and rendering work on this copy; the messages after the render describe the same
    // prepared record.
    ViewSettings copy = o.settings;
    // A code other than 0 skips the whole render block and goes straight to the failure report, so
    // no signal handler is installed for a picture that cannot be prepared.
    int32_t code = prepareImageRender(copy, o.width, o.height, preferences, o.moment);
    if (code == 0) {
        setRenderProgressDisplay(showProgressUntilInterrupted);
        RenderInputs inputs = renderInputsNow();
        inputs.threads = o.threads;
        // Cleared before the handlers are installed: the other way round, a Ctrl-C arriving
        // between the two would be wiped out and the render would run on.
        interrupted.store(0);
        // The previous handlers are kept, so that Ctrl-C behaves as before once the render is
        // over. Both signals share one handler, which records which of them came.
        void (*previousInt)(int) = std::signal(SIGINT, stopRender);
        void (*previousTerm)(int) = std::signal(SIGTERM, stopRender);
        bool cancelled = false;
        // Every output is passed in one call, so the picture is rendered once. A stop is told
        // through cancelled and not through the code, which keeps an interruption apart from an
        // error.
        code = renderPictures(o.outputs, copy, inputs, &interrupted, &cancelled);
        // Handlers and progress display are put back before any of the returns below, so success,
        // failure and interruption all leave the process in the same state.
        std::signal(SIGINT, previousInt);
        std::signal(SIGTERM, previousTerm);
        setRenderProgressDisplay(nullptr);
        endProgressOnStandardError();
        if (cancelled) {
            std::fprintf(err, "lumaterra render: interrupted; the old picture is kept\n");
            // The shell convention for a program ended by a signal: Ctrl-C is SIGINT, 2, and gives
            // 130; SIGTERM is 15 and gives 143.
            return 128 + static_cast<int>(interruptingSignal);
        }
    }
    // Reached by a failed preparation as well as by a failed render; the code tells them apart in
    // the message.
    if (code != 0) {
        std::fprintf(err, "lumaterra render: error %d: %s\n", static_cast<int>(code),
                     describeRenderFailure(code, copy, nativePath(o.outputs[0].c_str())).c_str());
        return exitFailure;
    }
    // Only a warning: the picture has been written, so the exit status stays a success.
    warnWhenCloudMapMissing(copy, "render", err);
    // Standard output gets nothing but the paths, one on each line, so that a script can read
    // them; warnings go to err.
    for (const std::string& output : o.outputs)
        std::fprintf(out, "%s\n", nativePath(output.c_str()).c_str());
    return exitSuccess;
}
