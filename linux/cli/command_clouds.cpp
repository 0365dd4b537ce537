// "lumaterra clouds": makes the cloud maps that are missing (or all of them),
// runs one cloud download as the program's download thread does, shows where
// the clouds come from and how old they are, or tests the internet
// connection.
#include <cstring>
#include <ctime>
#include <string>

#include "base/folders.h"
#include "base/status_report.h"
#include "clouds/cloud_download.h"
#include "clouds/cloud_maps.h"
#include "clouds/cloud_preparation.h"
#include "linux/cli/arguments.h"
#include "linux/cli/cloud_download_hooks.h"
#include "linux/cli/progress_line.h"
#include "linux/cli/view_options.h"
#include "net/http_client.h"
#include "platform/clock.h"
#include "platform/posix/native_path.h"
#include "settings/preferences.h"
#include "settings/settings_files.h"

namespace {

const char cloudsUsage[] = "usage: lumaterra clouds generate [--force]\n"
                           "       lumaterra clouds download [--manual|--force]\n"
                           "       lumaterra clouds status\n"
                           "       lumaterra clouds test-connection\n"
                           "       (each also with [--program-folder DIR] [--data-folder DIR])\n"
                           "generate: makes the cloud maps of every working-map width that has none yet\n"
                           "          (--force: makes them all again).\n"
                           "download: the scheduled check of new cloud data (--manual: as \"Download Now\",\n"
                           "          --force: without the due test); new data becomes new cloud maps.\n"
                           "status: the source URL, the last download and check, the last try's result\n"
                           "        and when the next check is due.\n"
                           "test-connection: fetches a well-known web page through the proxy settings.\n"
                           "Live clouds: with cloudType=1 and cloudDataMode=1 (lumaterra prefs --set) the\n"
                           "satellite clouds come every N hours (downloadIntervalHours, at least 3) from the\n"
                           "public live cloud map https://clouds.matteason.co.uk/images/2048x1024/clouds.jpg,\n"
                           "remade every three hours from geostationary satellite images (public domain).\n"
                           "Contains modified EUMETSAT data.\n"
                           "Any plain equirectangular cloud image (JPEG or PNG, 2:1, white = cloud) will do\n"
                           "as clouds2Url. HTTPS certificates are checked against the system's CA store\n"
                           "(SSL_CERT_FILE or SSL_CERT_DIR name another CA file or folder).\n";

// Filled by parseCloudsOptions; once that returns -1, action is one of the four known words and
// force and manual are not both set. The strings point into argv and are not copied.
struct CloudsOptions {
    const char* action = nullptr;
    bool force = false;
    bool manual = false;
    const char* programFolder = nullptr;
    const char* dataFolder = nullptr;
};

// Parses the arguments; returns -1 to go on, else the exit status.
int parseCloudsOptions(int argc, char** argv, CloudsOptions& o, FILE* out, FILE* err)
{
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(cloudsUsage, out);
            return exitSuccess;
        }
        // A folder option without a value matches no branch, since its dash also keeps it from
        // being taken as the action, and so it is reported as incomplete.
        if (optionWithValue(argc, argv, i, "--program-folder"))
            o.programFolder = argv[++i];
        else if (optionWithValue(argc, argv, i, "--data-folder"))
            o.dataFolder = argv[++i];
        else if (std::strcmp(argv[i], "--force") == 0)
            o.force = true;
        else if (std::strcmp(argv[i], "--manual") == 0)
            o.manual = true;
        else if (!o.action && argv[i][0] != '-')
            o.action = argv[i];
        else
            return badArguments(err, "clouds", "unknown or incomplete argument \"%s\" (see --help)", argv[i]);
    }
    // Combinations are checked only after all words are read, so options may stand before or after
    // the action.
    if (!o.action)
        return badArguments(err, "clouds", "say generate, download, status or test-connection (see --help)");
    bool generate = std::strcmp(o.action, "generate") == 0, download = std::strcmp(o.action, "download") == 0,
         test = std::strcmp(o.action, "test-connection") == 0, status = std::strcmp(o.action, "status") == 0;
    if (!generate && !download && !test && !status)
        return badArguments(err, "clouds", "unknown action \"%s\" (see --help)", o.action);
    // --manual fits download alone, while --force also fits generate. After these two tests, both
    // flags can be set together only for download, which the last test refuses.
    if (o.manual && !download)
        return badArguments(err, "clouds", "--manual belongs to download");
    if (o.force && (test || status))
        return badArguments(err, "clouds", "--force belongs to generate and download");
    if (o.manual && o.force)
        return badArguments(err, "clouds", "--manual and --force exclude each other");
    // Exit statuses are 0 or more and --help returns exitSuccess, which is 0, so going on needs a
    // negative value.
    return -1;
}

