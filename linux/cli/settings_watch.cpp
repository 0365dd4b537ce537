// The daemon's watch on the settings files.
#include "linux/cli/settings_watch.h"

#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

#include "base/data_folder.h"
#include "platform/file_ops.h"
#include "platform/posix/native_path.h"
#include "platform/small_files.h"

namespace {

// The order matters: settingsChanges and noteOwnSettingsWrites take index 0 as the wallpaper view,
// 1 as the preferences and 2 as the dynamic state.
const char* const watchedNames[] = {"Options0.dcf", "Preferences.dcf", "DynPrefs.dcf"};

// A missing, empty or unreadable file, or one above 1 MiB (1 << 20 bytes), gives an empty string.
// So the deletion of a file that held something shows up as a change.
std::string settingsFileBytes(const char* name)
{
    char path[maxPathLength];
    if (!dataFilePath(name, path))
        return std::string();
    int64_t size = fileSize(path);
    if (size <= 0 || size > (1 << 20))
        return std::string();
    std::string bytes(static_cast<size_t>(size), '\0');
    int64_t got = readSmallFile(path, bytes.data(), bytes.size());
    // The file may have shrunk since its size was taken, so the string is cut to the bytes really
    // read.
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}

// True when inotify told of a watched name since the last call.
bool drainEvents(int inotify)
{
    bool watchedTouched = false;
    alignas(inotify_event) char buffer[4096];
    while (true) {
        ssize_t got = read(inotify, buffer, sizeof buffer);
        // The descriptor does not block, so an empty queue ends the loop with an error result
        // instead of holding up the daemon.
        if (got <= 0)
            return watchedTouched;
        for (ssize_t at = 0; at < got;) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // On an overflow the kernel has dropped events, and one for a settings file may be
            // among them, so the files are compared to be sure.
            if (event->mask & IN_Q_OVERFLOW)
                watchedTouched = true;
            for (const char* name : watchedNames)
                if (event->len > 0 && std::strcmp(event->name, name) == 0)
                    watchedTouched = true;
            // Records vary in size: len counts the name with its padding and is 0 for an event
            // without a name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

}  // namespace

void startSettingsWatch(SettingsWatch& watch)
{
    watch.inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The files are replaced whole (written beside, then renamed over), so
    // a rename into the folder is the event that matters.
    if (watch.inotify >= 0 && inotify_add_watch(watch.inotify, nativePath(dataFolder).c_str(),
                                                IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE) < 0) {
        close(watch.inotify);
        // With -1 left here, settingsChanges compares the files at each call, so changes are still
        // found without inotify.
        watch.inotify = -1;
    }
    // The bytes are taken after the watch is in place. In the other order, a file replaced between
    // the two steps would raise no event and go unnoticed.
    noteOwnSettingsWrites(watch);
}

void stopSettingsWatch(SettingsWatch& watch)
{
    if (watch.inotify >= 0)
        close(watch.inotify);
    watch.inotify = -1;
}

int settingsChanges(SettingsWatch& watch, bool compareAnyway)
{
    // The queue is drained even when compareAnyway is set, so events already dealt with do not
    // cause another reading at the next call.
    bool touched = watch.inotify < 0 || drainEvents(watch.inotify);
    if (!touched && !compareAnyway)
        return settingsUnchanged;
    std::string view = settingsFileBytes(watchedNames[0]);
    std::string preferences = settingsFileBytes(watchedNames[1]);
    std::string state = settingsFileBytes(watchedNames[2]);
    int changes = settingsUnchanged;
    if (view != watch.wallpaperView)
        changes |= wallpaperViewChanged;
    if (preferences != watch.preferences || state != watch.dynamicState)
        changes |= preferencesChanged;
    // What was just read becomes the new basis, so each change is reported once. If the view and
    // the preferences both changed, the result is 1 | 2 = 3.
    watch.wallpaperView = view;
    watch.preferences = preferences;
    watch.dynamicState = state;
    return changes;
}

// The events of the daemon's own writes stay in the queue. The next settingsChanges reads the
// files because of them, finds the bytes noted here and reports nothing.
void noteOwnSettingsWrites(SettingsWatch& watch)
{
    watch.wallpaperView = settingsFileBytes(watchedNames[0]);
    watch.preferences = settingsFileBytes(watchedNames[1]);
    watch.dynamicState = settingsFileBytes(watchedNames[2]);
}
