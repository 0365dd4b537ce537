// The small world map of a page: the whole map as the engine draws it, with
// the view's viewpoint marked; a click or a drag on it moves the viewpoint
// there (the view then looks at the selected area). Linux only.
#pragma once
#include <gtk/gtk.h>

#include "linux/settings-app/preview_render.h"

struct WorldMap {
    GtkWidget* area = nullptr;  // named "world-map"
    cairo_surface_t* picture = nullptr;
    PreviewRenderer renderer;
    int shownCount = 0;  // pictures shown so far
    double viewpointX = 0.5, viewpointY = 0.5;
    // A point picked on the map, as fractions (0..1 west to east, north to south).
    void (*picked)(void* context, double x, double y) = nullptr;
    void* context = nullptr;
};

// Makes the map's drawing area; the map is drawn once its size is known.
GtkWidget* createWorldMap(WorldMap& map);

// Draws the map again for a view of that map name (another map choice).
void renderWorldMap(WorldMap& map, const char* mapName);

// Moves the marker.
void markViewpoint(WorldMap& map, double x, double y);

void destroyWorldMap(WorldMap& map);
