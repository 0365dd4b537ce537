// The Linux settings window, lumaterra-settings: the saved settings of the
// wallpaper and the lock screen with a live preview, on the same engine and
// the same settings files as the lumaterra command.
#include <adwaita.h>
#include <cstdio>
#include <cstring>

#include "base/version.h"
#include "linux/settings-app/settings_window.h"

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("lumaterra-settings %s\n", LUMATERRA_VERSION_TEXT);
        return 0;
    }
    AdwApplication* app = adw_application_new(settingsAppId, G_APPLICATION_DEFAULT_FLAGS);
    g_signal_connect(app, "activate", G_CALLBACK(openSettingsWindow), nullptr);
    int status = g_application_run(G_APPLICATION(app), argc, argv);
    g_object_unref(app);
    return status;
}
