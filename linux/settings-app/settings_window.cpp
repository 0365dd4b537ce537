// The settings window (linux/settings-app/settings_window.h).
#include "linux/settings-app/settings_window.h"

#include <adwaita.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

#include "base/status_report.h"
#include "clouds/cloud_download.h"
#include "clouds/cloud_preparation.h"
#include "linux/cli/cloud_download_hooks.h"
#include "linux/cli/daemon_install.h"
#include "linux/cli/daemon_state.h"
#include "linux/cli/desktop_update.h"
#include "linux/cli/field_assignment.h"
#include "linux/desktop/lock_screen.h"
#include "linux/settings-app/saved_state.h"
#include "linux/settings-app/view_page.h"
#include "platform/clock.h"
#include "render/render_job.h"
#include "settings/preferences.h"

namespace {

// Builds the settings window, with a wallpaper page and a lock screen page, and answers its
// controls. createSettingsWindow allocates one SettingsWindow per window, the handlers here
// receive it or find it through their data, and windowDestroyed frees it. The settings records
// must be loaded and the desktop found before the pages are built, because the groups on the pages
// read both. Slow work goes through runInBackground, which does the job on a thread and reports
// back on the main loop; a cloud download is instead started once and watched by a timer. Changes
// to the cloud preferences go into the shared record, then to the file, and the rows are then
// refreshed from the record.
SettingsWindowOptions chosenOptions;

struct SettingsWindow;

// What a background job holds of the window: cleared when the window goes,
// so that a job that ends later touches nothing.
struct WindowLife {
    // Written and read on the main loop alone, so it needs no lock; the job threads merely carry
    // the shared pointer along.
    SettingsWindow* window;
};

// When the folders cannot be found the window shows a problem page instead, and the pages, the
// switch and the cloud widgets stay null for its whole life.
struct SettingsWindow {
    SettingsWindowOptions options;  // its folders point into the strings below
    std::string programFolder, dataFolder;
    // Shared with every queued finish of a job, so it can outlive this struct.
    std::shared_ptr<WindowLife> life;
    GtkWidget* window = nullptr;
    GtkWidget* toasts = nullptr;
    GtkWidget* banner = nullptr;      // revealer
    GtkWidget* bannerText = nullptr;  // named "problem-banner"
    // Indexed by wallpaperCopy and screenSaverCopy, like the two arrays after it.
    ViewPage* pages[2] = {};
    GtkWidget* applyButtons[2] = {};  // named "apply"
    GtkWidget* applyStatus[2] = {};   // named "apply-status"
    DesktopKind desktop = desktopUnknown;
    // Filled by findDesktop when the desktop is unknown; shown in the banner at the start and
    // again on a click on Apply.
    std::string desktopProblem;
    GtkWidget* keepSwitch = nullptr;  // named "keep-current"
    GtkWidget* keepRow = nullptr;
    // True while refreshDaemonStatus sets the switch itself, so that keepToggled does not take
    // that for the user's choice.
    bool keepLoading = false;
    // True from the user's toggle until daemonDone; meanwhile the status timer leaves the switch
    // where the user put it.
    bool keepBusy = false;
    guint statusTimer = 0;
    GtkWidget* cloudModeRow = nullptr;      // named "cloudDataMode"
    GtkWidget* cloudHours = nullptr;        // named "downloadIntervalHours"
    GtkWidget* cloudStatus = nullptr;       // named "cloud-status"
    GtkWidget* downloadButton = nullptr;    // named "download-now"
    GtkWidget* downloadProgress = nullptr;  // named "download-progress"
    // The same guard for the cloud rows: true while refreshCloudRows loads values into them, so
    // that loading does not save.
    bool cloudLoading = false;
    bool preparingClouds = false;  // the cloud maps of a fresh data folder are being made
    // A finished thread stays here until windowDestroyed joins it; destroying a std::thread that
    // was not joined would end the program.
    std::vector<std::thread> jobs;
    std::string lastMessage;
};

// Set by a click on the download button and cleared when that window goes. The status and render
// callbacks carry no window of their own, so they look here, on the main loop.
SettingsWindow* downloadWindow = nullptr;  // the window whose download runs

// --- telling the user

void tell(SettingsWindow* w, const std::string& message)
{
    w->lastMessage = message;
    // The window owns this copy: g_free releases it when the next message replaces it or the
    // window is finalized. lastToldMessage reads it back from the widget alone.
    g_object_set_data_full(G_OBJECT(w->window), "lumaterra-last-message", g_strdup(message.c_str()), g_free);
    AdwToast* toast = adw_toast_new(message.c_str());
    adw_toast_set_timeout(toast, 6);
    adw_toast_overlay_add_toast(ADW_TOAST_OVERLAY(w->toasts), toast);
}

// Adapts tell to the hook a ViewPage calls; context is the SettingsWindow that createPages put
// into the hooks.
void tellFromPage(void* context, const std::string& message)
{
    tell(static_cast<SettingsWindow*>(context), message);
}

// Adds a line to the banner instead of replacing it, so several damaged files are all named: "A"
// followed by "B" shows as "A", line break, "B". The last message holds just the newest line.
void showBanner(SettingsWindow* w, const std::string& text)
{
    std::string shown = gtk_label_get_text(GTK_LABEL(w->bannerText));
    shown += (shown.empty() ? "" : "\n") + text;
    gtk_label_set_text(GTK_LABEL(w->bannerText), shown.c_str());
    gtk_revealer_set_reveal_child(GTK_REVEALER(w->banner), TRUE);
    w->lastMessage = text;
    g_object_set_data_full(G_OBJECT(w->window), "lumaterra-last-message", g_strdup(text.c_str()), g_free);
}

// An empty text comes back unchanged. The cast to unsigned char is needed because toupper is
// undefined for negative values, which a byte of a UTF-8 letter would be as a plain char.
std::string firstUpper(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// Runs work on a thread of its own and then done on the main loop, unless
// the window has gone by then.
template <typename Job>
void runInBackground(SettingsWindow* w, std::shared_ptr<Job> job, void (*work)(Job&),
                     void (*done)(SettingsWindow*, Job&))
{
    // What the thread hands to the main loop. It lives on the heap because the thread may have
    // ended before the callback runs; the callback deletes it.
    struct Finish {
        std::shared_ptr<WindowLife> life;
        std::shared_ptr<Job> job;
        void (*done)(SettingsWindow*, Job&);
    };
    // The thread gets this shared pointer and not w: a finish queued just before the window closes
    // runs after w is deleted and still has to read the life.
    std::shared_ptr<WindowLife> life = w->life;
    // The work gets nothing but the job, so whatever it needs from the window must be copied into
    // the job beforehand.
    w->jobs.emplace_back([life, job, work, done] {
        work(*job);
        // g_idle_add may be called from any thread and runs the callback on the main loop, which
        // is what allows done to touch widgets.
        g_idle_add(
            [](gpointer data) -> gboolean {
                Finish* f = static_cast<Finish*>(data);
                // Null once the window was destroyed; the result is then dropped, but the Finish
                // is still deleted.
                if (f->life->window)
                    f->done(f->life->window, *f->job);
                delete f;
                return G_SOURCE_REMOVE;
            },
            new Finish{life, job, done});
    });
}

// A captured stream's text, for the jobs that report like the commands.
struct CapturedText {
    // Must stay declared before stream: members are initialized in order, and a stream opened
    // first would have its buffer and length reset by these initializers. The stream also keeps
    // the addresses of both, so a CapturedText must not be copied or moved.
    char* text = nullptr;
    size_t length = 0;
    FILE* stream = open_memstream(&text, &length);
    std::string take()
    {
        // Closing flushes the stream and makes text and length final, so it comes before the read.
        // Since it also ends the stream and the buffer is freed below, take must be called exactly
        // once.
        std::fclose(stream);
        std::string result = text ? text : "";
        std::free(text);
        // Messages written for a terminal end in a line break, which a toast or a row should not
        // show: "done\n" becomes "done".
        while (!result.empty() && result.back() == '\n')
            result.pop_back();
        return result;
    }
};

// Turns a message meant for the terminal into a sentence for the window. Each prefix is removed
// wherever it stands, since a message of several lines can carry it on each; "lumaterra daemon: no
// session" becomes "No session". The capital comes last, when the prefix no longer hides the first
// letter.
std::string withoutCommandName(std::string text)
{
    for (const char* prefix : {"lumaterra daemon: ", "lumaterra settings: "}) {
        size_t at;
        while ((at = text.find(prefix)) != std::string::npos)
            text.erase(at, std::strlen(prefix));
    }
    return firstUpper(text);
}

// --- Apply

struct ApplyJob {
    int copy;
    WallpaperRequest request;
    // A copy taken at the click, so edits made on the page while the picture is rendered do not
    // reach the thread.
    ViewSettings view;
    WallpaperOutcome outcome;
    // Zero means that the picture was set; otherwise outcome.problem holds the reason.
    int32_t code = 0;
};

// Runs on the job's thread and touches the job alone; any copy other than wallpaperCopy goes to
// the lock screen.
void applyWork(ApplyJob& job)
{
    if (job.copy == wallpaperCopy)
        job.code = updateDesktopWallpaper(job.request, job.view, &job.outcome);
    else
        job.code = updateLockScreenPicture(job.request, job.view, &job.outcome);
}

// Runs on the main loop and gives the button back on success and failure alike. A problem of "disk
// full" for the wallpaper reads "Disk full; the wallpaper stays as it was."
void applyDone(SettingsWindow* w, ApplyJob& job)
{
    gtk_widget_set_sensitive(w->applyButtons[job.copy], TRUE);
    const char* what = job.copy == wallpaperCopy ? "wallpaper" : "lock screen";
    std::string text = job.code == 0 ? std::string("The ") + what + " shows the new picture."
                                     : firstUpper(job.outcome.problem) + "; the " + what + " stays as it was.";
    gtk_label_set_text(GTK_LABEL(w->applyStatus[job.copy]), text.c_str());
    tell(w, text);
}

void applyClicked(GtkButton* button, gpointer data)
{
    SettingsWindow* w = static_cast<SettingsWindow*>(data);
    // createApplyRow stored the copy on the button, so one handler serves both pages.
    int copy = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "lumaterra-copy"));
    // Without a known desktop there is nothing to set the picture on, so the reason is told again
    // and no job starts.
    if (w->desktop == desktopUnknown) {
        tell(w, w->desktopProblem);
        return;
    }
    auto job = std::make_shared<ApplyJob>();
    job->copy = copy;
    job->request.desktop = w->desktop;
    // The moment is that of the click, not of when the thread gets to the rendering.
    job->request.moment = utcNowSeconds();
    job->view = viewCopies[copy];
    // Stays off until applyDone, so each page has at most one job at a time; the jobs of the two
    // pages may overlap.
    gtk_widget_set_sensitive(w->applyButtons[copy], FALSE);
    gtk_label_set_text(GTK_LABEL(w->applyStatus[copy]), "Setting the picture…");
    runInBackground<ApplyJob>(w, job, applyWork, applyDone);
}

