// The Linux settings window, lumaterra-settings: the saved settings of the
// wallpaper and the lock screen with a live preview, on the same engine and
// the same settings files as the lumaterra command. With no arguments the
// install record beside the program names the folders; --program-folder DIR
// and --data-folder DIR name them instead.
#include <adwaita.h>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/version.h"
#include "linux/settings-app/settings_window.h"

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("lumaterra-settings %s\n", LUMATERRA_VERSION_TEXT);
        return 0;
    }
    SettingsWindowOptions options;
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; i++) {
        if (i + 1 < argc && std::strcmp(argv[i], "--program-folder") == 0)
            options.programFolder = argv[++i];
        else if (i + 1 < argc && std::strcmp(argv[i], "--data-folder") == 0)
            options.dataFolder = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    setSettingsWindowOptions(options);
    AdwApplication* app = adw_application_new(settingsAppId, G_APPLICATION_DEFAULT_FLAGS);
    g_signal_connect(app, "activate", G_CALLBACK(openSettingsWindow), nullptr);
    int status = g_application_run(G_APPLICATION(app), static_cast<int>(rest.size()), rest.data());
    g_object_unref(app);
    return status;
}
