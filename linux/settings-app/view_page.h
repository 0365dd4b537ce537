// One page of the settings window for one view copy (the wallpaper's or the
// lock screen's): the live preview, the small world map, the view and the
// map, each layer with its most used settings, the city labels, and an
// "Advanced" section with the rest. Every change is saved at once into the
// copy's settings file and shown in the preview. Linux only.
#pragma once
#include <adwaita.h>
#include <string>
#include <vector>

#include "linux/settings-app/field_rows.h"
#include "linux/settings-app/preview_render.h"
#include "linux/settings-app/world_map.h"

struct PageHooks {
    // A sentence for the user (a refused value, a file not saved).
    void (*tell)(void* context, const std::string& message) = nullptr;
    void* context = nullptr;
};

struct ViewPage {
    int copy = 0;
    PageHooks hooks;
    FieldControls fields;
    GtkWidget* root = nullptr;  // named "wallpaper-page" or "lock-screen-page"
    GtkWidget* leftColumn = nullptr;
    GtkWidget* settingsColumn = nullptr;  // the preferences page; the window adds its own groups
    GtkWidget* preview = nullptr;         // named "preview"
    GtkWidget* previewProblem = nullptr;  // named "preview-problem"
    cairo_surface_t* picture = nullptr;
    int shownCount = 0;  // pictures shown so far
    PreviewRenderer renderer;
    WorldMap worldMap;
    GtkWidget* mapRow = nullptr;
    std::vector<std::string> mapNames;
    GtkWidget* sunOffsetRows[2] = {};
    GtkWidget* cityGroup = nullptr;
    GtkWidget* cityEntry = nullptr;    // named "city-entry"
    GtkWidget* cityMessage = nullptr;  // named "city-message"
    std::vector<GtkWidget*> cityRows;
    int32_t screenWidth = 1920, screenHeight = 1080;
};

// Builds the page for the copy; the screen's size gives the preview its shape.
// The leading groups come before the page's own, the trailing ones before
// its "Advanced" section, the last.
ViewPage* createViewPage(int copy, int32_t screenWidth, int32_t screenHeight, const PageHooks& hooks,
                         const std::vector<GtkWidget*>& leadingGroups, const std::vector<GtkWidget*>& trailingGroups);

// Renders the preview again (a change elsewhere: clouds, preferences).
void renderPagePreview(ViewPage* page);

// Stops the page's renders; the widgets go with the window.
void destroyViewPage(ViewPage* page);