GtkWidget* createApplyRow(SettingsWindow* w, int copy)
{
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    GtkWidget* button = gtk_button_new_with_mnemonic("_Apply");
    gtk_widget_set_name(button, "apply");
    gtk_widget_add_css_class(button, "suggested-action");
    gtk_widget_add_css_class(button, "pill");
    gtk_widget_set_tooltip_text(button, copy == wallpaperCopy ? "Set this picture as the wallpaper now"
                                                              : "Set this picture on the lock screen now");
    // The number is stored in the pointer itself, so nothing has to be freed; a copy of 0 is
    // stored as null and reads back as 0.
    g_object_set_data(G_OBJECT(button), "lumaterra-copy", GINT_TO_POINTER(copy));
    g_signal_connect(button, "clicked", G_CALLBACK(applyClicked), w);
    GtkWidget* status = gtk_label_new("");
    gtk_widget_set_name(status, "apply-status");
    gtk_label_set_wrap(GTK_LABEL(status), TRUE);
    gtk_label_set_xalign(GTK_LABEL(status), 0);
    gtk_label_set_max_width_chars(GTK_LABEL(status), 40);
    gtk_widget_add_css_class(status, "dim-label");
    gtk_box_append(GTK_BOX(box), button);
    gtk_box_append(GTK_BOX(box), status);
    // Kept for applyClicked and applyDone, and for createPages, which may switch the lock screen's
    // button off.
    w->applyButtons[copy] = button;
    w->applyStatus[copy] = status;
    return box;
}

