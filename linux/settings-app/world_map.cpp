// The viewpoint map (linux/settings-app/world_map.h).
#include "linux/settings-app/world_map.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "render/image_render.h"
#include "settings/preferences.h"

namespace {

// Shows a rendered map in a GTK drawing area, marks one point on it and turns presses and drags
// into new points. createWorldMap connects the callbacks and starts the renderer; a resize leads
// to renderWorldMap, which posts a request, and shown later swaps in the picture and queues a
// redraw. The callbacks get the WorldMap by address, so it must not move or go away while the
// widget or the renderer can still call back. The marker is kept as fractions of the area, so it
// holds its place when the size changes.
void drawMap(GtkDrawingArea*, cairo_t* cr, int width, int height, gpointer data)
{
    WorldMap& map = *static_cast<WorldMap*>(data);
    if (map.picture) {
        cairo_save(cr);
        // The picture is made in device pixels but drawn in widget units: at scale factor 2 a
        // 720-pixel picture in a 360-wide area is scaled by 0.5. An old picture is stretched the
        // same way until one of the new size arrives.
        cairo_scale(cr, static_cast<double>(width) / cairo_image_surface_get_width(map.picture),
                    static_cast<double>(height) / cairo_image_surface_get_height(map.picture));
        cairo_set_source_surface(cr, map.picture, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    } else {
        cairo_set_source_rgb(cr, 0.2, 0.25, 0.3);
        cairo_paint(cr);
    }
    double x = map.viewpointX * width, y = map.viewpointY * height;
    cairo_set_line_width(cr, 2);
    // The black ring goes first and the narrower yellow one partly over it, which leaves a dark
    // edge around the marker.
    for (double shade : {0.0, 1.0}) {
        cairo_set_source_rgb(cr, shade, shade * 0.85, 0);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, shade ? 5 : 6.5, 0, 6.2832);
        cairo_stroke(cr);
    }
}

void shown(void* context, cairo_surface_t* picture, int32_t)
{
    WorldMap& map = *static_cast<WorldMap*>(context);
    if (map.picture)
        cairo_surface_destroy(map.picture);
    // The map holds a reference of its own, released when the next picture comes or in
    // destroyWorldMap. A null picture brings back the plain fill.
    map.picture = picture ? cairo_surface_reference(picture) : nullptr;
    map.shownCount++;
    gtk_widget_queue_draw(map.area);
}

void pick(WorldMap& map, double x, double y)
{
    int width = gtk_widget_get_width(map.area), height = gtk_widget_get_height(map.area);
    // Without a size the divisions below would have a zero divisor.
    if (width <= 0 || height <= 0)
        return;
    // A drag can go on outside the area: at width 360, x = 400 gives 1.0 and x = -5 gives 0.0.
    double fx = std::clamp(x / width, 0.0, 1.0), fy = std::clamp(y / height, 0.0, 1.0);
    markViewpoint(map, fx, fy);
    if (map.picked)
        map.picked(map.context, fx, fy);
}

void dragBegin(GtkGestureDrag*, double x, double y, gpointer data)
{
    pick(*static_cast<WorldMap*>(data), x, y);
}

// GTK reports the offset from where the drag began, so a start at (100, 50) with offset (20, -10)
// picks (120, 40).
void dragUpdate(GtkGestureDrag* gesture, double dx, double dy, gpointer data)
{
    double x, y;
    if (gtk_gesture_drag_get_start_point(gesture, &x, &y))
        pick(*static_cast<WorldMap*>(data), x + dx, y + dy);
}

void resized(GtkDrawingArea*, int, int, gpointer data)
{
    WorldMap& map = *static_cast<WorldMap*>(data);
    const char* name = static_cast<const char*>(g_object_get_data(G_OBJECT(map.area), "lumaterra-map-name"));
    std::string kept = name ? name : "";  // renderWorldMap replaces the stored name
    renderWorldMap(map, kept.c_str());
}

}  // namespace

GtkWidget* createWorldMap(WorldMap& map)
{
    map.area = gtk_drawing_area_new();
    gtk_widget_set_name(map.area, "world-map");
    gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(map.area), 360);
    gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(map.area), 180);
    gtk_widget_set_tooltip_text(map.area, "Click or drag to choose the place the view looks at");
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(map.area), drawMap, &map, nullptr);
    GtkGesture* drag = gtk_gesture_drag_new();
    g_signal_connect(drag, "drag-begin", G_CALLBACK(dragBegin), &map);
    g_signal_connect(drag, "drag-update", G_CALLBACK(dragUpdate), &map);
    // The widget takes over the gesture here, so it is not released separately.
    gtk_widget_add_controller(map.area, GTK_EVENT_CONTROLLER(drag));
    g_signal_connect(map.area, "resize", G_CALLBACK(resized), &map);
    startPreviewRenderer(map.renderer, shown, &map);
    return map.area;
}

void renderWorldMap(WorldMap& map, const char* mapName)
{
    // Stored before the size check, so that a name given before the area has a size is drawn by
    // the first resize.
    g_object_set_data_full(G_OBJECT(map.area), "lumaterra-map-name", g_strdup(mapName), g_free);
    int scale = gtk_widget_get_scale_factor(map.area);
    int width = gtk_widget_get_width(map.area) * scale, height = gtk_widget_get_height(map.area) * scale;
    if (width <= 0 || height <= 0 || !map.renderer.worker)
        return;
    ViewSettings whole = previewTemplate();
    std::memset(whole.mapName, 0, sizeof whole.mapName);
    std::strncpy(whole.mapName, mapName, sizeof whole.mapName - 1);
    int32_t code = prepareImageRender(whole, width, height, preferences, utcNowSeconds());
    if (code != 0)
        return;  // no such map: the page's preview says why
    requestPreview(map.renderer, whole, renderInputsNow());
}

void markViewpoint(WorldMap& map, double x, double y)
{
    map.viewpointX = x;
    map.viewpointY = y;
    // The area is null until createWorldMap has run; a point set earlier is simply used by the
    // first drawing.
    if (map.area)
        gtk_widget_queue_draw(map.area);
}

void destroyWorldMap(WorldMap& map)
{
    stopPreviewRenderer(map.renderer);
    if (map.picture)
        cairo_surface_destroy(map.picture);
    map.picture = nullptr;
}