int generateCommand(const CloudsOptions& o, FILE* err)
{
    // Without --force only the missing maps are made. A result of 0 is success; anything else
    // becomes exitFailure, with the number in the message.
    int32_t code = prepareCloudMaps(o.force);
    if (code != 0) {
        // Two codes get an explanation; any other appends an empty text and leaves just its
        // number.
        const char* why = code == cloudSourceNotRead ? ": the cloud data (Clouds1.int, Clouds2.int, or the downloaded "
                                                       "Clouds1.net, Clouds2.net) cannot be read"
                          : code == cloudPhotoNotDecoded ? ": the cloud photo cannot be decoded"
                                                         : "";
        std::fprintf(err, "lumaterra clouds: the cloud maps cannot be made in %s (Error code: %d)%s\n",
                     nativePath(dataFolder).c_str(), static_cast<int>(code), why);
        return exitFailure;
    }
    return exitSuccess;
}

// Runs one download thread and waits for it; the dynamic state is saved.
int downloadCommand(const CloudsOptions& o, FILE* out, FILE* err)
{
    // Only a notice: the run goes on, so the status text and exit code still come from the
    // download itself.
    if (preferences.cloudDataMode == 0)
        std::fprintf(err, "lumaterra clouds: cloudDataMode is 0 (no internet connection): nothing is downloaded "
                          "(lumaterra prefs --set cloudDataMode=1)\n");
    // The hooks have to be in place before the thread starts, since the download asks them for the
    // map list and reports new clouds through them.
    installTerminalCloudDownloadHooks();
    // parseCloudsOptions refuses both flags together, so the order of this choice hides neither;
    // with no flag it is the scheduled check, which may find that nothing is due yet.
    int32_t kind = o.force ? cloudForced : o.manual ? cloudManual : cloudScheduled;
    int32_t code = startCloudDownload(kind);
    if (code != 0) {
        std::fprintf(err, "lumaterra clouds: the download thread cannot be started (code %d)\n",
                     static_cast<int>(code));
        return exitFailure;
    }
    // The thread sets nothing but the flag to say it is done.
    while (downloadRunning)
        sleepMilliseconds(50);
    // Runs after the wait, when the download can no longer add to the progress line, so later
    // messages do not land in it.
    endProgressOnStandardError();
    // Saved after the thread has finished, so that what it changed in the dynamic state is kept. A
    // failed save is reported but does not change the exit status.
    if (!savePreferenceRecords())
        std::fprintf(err, "lumaterra clouds: the dynamic state cannot be saved in %s\n", dataFolder);
    char status[statusTextCapacity];
    int32_t progress;
    // The thread returns no result, so success or failure is read from the status text it left
    // behind. The comparison below depends on the wording: 15 is the length of "Download failed",
    // and whatever follows it is ignored.
    readStatus(status, &progress);
    // A failure has been shown once already, on standard error, with the
    // host and the cause.
    bool failed = std::strncmp(status, "Download failed", 15) == 0 || std::strcmp(status, "Update failed") == 0;
    if (!failed)
        std::fprintf(out, "%s\n", status);
    return failed ? exitFailure : exitSuccess;
}

std::string momentText(int64_t seconds, int64_t now)
{
    // A stored time of 0 means that it has not happened yet.
    if (seconds <= 0)
        return "never";
    time_t moment = static_cast<time_t>(seconds);
    tm parts;
    char text[64];
    gmtime_r(&moment, &parts);
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
    // A time later than now, as after the clock was set back, is shown without an age instead of a
    // negative one.
    int64_t ago = now - seconds;
    if (ago < 0)
        return text;
    // 7500 seconds give 2 hours and 300 left over, shown as "2 h 5 min ago"; below one hour the
    // hours are left out. Odd seconds are dropped.
    int64_t hours = ago / 3600, minutes = ago % 3600 / 60;
    return std::string(text) + " (" + (hours > 0 ? std::to_string(hours) + " h " : "") + std::to_string(minutes) +
           " min ago)";
}