// --- keeping the wallpaper current

std::string timeOfDay(int64_t moment)
{
    std::time_t t = static_cast<std::time_t>(moment);
    std::tm local;
    // The reentrant form fills our own struct, so a job thread that converts a time cannot
    // overwrite it as it could localtime's shared one.
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

// Shows what is really there, not what was last asked for. It runs when the group is built, on
// every tick of the timer and after each change made here. A running daemon is reported first,
// even if it is not installed; the switch follows the installation alone.
void refreshDaemonStatus(SettingsWindow* w)
{
    bool installed = daemonInstalled();
    DaemonState state = readDaemonState();
    std::string text;
    if (state.running)
        text = "Running (process " + std::to_string(state.pid) + ")" +
               (state.nextMoment > 0 ? ", next picture at " + timeOfDay(state.nextMoment) : std::string());
    else if (installed)
        text = "Installed; it starts with your next login";
    else
        text = "Off: the wallpaper keeps the picture it has";
    adw_action_row_set_subtitle(ADW_ACTION_ROW(w->keepRow), text.c_str());
    // During a change the installed state can still be the old one, and setting the switch from it
    // would flip the user's choice back.
    if (!w->keepBusy) {
        // The switch sends notify::active from within the call when its state changes, so raising
        // the flag around this one call is enough.
        w->keepLoading = true;
        gtk_switch_set_active(GTK_SWITCH(w->keepSwitch), installed);
        w->keepLoading = false;
    }
}

gboolean statusTick(gpointer data)
{
    refreshDaemonStatus(static_cast<SettingsWindow*>(data));
    // Keeps the timer going; windowDestroyed removes it.
    return G_SOURCE_CONTINUE;
}

struct DaemonJob {
    bool install;
    std::string program;
    std::string programFolder, dataFolder;
    // False makes daemonWork pass null for both folders.
    bool foldersGiven;
    // Needed for uninstalling only.
    DesktopKind desktop;
    int status = 0;
    std::string said, problem;
};

void daemonWork(DaemonJob& job)
{
    CapturedText out, err;
    // These point into the job's own strings, which the thread's shared pointer keeps alive until
    // the work is done.
    const char* program = job.foldersGiven ? job.programFolder.c_str() : nullptr;
    const char* data = job.foldersGiven ? job.dataFolder.c_str() : nullptr;
    job.status = job.install ? installDaemon(job.program, program, data, out.stream, err.stream)
                             : uninstallDaemon(program, data, job.desktop, out.stream, err.stream);
    job.said = out.take();
    job.problem = err.take();
}

void daemonDone(SettingsWindow* w, DaemonJob& job)
{
    // Must be cleared before the refresh, which otherwise leaves the switch alone. After a failed
    // change the refresh puts it back to the real state, and keepLoading stops that from starting
    // another job.
    w->keepBusy = false;
    gtk_widget_set_sensitive(w->keepSwitch, TRUE);
    refreshDaemonStatus(w);
    if (job.status != 0)
        tell(w, withoutCommandName(job.problem.empty() ? "the daemon cannot be changed" : job.problem));
    else
        tell(w,
             job.install ? "The wallpaper is kept current from now on." : "The wallpaper is no longer kept current.");
}

void keepToggled(GObject*, GParamSpec*, gpointer data)
{
    SettingsWindow* w = static_cast<SettingsWindow*>(data);
    // The first flag means the window set the switch itself, the second that a change is still
    // under way.
    if (w->keepLoading || w->keepBusy)
        return;
    auto job = std::make_shared<DaemonJob>();
    // The signal comes after the switch has changed, so this is the state the user wants.
    job->install = gtk_switch_get_active(GTK_SWITCH(w->keepSwitch));
    job->program = w->options.lumaterraProgram;
    // Both or neither: a single given folder counts as none.
    job->foldersGiven = w->options.programFolder && w->options.dataFolder;  // else the install record's
    if (job->foldersGiven) {
        job->programFolder = w->options.programFolder;
        job->dataFolder = w->options.dataFolder;
    }
    job->desktop = w->desktop;
    w->keepBusy = true;
    gtk_widget_set_sensitive(w->keepSwitch, FALSE);
    adw_action_row_set_subtitle(ADW_ACTION_ROW(w->keepRow), job->install ? "Starting…" : "Stopping…");
    runInBackground<DaemonJob>(w, job, daemonWork, daemonDone);
}

GtkWidget* createDesktopGroup(SettingsWindow* w)
{
    GtkWidget* group = adw_preferences_group_new();
    adw_preferences_group_set_title(ADW_PREFERENCES_GROUP(group), "Desktop");
    w->keepRow = adw_action_row_new();
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(w->keepRow), "_Keep the wallpaper current");
    adw_preferences_row_set_use_underline(ADW_PREFERENCES_ROW(w->keepRow), TRUE);
    gtk_widget_set_tooltip_text(w->keepRow, "A small program starts with your session and renders a new "
                                            "wallpaper as the Sun moves");
    w->keepSwitch = gtk_switch_new();
    gtk_widget_set_name(w->keepSwitch, "keep-current");
    gtk_widget_set_valign(w->keepSwitch, GTK_ALIGN_CENTER);
    adw_action_row_add_suffix(ADW_ACTION_ROW(w->keepRow), w->keepSwitch);
    adw_action_row_set_activatable_widget(ADW_ACTION_ROW(w->keepRow), w->keepSwitch);
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), w->keepRow);
    // Done before the handler is connected, so that the first loading of the switch is not heard
    // at all.
    refreshDaemonStatus(w);
    g_signal_connect(w->keepSwitch, "notify::active", G_CALLBACK(keepToggled), w);
    // The daemon can start, stop or plan its next picture without this window, so its state is
    // read again every two seconds.
    w->statusTimer = g_timeout_add_seconds(2, statusTick, w);
    return group;
}

