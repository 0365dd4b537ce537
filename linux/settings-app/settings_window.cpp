#include "linux/settings-app/settings_window.h"

#include <adwaita.h>

void openSettingsWindow(GtkApplication* app, gpointer)
{
    if (GtkWindow* open = gtk_application_get_active_window(app)) {
        gtk_window_present(open);
        return;
    }
    GtkWidget* window = adw_application_window_new(app);
    gtk_window_set_title(GTK_WINDOW(window), "Lumaterra");
    gtk_window_set_default_size(GTK_WINDOW(window), 960, 640);
    gtk_window_present(GTK_WINDOW(window));
}