// The hours between two scheduled checks, as the due test counts them.
int64_t scheduledIntervalHours()
{
    int64_t hours = preferences.downloadIntervalHours;
    // Tested before the lower bound, which could otherwise raise this special value to 3 hours.
    if (hours == hiddenHourlyInterval)
        return 1;
    // Stored values below 3 count as 3: 2 becomes 3, while 6 stays 6.
    return hours < 3 ? 3 : hours;
}

std::string nextCheckText(int64_t lastCheck, int64_t now)
{
    // Modes 0 and 2 have no schedule, so they answer before any time is computed.
    if (preferences.cloudDataMode == 0)
        return "none: no downloads (cloudDataMode=0, \"Random\")";
    if (preferences.cloudDataMode == 2)
        return "when asked (cloudDataMode=2, manual download: lumaterra clouds download --manual)";
    // The extra second makes this the first moment at which more than the whole interval has
    // passed. With 3 hours, a check at second 1000 is due again at 11801. A lastCheck of 0 gives a
    // time in 1970 and so reads "now".
    int64_t due = lastCheck + scheduledIntervalHours() * 3600 + 1;
    if (due <= now)
        return "now (the next scheduled check downloads)";
    time_t moment = static_cast<time_t>(due);
    tm parts;
    char text[64];
    gmtime_r(&moment, &parts);
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
    return text;
}

int statusCommand(FILE* out)
{
    // Any cloudType but 0 counts as satellite. The URL and both times are picked by this one flag,
    // so the lines of the report describe the same source.
    bool satellite = preferences.cloudType != 0;
    const char* url = satellite ? dynamicState.clouds2Url : dynamicState.clouds1Url;
    int64_t lastDownload = satellite ? dynamicState.clouds2LastDownload : dynamicState.clouds1LastDownload;
    int64_t lastCheck = satellite ? dynamicState.clouds2LastCheck : dynamicState.clouds1LastCheck;
    // Taken once, so the ages and the next check are all measured from the same moment.
    int64_t now = utcNowSeconds();
    std::string outcome, replaced;
    if (!readLastCloudTry(&outcome, &replaced))
        outcome = "none yet";
    std::fprintf(out, "Cloud type: %s\n", satellite ? "Satellite Photo (cloudType=1)" : "Synthetic (cloudType=0)");
    std::fprintf(out, "Source: %s\n", std::string(url, strnlen(url, sizeof dynamicState.clouds1Url)).c_str());
    if (std::strstr(url, "clouds.matteason.co.uk") != nullptr)
        std::fprintf(out, "Credit: Contains modified EUMETSAT data\n");
    std::fprintf(out, "Last download: %s\n", momentText(lastDownload, now).c_str());
    std::fprintf(out, "Last check: %s\n", momentText(lastCheck, now).c_str());
    std::fprintf(out, "Last try: %s\n", outcome.c_str());
    // This line appears only when the last try recorded a URL that the built-in one replaced.
    if (!replaced.empty())
        std::fprintf(out, "The built-in URL replaced: %s\n", replaced.c_str());
    std::fprintf(out, "Next check: %s\n", nextCheckText(lastCheck, now).c_str());
    return exitSuccess;
}

int testConnectionCommand(FILE* out)
{
    int32_t code = testConnection();
    // Code 0 is success; any other is put into words by downloadStatusText. The result goes to out
    // either way, and the exit status tells scripts which it was.
    std::fprintf(out, "%s\n", code == 0 ? "Test successful!" : downloadStatusText(code).c_str());
    return code == 0 ? exitSuccess : exitFailure;
}

}  // namespace

int runCloudsCommand(int argc, char** argv, FILE* out, FILE* err)
{
    CloudsOptions o;
    int status = parseCloudsOptions(argc, argv, o, out, err);
    // Help and refused arguments end here, before any folder is set up or preference read.
    if (status >= 0)
        return status;
    if (!setUpFolders(o.programFolder, o.dataFolder, "clouds", err))
        return exitFailure;
    // Loaded once the folders are known and before any action, since download and status read the
    // preferences and the dynamic state.
    loadPreferenceRecords();
    if (std::strcmp(o.action, "generate") == 0)
        return generateCommand(o, err);
    if (std::strcmp(o.action, "download") == 0)
        return downloadCommand(o, out, err);
    if (std::strcmp(o.action, "status") == 0)
        return statusCommand(out);
    // parseCloudsOptions lets through only the four actions, so what remains here is
    // test-connection.
    return testConnectionCommand(out);
}