// --- the lock screen's note

// The desktop's name as its makers write it.
const char* desktopTitle(DesktopKind kind)
{
    // A kind without a case of its own falls through to "this desktop", so the sentences built
    // from this still read well.
    switch (kind) {
    case desktopGnome:
        return "GNOME";
    case desktopCinnamon:
        return "Cinnamon";
    case desktopMate:
        return "MATE";
    case desktopKde:
        return "KDE Plasma";
    case desktopXfce:
        return "Xfce";
    case desktopSway:
        return "sway";
    case desktopX11:
        return "this X11 desktop";
    case desktopUnknown:
        break;
    }
    return "this desktop";
}

GtkWidget* createLockGroup(SettingsWindow* w)
{
    GtkWidget* group = adw_preferences_group_new();
    adw_preferences_group_set_title(ADW_PREFERENCES_GROUP(group), "Lock Screen");
    GtkWidget* row = adw_action_row_new();
    gtk_widget_set_name(row, "lock-screen-availability");
    std::string text;
    // Reads the desktop that findDesktop stored; built earlier, the group would describe an
    // unknown desktop.
    if (lockScreenPictureSupported(w->desktop)) {
        adw_preferences_row_set_title(ADW_PREFERENCES_ROW(row), "Shown when the screen is locked");
        text = std::string("Apply sets this picture on the lock screen of ") + desktopTitle(w->desktop) + ".";
    } else {
        adw_preferences_row_set_title(ADW_PREFERENCES_ROW(row), "Not available on this desktop");
        // Two cases share the title above: no desktop at all, and a desktop whose lock screen
        // takes no picture.
        text = w->desktop == desktopUnknown
                   ? "No desktop was found, so no lock screen either."
                   : std::string("The lock screen of ") + desktopTitle(w->desktop) +
                         " takes no picture of its own; these settings are kept for the screen saver.";
    }
    adw_action_row_set_subtitle(ADW_ACTION_ROW(row), text.c_str());
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), row);
    return group;
}

// --- the clouds

std::string cloudStatusText()
{
    // The two kinds of clouds keep separate download times, so changing the type can change the
    // time shown: type 0 reads clouds1LastDownload, other values read clouds2LastDownload.
    bool satellite = preferences.cloudType != 0;
    int64_t last = satellite ? dynamicState.clouds2LastDownload : dynamicState.clouds1LastDownload;
    std::string text = "Last download: ";
    // Zero or less stands for no download so far.
    if (last > 0) {
        std::time_t t = static_cast<std::time_t>(last);
        std::tm local;
        localtime_r(&t, &local);
        char when[40];
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
        text += when;
    } else {
        text += "none yet";
    }
    std::string outcome, replaced;
    text += " · Last try: " + (readLastCloudTry(&outcome, &replaced) ? outcome : std::string("none yet"));
    return text;
}

// Loads every cloud row from the records. It is called after each event that can change them or
// the button: an assignment, the end of a download, and the start and end of the making of the
// cloud maps.
void refreshCloudRows(SettingsWindow* w)
{
    w->cloudLoading = true;
    // The position in the list is the value of the field, so the order of the texts in
    // createCloudGroup must match cloudDataMode.
    adw_combo_row_set_selected(ADW_COMBO_ROW(w->cloudModeRow), static_cast<guint>(preferences.cloudDataMode));
    // The spin button starts at 3, so a stored 1 is shown as 3; the record itself is not changed
    // by showing it.
    int32_t hours = preferences.downloadIntervalHours < 3 ? 3 : preferences.downloadIntervalHours;
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(w->cloudHours), hours);
    w->cloudLoading = false;
    // The interval matters only in mode 1, "Download every N hours".
    gtk_widget_set_sensitive(w->cloudHours, preferences.cloudDataMode == 1);
    // Off when the installed clouds are chosen (mode 0), while a download runs, and while the
    // cloud maps are being made.
    gtk_widget_set_sensitive(w->downloadButton,
                             preferences.cloudDataMode != 0 && !downloadRunning && !w->preparingClouds);
    adw_action_row_set_subtitle(ADW_ACTION_ROW(w->cloudStatus), cloudStatusText().c_str());
}

// Takes the preferences and the download state again where another program
// (lumaterra prefs, the daemon) replaced their files since the window read or
// wrote them, so that the window's change is saved on top of that change.
// Not while the window's own download runs: it uses both records then.
void takeOutsidePreferenceChanges()
{
    if (downloadRunning)
        return;
    takePreferencesChangedOutside();
    takeDownloadStateChangedOutside();
}

// Takes "field=value" and sends it through assignField. The order matters: outside changes first,
// then the assignment on top, then the save. A refused value is told and not saved.
void assignPreference(SettingsWindow* w, const std::string& assignment)
{
    takeOutsidePreferenceChanges();  // the rows show them once refreshed below
    CapturedText err;
    AssignmentResult result =
        assignField(&preferences, preferencesTables(), assignment.c_str(), false, "settings", err.stream);
    // Taken even when the assignment worked, because take is what closes the stream and frees its
    // buffer.
    std::string message = err.take();
    std::string problem;
    if (result != assignmentDone)
        tell(w, withoutCommandName(message));
    else if (!savePreferencesTold(&problem))
        tell(w, problem);
    // Runs after failures too, so a refused value gives way to the one in the record.
    refreshCloudRows(w);
}

void cloudModeChosen(AdwComboRow* row, GParamSpec*, gpointer data)
{
    SettingsWindow* w = static_cast<SettingsWindow*>(data);
    // Skips the signals that refreshCloudRows causes. The third entry, for example, is assigned as
    // "cloudDataMode=2".
    if (!w->cloudLoading)
        assignPreference(w, "cloudDataMode=" + std::to_string(adw_combo_row_get_selected(row)));
}

void cloudHoursChanged(GtkSpinButton* spin, gpointer data)
{
    SettingsWindow* w = static_cast<SettingsWindow*>(data);
    if (!w->cloudLoading)
        assignPreference(w, "downloadIntervalHours=" + std::to_string(gtk_spin_button_get_value_as_int(spin)));
}

// A page can be missing, so null entries are passed over.
void renderAllPreviews(SettingsWindow* w)
{
    for (ViewPage* page : w->pages)
        if (page)
            renderPagePreview(page);
}

struct StatusLine {
    std::string text;
    // A percentage; a negative value changes the text and leaves the bar where it is.
    int32_t progress;
};

// The download reports from its own thread; the line is shown on the main loop.
void downloadStatusShown(const char* text, int32_t progress)
{
    // The text is copied into a StatusLine, since the caller's buffer may have changed by the time
    // the main loop gets to it. A null text becomes an empty one.
    g_idle_add(
        [](gpointer data) -> gboolean {
            StatusLine* line = static_cast<StatusLine*>(data);
            // Looked up when the line is shown, not when it was reported, so lines still queued
            // after the window has closed are dropped.
            if (SettingsWindow* w = downloadWindow) {
                gtk_progress_bar_set_text(GTK_PROGRESS_BAR(w->downloadProgress), line->text.c_str());
                // The bar wants a fraction: 45 becomes 0.45.
                if (line->progress >= 0)
                    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(w->downloadProgress), line->progress / 100.0);
            }
            delete line;
            return G_SOURCE_REMOVE;
        },
        new StatusLine{text ? text : "", progress});
}

void cloudRenderRequested(int32_t)
{
    // Queued so that it may be called from any thread. As downloadWindow is set by the download
    // button only, nothing is drawn from here while the first cloud maps are made; cloudMapsDone
    // draws the previews then.
    g_idle_add(
        [](gpointer) -> gboolean {
            if (downloadWindow)
                renderAllPreviews(downloadWindow);
            return G_SOURCE_REMOVE;
        },
        nullptr);
}

// Polls on the main loop until the download has ended, then does the finishing work once and ends
// its own timer.
gboolean downloadWatch(gpointer data)
{
    SettingsWindow* w = static_cast<SettingsWindow*>(data);
    if (downloadRunning)
        return G_SOURCE_CONTINUE;
    // The download state just fetched is the newest; the preferences may
    // have been changed elsewhere meanwhile.
    takePreferencesChangedOutside();
    std::string problem;
    // Saves the download state along with the preferences, and with it the time of the download
    // just made.
    if (!savePreferencesTold(&problem))
        tell(w, problem);
    char text[statusTextCapacity];
    int32_t progress;
    readStatus(text, &progress);
    gtk_progress_bar_set_text(GTK_PROGRESS_BAR(w->downloadProgress), text);
    // The bar is filled whatever progress was last reported; the text on it is the last status.
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(w->downloadProgress), 1);
    // downloadRunning is false by now, so this also makes the button usable again.
    refreshCloudRows(w);
    renderAllPreviews(w);
    return G_SOURCE_REMOVE;
}

void downloadClicked(GtkButton*, gpointer data)
{
    SettingsWindow* w = static_cast<SettingsWindow*>(data);
    // Set, like the two hooks after it, before the download starts, so that its first reports
    // already find their window.
    downloadWindow = w;
    installCloudDownloadHooks(cloudRenderRequested);
    setStatusDisplay(downloadStatusShown);
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(w->downloadProgress), 0);
    gtk_progress_bar_set_text(GTK_PROGRESS_BAR(w->downloadProgress), "Downloading…");
    gtk_widget_set_visible(w->downloadProgress, TRUE);
    takeOutsidePreferenceChanges();  // the download goes to the address and through the proxy saved now
    int32_t code = startCloudDownload(cloudManual);
    // No second watch is started for a download that is already under way.
    if (code == cloudDownloadAlreadyRunning) {
        tell(w, "A cloud download is already running.");
        return;
    }
    if (code != 0) {
        tell(w, "The cloud download cannot be started.");
        return;
    }
    gtk_widget_set_sensitive(w->downloadButton, FALSE);
    // The timer's data is the window itself, by which windowDestroyed finds and removes it.
    g_timeout_add(100, downloadWatch, w);
}

GtkWidget* createCloudGroup(SettingsWindow* w)
{
    GtkWidget* group = adw_preferences_group_new();
    adw_preferences_group_set_title(ADW_PREFERENCES_GROUP(group), "Cloud Data");
    adw_preferences_group_set_description(ADW_PREFERENCES_GROUP(group), "For both pages");
    w->cloudModeRow = adw_combo_row_new();
    gtk_widget_set_name(w->cloudModeRow, "cloudDataMode");
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(w->cloudModeRow), "Cloud _source");
    adw_preferences_row_set_use_underline(ADW_PREFERENCES_ROW(w->cloudModeRow), TRUE);
    gtk_widget_set_tooltip_text(w->cloudModeRow, "The clouds installed with Lumaterra, or today's from the internet");
    // In the order of the values of cloudDataMode, 0 to 2; the null ends the list.
    const char* modes[] = {"Installed with Lumaterra", "Download every N hours", "Download when asked", nullptr};
    GtkStringList* list = gtk_string_list_new(modes);
    adw_combo_row_set_model(ADW_COMBO_ROW(w->cloudModeRow), G_LIST_MODEL(list));
    // The row holds a reference of its own to the list, so ours is given up.
    g_object_unref(list);
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), w->cloudModeRow);

    GtkWidget* hoursRow = adw_action_row_new();
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(hoursRow), "Download _every (hours)");
    adw_preferences_row_set_use_underline(ADW_PREFERENCES_ROW(hoursRow), TRUE);
    gtk_widget_set_tooltip_text(hoursRow, "At least 3 hours between two downloads");
    // The lower end is fixed at 3 hours; the upper end comes from the field's own range, so the
    // button cannot offer more than that range allows.
    w->cloudHours =
        gtk_spin_button_new_with_range(3, namedFieldRange(preferencesFields(), "downloadIntervalHours").high, 1);
    gtk_widget_set_name(w->cloudHours, "downloadIntervalHours");
    gtk_widget_set_valign(w->cloudHours, GTK_ALIGN_CENTER);
    adw_action_row_add_suffix(ADW_ACTION_ROW(hoursRow), w->cloudHours);
    adw_action_row_set_activatable_widget(ADW_ACTION_ROW(hoursRow), w->cloudHours);
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), hoursRow);

    w->cloudStatus = adw_action_row_new();
    gtk_widget_set_name(w->cloudStatus, "cloud-status");
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(w->cloudStatus), "Clouds");
    w->downloadButton = gtk_button_new_with_mnemonic("Download _now");
    gtk_widget_set_name(w->downloadButton, "download-now");
    gtk_widget_set_valign(w->downloadButton, GTK_ALIGN_CENTER);
    gtk_widget_set_tooltip_text(w->downloadButton, "Fetch the newest cloud data now");
    g_signal_connect(w->downloadButton, "clicked", G_CALLBACK(downloadClicked), w);
    adw_action_row_add_suffix(ADW_ACTION_ROW(w->cloudStatus), w->downloadButton);
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), w->cloudStatus);

    w->downloadProgress = gtk_progress_bar_new();
    gtk_widget_set_name(w->downloadProgress, "download-progress");
    gtk_progress_bar_set_show_text(GTK_PROGRESS_BAR(w->downloadProgress), TRUE);
    gtk_progress_bar_set_text(GTK_PROGRESS_BAR(w->downloadProgress), "");
    gtk_widget_set_margin_top(w->downloadProgress, 8);
    gtk_widget_set_visible(w->downloadProgress, FALSE);  // shown from the first download on
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), w->downloadProgress);

    // Needs the source row, the hours, the status row and the button, so it follows their
    // creation, and it comes before the handlers are connected so that loading saves nothing.
    refreshCloudRows(w);
    g_signal_connect(w->cloudModeRow, "notify::selected", G_CALLBACK(cloudModeChosen), w);
    g_signal_connect(w->cloudHours, "value-changed", G_CALLBACK(cloudHoursChanged), w);
    return group;
}

// --- the cloud maps of a fresh data folder

// As the wallpaper command and the daemon do at start: the cloud maps that
// are missing are made from the installed cloud data, so that the previews
// show clouds; the previews are drawn again once they are there.
struct CloudMapsJob {
    int32_t code = 0;
};

void cloudMapsWork(CloudMapsJob& job)
{
    job.code = prepareCloudMaps(false);
}

void cloudMapsDone(SettingsWindow* w, CloudMapsJob&)
{
    // Cleared before the refresh, which would otherwise keep the download button off.
    w->preparingClouds = false;
    refreshCloudRows(w);
    // The previews are drawn again however the job ended.
    renderAllPreviews(w);
}

void makeMissingCloudMaps(SettingsWindow* w)
{
    // With clouds off in both copies no preview needs the maps, so the work is left out.
    if (!viewCopies[wallpaperCopy].cloudsEnabled && !viewCopies[screenSaverCopy].cloudsEnabled)
        return;
    installCloudDownloadHooks(cloudRenderRequested);
    // Set before the refresh so that the download button goes off, and no download is started from
    // this window while the maps are being made.
    w->preparingClouds = true;
    refreshCloudRows(w);
    runInBackground<CloudMapsJob>(w, std::make_shared<CloudMapsJob>(), cloudMapsWork, cloudMapsDone);
}

// --- the window

void screenSize(int32_t* width, int32_t* height)
{
    *width = 1920;
    *height = 1080;
    // Without a monitor the 1920 by 1080 set above stays; with several, the first one counts.
    GListModel* monitors = gdk_display_get_monitors(gdk_display_get_default());
    if (g_list_model_get_n_items(monitors) == 0)
        return;
    // The list hands out a reference, which is given back once the size and the scale have been
    // read.
    GdkMonitor* monitor = GDK_MONITOR(g_list_model_get_item(monitors, 0));
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    // The geometry is in application pixels; times the scale it gives device pixels, so 1280 by
    // 720 at scale 2 becomes 2560 by 1440.
    int scale = gdk_monitor_get_scale_factor(monitor);
    g_object_unref(monitor);
    if (area.width > 0 && area.height > 0) {
        *width = area.width * scale;
        *height = area.height * scale;
    }
}

void findDesktop(SettingsWindow* w)
{
    // Must run before createPages, whose groups and Apply buttons depend on w->desktop.
    SessionEnvironment session = readSessionEnvironment();
    w->desktop = detectDesktop(session);
    if (w->desktop == desktopUnknown)
        w->desktopProblem = "No desktop was found (XDG_CURRENT_DESKTOP=\"" + session.currentDesktop + "\", DISPLAY=\"" +
                            session.display + "\"), so Apply cannot set a picture. The settings are still saved.";
}

void addStyles()
{
    // The styles belong to the display and not to one window, so adding them once serves every
    // later window.
    static bool added = false;
    if (added)
        return;
    added = true;
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css,
                                    ".problem-banner { background: @warning_bg_color; color: @warning_fg_color; "
                                    "padding: 10px 18px; }\n"
                                    ".preview-problem { background: alpha(black, 0.7); color: white; padding: 12px; "
                                    "border-radius: 8px; }\n",
                                    -1);
    gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(css),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The display keeps its own reference to the provider.
    g_object_unref(css);
}

// Takes the window apart in a fixed order: first the life, so that late finishes do nothing, then
// the timers and downloadWindow, then the threads, then the pages, and the struct last because all
// the others are reached through it.
void windowDestroyed(GtkWidget*, gpointer data)
{
    SettingsWindow* w = static_cast<SettingsWindow*>(data);
    w->life->window = nullptr;
    // Zero when the problem page was shown, since no timer was started then.
    if (w->statusTimer)
        g_source_remove(w->statusTimer);
    // This call removes a single source that has w as its data, which is why the status timer is
    // removed by its number first; what is left to find is the timer of downloadWatch.
    g_source_remove_by_user_data(w);
    if (downloadWindow == w)
        downloadWindow = nullptr;
    // Closing waits here for jobs still at work. Their finishes, queued for the main loop, run
    // later and find the life cleared.
    for (std::thread& job : w->jobs)
        job.join();
    // Both are null when the problem page was shown.
    for (ViewPage* page : w->pages)
        if (page)
            destroyViewPage(page);
    delete w;
}

// Fills the window in place of the pages when the folders cannot be used; text is the reason and
// is followed by what the user can do.
GtkWidget* problemPage(const std::string& text)
{
    GtkWidget* status = adw_status_page_new();
    gtk_widget_set_name(status, "problem-page");
    adw_status_page_set_icon_name(ADW_STATUS_PAGE(status), "dialog-warning-symbolic");
    adw_status_page_set_title(ADW_STATUS_PAGE(status), "Lumaterra cannot find its maps");
    adw_status_page_set_description(ADW_STATUS_PAGE(status), (text + "\n\nInstall Lumaterra again, or start it "
                                                                     "with --program-folder and --data-folder.")
                                                                 .c_str());
    return status;
}

GtkWidget* createPages(SettingsWindow* w, GtkWidget* header)
{
    int32_t width, height;
    screenSize(&width, &height);
    // Set before the pages are created with the same size.
    setDesktopSize(width, height);
    PageHooks hooks;
    hooks.tell = tellFromPage;
    hooks.context = w;
    GtkWidget* stack = adw_view_stack_new();
    gtk_widget_set_name(stack, "pages");
    // The cloud group stands on this page alone, though its settings hold for both; the lock
    // screen page passes an empty list in its place.
    w->pages[wallpaperCopy] =
        createViewPage(wallpaperCopy, width, height, hooks, {createDesktopGroup(w)}, {createCloudGroup(w)});
    w->pages[screenSaverCopy] = createViewPage(screenSaverCopy, width, height, hooks, {createLockGroup(w)}, {});
    // Added once the page exists, which puts Apply below what createViewPage placed in the left
    // column.
    for (int copy : {wallpaperCopy, screenSaverCopy})
        gtk_box_append(GTK_BOX(w->pages[copy]->leftColumn), createApplyRow(w, copy));
    // Has to follow the loop above, which fills applyButtons. Nothing turns this button on again,
    // since applyDone runs only after a click.
    if (!lockScreenPictureSupported(w->desktop))
        gtk_widget_set_sensitive(w->applyButtons[screenSaverCopy], FALSE);
    AdwViewStackPage* first =
        adw_view_stack_add_titled(ADW_VIEW_STACK(stack), w->pages[wallpaperCopy]->root, "wallpaper", "_Wallpaper");
    adw_view_stack_page_set_icon_name(first, "preferences-desktop-wallpaper-symbolic");
    adw_view_stack_page_set_use_underline(first, TRUE);
    AdwViewStackPage* second = adw_view_stack_add_titled(ADW_VIEW_STACK(stack), w->pages[screenSaverCopy]->root,
                                                         "lock-screen", "_Lock Screen");
    adw_view_stack_page_set_icon_name(second, "system-lock-screen-symbolic");
    adw_view_stack_page_set_use_underline(second, TRUE);
    GtkWidget* switcher = adw_view_switcher_title_new();
    adw_view_switcher_title_set_stack(ADW_VIEW_SWITCHER_TITLE(switcher), ADW_VIEW_STACK(stack));
    adw_view_switcher_title_set_title(ADW_VIEW_SWITCHER_TITLE(switcher), "Lumaterra");
    adw_header_bar_set_title_widget(ADW_HEADER_BAR(header), switcher);
    return stack;
}

}  // namespace

// Returns the window without presenting it; app may be null, and the window then belongs to no
// application. The struct behind it frees itself through the destroy signal, so the caller has the
// widget alone to look after.
GtkWidget* createSettingsWindow(GtkApplication* app, const SettingsWindowOptions& options)
{
    addStyles();
    SettingsWindow* w = new SettingsWindow;
    w->options = options;
    // The caller's texts may go before the window does.
    if (options.programFolder) {
        w->programFolder = options.programFolder;
        // The pointer stays valid as long as w->programFolder is not changed, so the string must
        // be left alone from here on.
        w->options.programFolder = w->programFolder.c_str();
    }
    if (options.dataFolder) {
        w->dataFolder = options.dataFolder;
        w->options.dataFolder = w->dataFolder.c_str();
    }
    // Without a given program, the one beside this executable is used: "/opt/x/bin/app" gives
    // "/opt/x/bin/lumaterra". If the link cannot be resolved the folder is /usr/bin; the "x" there
    // is just a file name to cut off.
    if (w->options.lumaterraProgram.empty()) {
        char self[PATH_MAX];
        std::string folder = realpath("/proc/self/exe", self) ? std::string(self) : std::string("/usr/bin/x");
        w->options.lumaterraProgram = folder.substr(0, folder.rfind('/')) + "/lumaterra";
    }
    // Must exist before the first job, which copies it.
    w->life = std::make_shared<WindowLife>(WindowLife{w});
    w->window = adw_window_new();
    if (app)
        gtk_window_set_application(GTK_WINDOW(w->window), app);
    gtk_window_set_title(GTK_WINDOW(w->window), "Lumaterra");
    gtk_window_set_default_size(GTK_WINDOW(w->window), 1180, 780);
    gtk_widget_set_size_request(w->window, 760, 520);
    // Connected before anything can go wrong, so the struct is freed on the path with the problem
    // page too.
    g_signal_connect(w->window, "destroy", G_CALLBACK(windowDestroyed), w);
    GtkShortcutController* keys = GTK_SHORTCUT_CONTROLLER(gtk_shortcut_controller_new());
    gtk_shortcut_controller_add_shortcut(keys,
                                         gtk_shortcut_new(gtk_shortcut_trigger_parse_string("<Control>w|<Control>q"),
                                                          gtk_named_action_new("window.close")));
    gtk_widget_add_controller(w->window, GTK_EVENT_CONTROLLER(keys));

    GtkWidget* content = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* header = adw_header_bar_new();
    gtk_box_append(GTK_BOX(content), header);
    // A revealer starts closed, so the banner takes no room until showBanner opens it.
    w->banner = gtk_revealer_new();
    w->bannerText = gtk_label_new("");
    gtk_widget_set_name(w->bannerText, "problem-banner");
    gtk_label_set_wrap(GTK_LABEL(w->bannerText), TRUE);
    gtk_label_set_xalign(GTK_LABEL(w->bannerText), 0);
    gtk_widget_add_css_class(w->bannerText, "problem-banner");
    gtk_revealer_set_child(GTK_REVEALER(w->banner), w->bannerText);
    gtk_box_append(GTK_BOX(content), w->banner);
    w->toasts = adw_toast_overlay_new();
    gtk_widget_set_vexpand(w->toasts, TRUE);
    gtk_box_append(GTK_BOX(content), w->toasts);
    adw_window_set_content(ADW_WINDOW(w->window), content);

    // Loads the records that the pages, the cloud rows and the check for cloud maps read, so it
    // comes before all of them.
    SavedStateProblems problems = openSavedState(options.programFolder, options.dataFolder);
    // Without folders there is nothing to edit: the window is returned with the explanation alone,
    // and no desktop is looked for, no page built and no job started.
    if (!problems.folders.empty()) {
        adw_header_bar_set_title_widget(ADW_HEADER_BAR(header), adw_window_title_new("Lumaterra", nullptr));
        adw_toast_overlay_set_child(ADW_TOAST_OVERLAY(w->toasts), problemPage(problems.folders));
        // The problem is recorded as the last message although no toast shows it, so
        // lastToldMessage finds it here as well.
        w->lastMessage = problems.folders;
        g_object_set_data_full(G_OBJECT(w->window), "lumaterra-last-message", g_strdup(problems.folders.c_str()),
                               g_free);
        return w->window;
    }
    findDesktop(w);
    adw_toast_overlay_set_child(ADW_TOAST_OVERLAY(w->toasts), createPages(w, header));
    for (const std::string& warning : problems.warnings)
        showBanner(w, warning);
    // Only after createPages, because it refreshes the cloud rows and its end draws the previews.
    makeMissingCloudMaps(w);
    if (w->desktop == desktopUnknown)
        showBanner(w, w->desktopProblem);
    return w->window;
}

void setSettingsWindowOptions(const SettingsWindowOptions& options)
{
    // The folders are copied as pointers, so the caller's texts must last until openSettingsWindow
    // has made the window, which keeps its own copies.
    chosenOptions = options;
}

// Its form fits the application's activate signal. Activating again while a window is open brings
// that one forward instead of making a second.
void openSettingsWindow(GtkApplication* app, gpointer)
{
    if (GtkWindow* open = gtk_application_get_active_window(app)) {
        gtk_window_present(open);
        return;
    }
    gtk_window_present(GTK_WINDOW(createSettingsWindow(app, chosenOptions)));
}

// Needs nothing but the widget, and gives an empty text when nothing has been told yet.
std::string lastToldMessage(GtkWidget* window)
{
    const char* text = static_cast<const char*>(g_object_get_data(G_OBJECT(window), "lumaterra-last-message"));
    return text ? text : "";
}
