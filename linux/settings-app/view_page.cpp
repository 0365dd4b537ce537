// A page of the settings window (linux/settings-app/view_page.h).
#include "linux/settings-app/view_page.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "linux/cli/city_names.h"
#include "linux/cli/field_meanings.h"
#include "linux/cli/render_messages.h"
#include "linux/settings-app/command_text.h"
#include "linux/settings-app/display_cities.h"
#include "linux/settings-app/saved_state.h"
#include "mapdata/working_map_list.h"
#include "platform/clock.h"
#include "render/image_render.h"
#include "settings/preferences.h"

namespace {

// Builds one page of settings widgets around a view copy in the shared viewCopies array, and keeps
// widgets, settings file and preview in step. An edit made through a field row arrives in
// fieldChanged, which updates the rows that depend on it and goes on to saveAndShow; the city
// handlers change the copy themselves and end there too. saveAndShow writes the file and asks for
// a render, whose result comes back through previewShown and is painted by drawPreview. Before an
// edit, takeOutsideChanges can replace the copy with a newer one from the file, so handlers must
// look at the copy after that call, not before. createViewPage must come first and destroyViewPage
// last, because the callbacks hold a plain pointer to the page.
constexpr double degreesPerRadian = 57.29577951308232;
constexpr int previewWidth = 520;  // the left column's width, less its margins

// Returns a reference into the shared array, so assigning through it changes the copy that is
// saved and rendered. page->copy must be a valid index there.
ViewSettings& viewOf(ViewPage* page)
{
    return viewCopies[page->copy];
}

void tell(ViewPage* page, const std::string& message)
{
    // The hook is optional: without one the sentence is dropped.
    if (page->hooks.tell)
        page->hooks.tell(page->hooks.context, message);
}

// --- the preview

void drawPreview(GtkDrawingArea*, cairo_t* cr, int width, int height, gpointer data)
{
    ViewPage* page = static_cast<ViewPage*>(data);
    // Until the first picture arrives, or after a render that gave none, the area is painted a
    // plain dark grey, which also serves as the ground behind the problem label.
    if (!page->picture) {
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
        cairo_paint(cr);
        return;
    }
    // The picture is requested in device pixels while cairo draws here in widget units, so it is
    // scaled to fit. A 1040 x 584 picture in a 520 x 292 widget gets 0.5 both ways. After a resize
    // the old picture is stretched the same way until the new one comes.
    cairo_scale(cr, static_cast<double>(width) / cairo_image_surface_get_width(page->picture),
                static_cast<double>(height) / cairo_image_surface_get_height(page->picture));
    cairo_set_source_surface(cr, page->picture, 0, 0);
    cairo_paint(cr);
}

// Turns a render code into a sentence and shows it in the label lying over the preview. The
// description is written to stand in mid-sentence, so its first letter is raised here and the full
// stop is added below.
void showPreviewProblem(ViewPage* page, int32_t code, const ViewSettings& view)
{
    std::string text = describeRenderFailure(code, view, "the preview");
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    // The command line's words for a field become the window's.
    size_t field = text.find("choose another mapName");
    // The 22 is the length of the searched words "choose another mapName"; the two must change
    // together, or the replacement cuts the sentence in the wrong place.
    if (field != std::string::npos)
        text.replace(field, 22, "choose another map");
    gtk_label_set_text(GTK_LABEL(page->previewProblem), ("No preview. " + text + ".").c_str());
    gtk_widget_set_visible(page->previewProblem, TRUE);
}

// Receives the result of a render, as registered with startPreviewRenderer. The picture may be
// null, and a nonzero code brings up the problem label; code 0 hides it again, so an old message
// does not stay over a good picture.
void previewShown(void* context, cairo_surface_t* picture, int32_t code)
{
    ViewPage* page = static_cast<ViewPage*>(context);
    if (page->picture)
        cairo_surface_destroy(page->picture);
    // The page takes its own reference, which the next call or destroyViewPage gives back; the
    // caller's reference is left alone.
    page->picture = picture ? cairo_surface_reference(picture) : nullptr;
    if (code != 0)
        showPreviewProblem(page, code, viewOf(page));
    else
        gtk_widget_set_visible(page->previewProblem, FALSE);
    page->shownCount++;
    // The count is also hung on the widget, so code that can reach the preview widget but not the
    // page can tell that another result has arrived. It rises for failed renders as well.
    g_object_set_data(G_OBJECT(page->preview), "lumaterra-shown", GINT_TO_POINTER(page->shownCount));
    gtk_widget_queue_draw(page->preview);
}

// GTK sends this signal when the area first gets its size and after each change of it. The first
// render starts from here, since renderPagePreview returns early while the size is still zero.
void previewResized(GtkDrawingArea*, int, int, gpointer data)
{
    renderPagePreview(static_cast<ViewPage*>(data));
}

GtkWidget* createPreview(ViewPage* page)
{
    page->preview = gtk_drawing_area_new();
    gtk_widget_set_name(page->preview, "preview");
    gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(page->preview), previewWidth);
    // Integer arithmetic gives the height in the screen's shape: 520 * 1080 / 1920 is 292, the
    // half pixel dropped. createViewPage has already made sure that the width is not zero.
    gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(page->preview),
                                        previewWidth * page->screenHeight / page->screenWidth);
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(page->preview), drawPreview, page, nullptr);
    g_signal_connect(page->preview, "resize", G_CALLBACK(previewResized), page);
    gtk_widget_set_tooltip_text(page->preview, page->copy == wallpaperCopy
                                                   ? "The wallpaper as it looks now"
                                                   : "The lock screen's picture as it looks now");
    page->previewProblem = gtk_label_new("");
    gtk_widget_set_name(page->previewProblem, "preview-problem");
    gtk_label_set_wrap(GTK_LABEL(page->previewProblem), TRUE);
    gtk_label_set_justify(GTK_LABEL(page->previewProblem), GTK_JUSTIFY_CENTER);
    gtk_widget_add_css_class(page->previewProblem, "preview-problem");
    gtk_widget_set_valign(page->previewProblem, GTK_ALIGN_CENTER);
    gtk_widget_set_margin_start(page->previewProblem, 18);
    gtk_widget_set_margin_end(page->previewProblem, 18);
    gtk_widget_set_visible(page->previewProblem, FALSE);
    GtkWidget* overlay = gtk_overlay_new();
    gtk_overlay_set_child(GTK_OVERLAY(overlay), page->preview);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), page->previewProblem);
    // The frame holds the screen's proportions when the column gets wider or taller, for example
    // 1.78 for 1920 x 1080, with the preview centred across and kept at the top.
    GtkWidget* frame =
        gtk_aspect_frame_new(0.5, 0.0, static_cast<float>(page->screenWidth) / page->screenHeight, FALSE);
    gtk_aspect_frame_set_child(GTK_ASPECT_FRAME(frame), overlay);
    gtk_widget_add_css_class(overlay, "card");
    gtk_widget_set_overflow(overlay, GTK_OVERFLOW_HIDDEN);
    // Started last, when both the preview and its problem label exist, because previewShown uses
    // the two without checking them.
    startPreviewRenderer(page->renderer, previewShown, page);
    return frame;
}

// --- changes

void refreshDependentRows(ViewPage* page)
{
    bool fromSun = viewOf(page).viewMode == viewFromSun;
    // The offset rows make sense just while the view looks from the Sun, so they are hidden in the
    // other modes. The entries are null until createViewGroup has filled them.
    for (GtkWidget* row : page->sunOffsetRows)
        if (row)
            gtk_widget_set_visible(row, fromSun);
    markViewpoint(page->worldMap, viewOf(page).viewpointX, viewOf(page).viewpointY);
}

// The last step of an edit. A failed save is told to the user but does not stop the render: the
// preview shows the copy in memory, which already has the change.
void saveAndShow(ViewPage* page)
{
    std::string problem;
    if (!saveViewCopyTold(page->copy, &problem))
        tell(page, problem);
    renderPagePreview(page);
}

void fieldChanged(void* context, const char*)
{
    ViewPage* page = static_cast<ViewPage*>(context);
    // The rows and the marker on the world map are updated from the copy before it is saved, so
    // they match it even if the save fails.
    refreshDependentRows(page);
    saveAndShow(page);
}

// Takes the saved copy again when another program changed its file since
// the window read or wrote it (defined with the city rows, which follow it).
bool takeOutsideChanges(ViewPage* page);

// Hook that the field rows get for the moment before an edit. Unlike removeCity and cityTyped it
// does not refresh the field controls itself; it passes on whether the copy was replaced.
bool fieldsBeforeChange(void* context)
{
    return takeOutsideChanges(static_cast<ViewPage*>(context));
}

void fieldRefused(void* context, const std::string& message)
{
    tell(static_cast<ViewPage*>(context), message);
}

// Handles a click on the world map. The position goes through assignViewField as text, as a typed
// value would, so it meets the same checks and hooks as the other fields.
void viewpointPicked(void* context, double x, double y)
{
    ViewPage* page = static_cast<ViewPage*>(context);
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", x);
    bool done = assignViewField(page->fields, "viewpointX", text);
    std::snprintf(text, sizeof text, "%.6f", y);
    // Y is tried just when X was accepted, and the mode below is changed just when both were.
    done = done && assignViewField(page->fields, "viewpointY", text);
    if (done && viewOf(page).viewMode != viewSelectedArea)
        assignViewField(page->fields, "viewMode", "0");  // as --center does: the view looks there
    // Runs after a refusal too, so that the controls show what the copy really holds.
    refreshFieldControls(page->fields);
}

// --- the map choice

std::string mapNameOf(const ViewSettings& view)
{
    // The name may fill its array with no terminating zero, so the length is bounded by the
    // array's size.
    return std::string(view.mapName, strnlen(view.mapName, sizeof view.mapName));
}

void mapChosen(AdwComboRow* row, GParamSpec*, gpointer data)
{
    ViewPage* page = static_cast<ViewPage*>(data);
    guint k = adw_combo_row_get_selected(row);
    // Three cases are not a user's choice: a selection set by code while loading is true, no
    // selection at all (GTK reports a huge index, which fails the range check), and the map the
    // copy already has.
    if (page->fields.loading || k >= page->mapNames.size() || page->mapNames[k] == mapNameOf(viewOf(page)))
        return;
    // The "Not installed" subtitle goes and the world map is redrawn just after the field has
    // accepted the name; a refused choice leaves both as they were.
    if (assignViewField(page->fields, "mapName", page->mapNames[k])) {
        adw_action_row_set_subtitle(ADW_ACTION_ROW(row), "");
        renderWorldMap(page->worldMap, page->mapNames[k].c_str());
    }
}

// Builds the map choice from the maps that work. The list model and page->mapNames must hold the
// same names in the same order, because mapChosen uses the selected position as an index into
// mapNames.
GtkWidget* createMapRow(ViewPage* page)
{
    page->mapNames = listWorkingMapNames();
    std::string current = mapNameOf(viewOf(page));
    GtkStringList* list = gtk_string_list_new(nullptr);
    guint selected = 0;
    bool found = false;
    for (size_t k = 0; k < page->mapNames.size(); k++) {
        gtk_string_list_append(list, page->mapNames[k].c_str());
        if (page->mapNames[k] == current) {
            selected = static_cast<guint>(k);
            found = true;
        }
    }
    // A saved map that is not among the working ones is added at the end, so the row shows the
    // real setting rather than another map. With two working maps the saved one becomes entry 2,
    // the third, and is selected.
    if (!found) {
        gtk_string_list_append(list, current.c_str());
        page->mapNames.push_back(current);
        selected = static_cast<guint>(page->mapNames.size() - 1);
    }
    page->mapRow = adw_combo_row_new();
    gtk_widget_set_name(page->mapRow, "mapName");
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(page->mapRow), "_Map");
    adw_preferences_row_set_use_underline(ADW_PREFERENCES_ROW(page->mapRow), TRUE);
    gtk_widget_set_tooltip_text(page->mapRow, "The picture of the Earth's surface the view is made from");
    adw_combo_row_set_model(ADW_COMBO_ROW(page->mapRow), G_LIST_MODEL(list));
    // The row holds its own reference to the model, so the one from gtk_string_list_new is given
    // up here.
    g_object_unref(list);
    adw_combo_row_set_selected(ADW_COMBO_ROW(page->mapRow), selected);
    // If the saved name is the sole entry, no working map was found and there is nothing else to
    // choose; the subtitle says which of the two cases it is.
    if (!found)
        adw_action_row_set_subtitle(ADW_ACTION_ROW(page->mapRow), page->mapNames.size() == 1
                                                                      ? "Not installed, or damaged: no map can be shown"
                                                                      : "Not installed, or damaged: choose another");
    // Connected after the initial selection, so that building the row is not taken for a choice by
    // the user.
    g_signal_connect(page->mapRow, "notify::selected", G_CALLBACK(mapChosen), page);
    return page->mapRow;
}

// --- the city labels

void rebuildCityRows(ViewPage* page);

void removeCity(GtkButton* button, gpointer data)
{
    ViewPage* page = static_cast<ViewPage*>(data);
    // The entry is read before anything else, because takeOutsideChanges may rebuild the rows and
    // with them remove this button. It is the city's stored value, not a position, so it still
    // names the right city if the list has changed meanwhile.
    uint32_t entry = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(button), "lumaterra-city-entry"));
    if (takeOutsideChanges(page))
        refreshFieldControls(page->fields);
    ViewSettings& view = viewOf(page);
    int32_t kept = 0;
    // Closes the gap in place: removing 9 from {5, 9, 7} moves 7 down and leaves kept at 2. The
    // loop after it clears the old third slot, so no stale entry remains beyond the count. An
    // entry that is already gone changes nothing.
    for (int32_t k = 0; k < view.cityCount; k++)
        if (view.cityEntries[k] != entry)
            view.cityEntries[kept++] = view.cityEntries[k];
    for (int32_t k = kept; k < view.cityCount; k++)
        view.cityEntries[k] = 0;
    view.cityCount = static_cast<uint8_t>(kept);
    rebuildCityRows(page);
    saveAndShow(page);
}

// Makes the rows anew from the copy's cities. It must be called whenever the city list changes,
// and after createCityGroup has made the group.
void rebuildCityRows(ViewPage* page)
{
    for (GtkWidget* row : page->cityRows)
        adw_preferences_group_remove(ADW_PREFERENCES_GROUP(page->cityGroup), row);
    // The removed rows may no longer exist, so their pointers must be forgotten before new ones
    // are stored.
    page->cityRows.clear();
    for (const DisplayCity& city : displayCities(viewOf(page))) {
        GtkWidget* row = adw_action_row_new();
        adw_preferences_row_set_title(ADW_PREFERENCES_ROW(row), city.name.c_str());
        gtk_widget_set_name(row, "city-label");
        GtkWidget* remove = gtk_button_new_from_icon_name("list-remove-symbolic");
        gtk_widget_add_css_class(remove, "flat");
        gtk_widget_set_valign(remove, GTK_ALIGN_CENTER);
        gtk_widget_set_tooltip_text(remove, "Take this city's label off");
        // The entry travels inside the pointer value itself, with nothing allocated; removeCity
        // unpacks it under the same key.
        g_object_set_data(G_OBJECT(remove), "lumaterra-city-entry", GUINT_TO_POINTER(city.entry));
        g_signal_connect(remove, "clicked", G_CALLBACK(removeCity), page);
        adw_action_row_add_suffix(ADW_ACTION_ROW(row), remove);
        adw_preferences_group_add(ADW_PREFERENCES_GROUP(page->cityGroup), row);
        page->cityRows.push_back(row);
    }
}

// The map row shows the copy's map again (the world map with it).
void selectMapOfCopy(ViewPage* page)
{
    std::string current = mapNameOf(viewOf(page));
    for (size_t k = 0; k < page->mapNames.size(); k++) {
        if (page->mapNames[k] != current)
            continue;
        if (adw_combo_row_get_selected(ADW_COMBO_ROW(page->mapRow)) != k) {
            // The loading flag makes mapChosen ignore this selection, which would otherwise be
            // written back as an edit. The earlier value is restored rather than set to false,
            // since a caller may already be loading.
            bool was = page->fields.loading;
            page->fields.loading = true;
            adw_combo_row_set_selected(ADW_COMBO_ROW(page->mapRow), static_cast<guint>(k));
            page->fields.loading = was;
            renderWorldMap(page->worldMap, current.c_str());
        }
        return;
    }
}

// Returns true if the copy was replaced from the file, after bringing the city rows, offset rows,
// marker and map row into line. The ordinary field controls are left to the caller, which must
// refresh them when the result is true.
bool takeOutsideChanges(ViewPage* page)
{
    if (!takeViewCopyChangedOutside(page->copy))
        return false;
    rebuildCityRows(page);
    refreshDependentRows(page);
    selectMapOfCopy(page);
    return true;
}

void cityTyped(AdwEntryRow* entry, gpointer data)
{
    ViewPage* page = static_cast<ViewPage*>(data);
    std::string name = gtk_editable_get_text(GTK_EDITABLE(entry));
    // A name that is empty or just spaces is passed over without a message.
    if (name.find_first_not_of(' ') == std::string::npos)
        return;
    // Done before the copy is taken below, so that the label is added to the newest settings and
    // the save does not undo another program's change.
    if (takeOutsideChanges(page))
        refreshFieldControls(page->fields);
    char* text = nullptr;
    size_t length = 0;
    // addCityLabel writes its messages to a stream, so a stream in memory catches them for the
    // window. The buffer is complete once the stream is closed, and belongs to this function,
    // which frees it.
    FILE* err = open_memstream(&text, &length);
    // The label is tried on a separate copy, which replaces the page's settings just on success. A
    // refused name therefore leaves the settings and the typed text as they were, and the user can
    // correct it.
    ViewSettings changed = viewOf(page);
    bool added = addCityLabel(&changed, name.c_str(), "settings", err);
    std::fclose(err);
    std::string message = settingsCommandMessage(text);
    std::free(text);
    if (!added) {
        gtk_label_set_text(GTK_LABEL(page->cityMessage), message.c_str());
        gtk_widget_set_visible(page->cityMessage, TRUE);
        return;
    }
    gtk_widget_set_visible(page->cityMessage, FALSE);
    viewOf(page) = changed;
    gtk_editable_set_text(GTK_EDITABLE(entry), "");
    refreshFieldControls(page->fields);  // the labels are turned on
    rebuildCityRows(page);
    saveAndShow(page);
}

GtkWidget* createCityGroup(ViewPage* page)
{
    page->cityGroup = adw_preferences_group_new();
    adw_preferences_group_set_title(ADW_PREFERENCES_GROUP(page->cityGroup), "City Labels");
    adw_preferences_group_set_description(ADW_PREFERENCES_GROUP(page->cityGroup),
                                          "Type a city's name, as \"Paris\" or \"Zurich, CH\", and press Enter");
    page->cityEntry = adw_entry_row_new();
    gtk_widget_set_name(page->cityEntry, "city-entry");
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(page->cityEntry), "Add a _city");
    adw_preferences_row_set_use_underline(ADW_PREFERENCES_ROW(page->cityEntry), TRUE);
    adw_entry_row_set_show_apply_button(ADW_ENTRY_ROW(page->cityEntry), TRUE);
    gtk_widget_set_tooltip_text(page->cityEntry, "A label with the city's name and local time");
    g_signal_connect(page->cityEntry, "apply", G_CALLBACK(cityTyped), page);
    // Both the apply button and the Enter key lead to cityTyped. Should both signals come for one
    // name, the second finds the entry already emptied and stops at the blank check.
    g_signal_connect(page->cityEntry, "entry-activated", G_CALLBACK(cityTyped), page);
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(page->cityGroup), page->cityEntry);
    page->cityMessage = gtk_label_new("");
    gtk_widget_set_name(page->cityMessage, "city-message");
    gtk_label_set_wrap(GTK_LABEL(page->cityMessage), TRUE);
    gtk_label_set_xalign(GTK_LABEL(page->cityMessage), 0);
    gtk_widget_add_css_class(page->cityMessage, "error");
    gtk_widget_set_margin_top(page->cityMessage, 6);
    gtk_widget_set_visible(page->cityMessage, FALSE);
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(page->cityGroup), page->cityMessage);
    // Needs the group made above, since the rows are added to it.
    rebuildCityRows(page);
    return page->cityGroup;
}

// --- the groups

GtkWidget* createViewGroup(ViewPage* page)
{
    FieldControls& c = page->fields;
    GtkWidget* group = adw_preferences_group_new();
    adw_preferences_group_set_title(ADW_PREFERENCES_GROUP(group), "View");
    auto add = [&](GtkWidget* row) { adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), row); };
    add(addChoiceRow(c, "projection", "_Shape", "A globe, or the flat map of the whole Earth", {"Globe", "Map"}));
    add(addChoiceRow(c, "viewMode", "_Look at", "Where the view looks",
                     {"The selected area", "From the Sun", "A camera path", "A random place"}));
    // The copy stores radians and the row shows degrees: a stored 0.1 appears as 5.7, with one
    // decimal. The row is kept in the page so that refreshDependentRows can hide it.
    page->sunOffsetRows[0] = addSpinRow(c, "sunViewLatitudeOffset", "Offset _north of the Sun (degrees)",
                                        "How far north of the point under the Sun the view looks", degreesPerRadian, 1);
    page->sunOffsetRows[1] = addSpinRow(c, "sunViewLongitudeOffset", "Offset _east of the Sun (degrees)",
                                        "How far east of the point under the Sun the view looks", degreesPerRadian, 1);
    add(page->sunOffsetRows[0]);
    add(page->sunOffsetRows[1]);
    add(createMapRow(page));
    // The factor 100 turns the stored ratio into per cent, so 1.5 is shown as 150, without
    // decimals.
    add(addSpinRow(c, "zoom", "_Zoom (%)",
                   "100 % draws the map at its own size; the Earth is never drawn smaller than the screen", 100, 0));
    return group;
}

// Describes one number row of a section: the record field it edits, its label and its tooltip.
struct SectionField {
    const char* field;
    const char* title;
    const char* tooltip;
};

// Makes a section for a layer: field is the layer's own setting, and the rows inside are number
// rows with addSpinRow's default scale and decimals. A section with other kinds of row has to be
// put together by hand.
GtkWidget* createSection(ViewPage* page, const char* field, const char* title, const char* subtitle,
                         const std::vector<SectionField>& rows)
{
    GtkWidget* section = addSectionRow(page->fields, field, title, subtitle);
    for (const SectionField& r : rows)
        adw_expander_row_add_row(ADW_EXPANDER_ROW(section), addSpinRow(page->fields, r.field, r.title, r.tooltip));
    return section;
}

GtkWidget* createLayerGroup(ViewPage* page)
{
    FieldControls& c = page->fields;
    GtkWidget* group = adw_preferences_group_new();
    adw_preferences_group_set_title(ADW_PREFERENCES_GROUP(group), "Layers");
    auto add = [&](GtkWidget* row) { adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), row); };
    add(createSection(page, "dayViewEnabled", "_Day", "The lit side of the Earth",
                      {{"dayBrightness", "Brightness", "-100 darker .. 100 brighter"},
                       {"sunReflectionBrightness", "Sun reflection", "The Sun's glint on the water"},
                       {"urbanVisibility", "Cities by day", "How clearly built-up land shows"}}));
    add(createSection(page, "nightViewEnabled", "_Night", "The dark side, with its lights",
                      {{"nightLightsBrightness", "City lights", "How bright the lights of the night are"},
                       {"nightBrightness", "Brightness", "-100 darker .. 100 brighter"},
                       {"earthShadowDarkness", "Shadow darkness", "How dark the night side is"}}));
    add(createSection(page, "cloudsEnabled", "C_louds", "The clouds of the cloud data",
                      {{"cloudOpacity", "Opacity", "0 see-through .. 100 solid"},
                       {"cloudDensity", "Density", "-100 fewer .. 100 more clouds"}}));
    add(createSection(page, "citiesEnabled", "C_ity labels", "Names and local times of the cities below",
                      {{"labelFontSize", "Text size", "The labels' text size in points"},
                       {"labelBoxOpacity", "Box opacity", "0 see-through .. 100 solid"}}));
    // Background and smoothing are built without createSection, because they contain a colour, a
    // choice or a switch, and createSection makes number rows alone.
    GtkWidget* background = addSectionRow(c, "backgroundEnabled", "_Background", "Around the globe or the map");
    adw_expander_row_add_row(ADW_EXPANDER_ROW(background),
                             addColorRow(c, "backgroundColor", "Colour", "The colour around the Earth"));
    add(background);
    add(createSection(page, "starsEnabled", "S_tars", "Stars around the globe",
                      {{"starsBrightness", "Brightness", "How bright the stars are"},
                       {"starsDensity", "Density", "How many stars there are"}}));
    GtkWidget* smoothing = addSectionRow(c, "smoothingEnabled", "Smoot_hing", "Softer edges, a little slower");
    adw_expander_row_add_row(ADW_EXPANDER_ROW(smoothing),
                             addChoiceRow(c, "filterMode", "Filter", "When the map is filtered",
                                          {"Off (fastest)", "Only when zoomed in", "Always (slowest)"}));
    adw_expander_row_add_row(ADW_EXPANDER_ROW(smoothing),
                             addSwitchRow(c, "antiAliasingEnabled", "Anti-aliasing", "Smooth edges of the globe"));
    adw_expander_row_add_row(ADW_EXPANDER_ROW(smoothing),
                             addSpinRow(c, "antiAliasingSmoothness", "Smoothness", "How strongly edges are smoothed"));
    add(smoothing);
    return group;
}

// Fields with no row of their own, or set by other means.
bool leftOutOfAdvanced(const RecordField& field)
{
    // These names are compared with the record's field names, so renaming a field there means
    // changing it here too, or it may appear in the advanced section.
    static const char* const others[] = {"formatVersion", "formatRevision", "lastRenderTime", "cameraPointCount",
                                         "cityCount",     "cityEntries",    "viewpointX",     "viewpointY",
                                         "screenArea",    "mapName",        "cameraPoints",   "backgroundImagePath"};
    for (const char* name : others)
        if (std::strcmp(field.name, name) == 0)
            return true;
    const FieldRange* range = fieldRange(field);
    // Also left out are values that belong to run time, arrays (a row edits a single value) and
    // fields without use on Linux. A field with no range passes this test; createAdvancedGroup
    // decides about it by its kind.
    return (range && range->runTime) || field.count != 1 || unusedOnLinux("view settings", field.name);
}

// Walks the record's field table and gives a row to each suitable field that has none yet, so a
// new field in the table can appear here without a change to this code.
GtkWidget* createAdvancedGroup(ViewPage* page)
{
    FieldControls& c = page->fields;
    GtkWidget* group = adw_preferences_group_new();
    GtkWidget* advanced = adw_expander_row_new();
    gtk_widget_set_name(advanced, "advanced");
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(advanced), "_Advanced");
    adw_preferences_row_set_use_underline(ADW_PREFERENCES_ROW(advanced), TRUE);
    adw_expander_row_set_subtitle(ADW_EXPANDER_ROW(advanced), "Every other setting of this view");
    RecordFieldTable table = viewSettingsFields();
    for (size_t k = 0; k < table.count; k++) {
        const RecordField& field = table.fields[k];
        // hasFieldControl sees the rows made so far, so this group must be built after the view
        // and layer groups; built earlier, it would repeat their fields.
        if (leftOutOfAdvanced(field) || hasFieldControl(c, field.name))
            continue;
        std::string title = fieldTitle(field.name);
        const char* meaning = fieldMeaning("view settings", field.name);
        const FieldRange* range = fieldRange(field);
        GtkWidget* row;
        // Colours are tested first because they need no range. A byte with the range 0 to 1
        // becomes a switch, while one from 0 to 2 becomes a number row; floating-point values get
        // two decimals. A field with neither a colour nor a range gets no row.
        if (field.kind == fieldColor)
            row = addColorRow(c, field.name, title.c_str(), meaning);
        else if (range && range->low == 0 && range->high == 1 && field.kind == fieldUInt8)
            row = addSwitchRow(c, field.name, title.c_str(), meaning);
        else if (range)
            row = addSpinRow(c, field.name, title.c_str(), meaning, 1, field.kind == fieldDouble ? 2 : 0);
        else
            continue;
        // These titles are derived from field names and carry no shortcut marks, so an underscore
        // in one must not be read as a mnemonic.
        adw_preferences_row_set_use_underline(ADW_PREFERENCES_ROW(row), FALSE);
        if (meaning)
            adw_action_row_set_subtitle(ADW_ACTION_ROW(row), meaning);
        adw_expander_row_add_row(ADW_EXPANDER_ROW(advanced), row);
    }
    adw_preferences_group_add(ADW_PREFERENCES_GROUP(group), advanced);
    return group;
}

}  // namespace

// Allocates the page and returns it to the caller, who must end it with destroyViewPage. The field
// hooks are set before any row is made and the world map's hook before createWorldMap, so the
// controls never start without their callbacks.
ViewPage* createViewPage(int copy, int32_t screenWidth, int32_t screenHeight, const PageHooks& hooks,
                         const std::vector<GtkWidget*>& leadingGroups, const std::vector<GtkWidget*>& trailingGroups)
{
    ViewPage* page = new ViewPage;
    page->copy = copy;
    page->hooks = hooks;
    // A missing or negative screen size falls back to 1920 x 1080, which also keeps the divisions
    // in createPreview away from zero.
    page->screenWidth = screenWidth > 0 ? screenWidth : 1920;
    page->screenHeight = screenHeight > 0 ? screenHeight : 1080;
    page->fields.copy = copy;
    page->fields.beforeChange = fieldsBeforeChange;
    page->fields.changed = fieldChanged;
    page->fields.refused = fieldRefused;
    page->fields.context = page;

    page->root = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_set_name(page->root, copy == wallpaperCopy ? "wallpaper-page" : "lock-screen-page");
    page->leftColumn = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
    gtk_widget_set_size_request(page->leftColumn, previewWidth, -1);
    gtk_widget_set_margin_start(page->leftColumn, 18);
    gtk_widget_set_margin_end(page->leftColumn, 6);
    gtk_widget_set_margin_top(page->leftColumn, 18);
    gtk_widget_set_margin_bottom(page->leftColumn, 18);
    gtk_box_append(GTK_BOX(page->leftColumn), createPreview(page));
    GtkWidget* mapTitle = gtk_label_new("Click the map to choose where the view looks");
    gtk_widget_add_css_class(mapTitle, "dim-label");
    gtk_label_set_xalign(GTK_LABEL(mapTitle), 0);
    gtk_box_append(GTK_BOX(page->leftColumn), mapTitle);
    page->worldMap.picked = viewpointPicked;
    page->worldMap.context = page;
    GtkWidget* worldMap = createWorldMap(page->worldMap);
    // The frame is twice as wide as high, the shape of a flat map with 360 degrees across and 180
    // down.
    GtkWidget* mapFrame = gtk_aspect_frame_new(0.5, 0.0, 2.0f, FALSE);
    gtk_aspect_frame_set_child(GTK_ASPECT_FRAME(mapFrame), worldMap);
    gtk_widget_add_css_class(worldMap, "card");
    gtk_widget_set_overflow(worldMap, GTK_OVERFLOW_HIDDEN);
    gtk_box_append(GTK_BOX(page->leftColumn), mapFrame);
    renderWorldMap(page->worldMap, mapNameOf(viewOf(page)).c_str());
    gtk_box_append(GTK_BOX(page->root), page->leftColumn);

    page->settingsColumn = adw_preferences_page_new();
    gtk_widget_set_hexpand(page->settingsColumn, TRUE);
    for (GtkWidget* group : leadingGroups)
        adw_preferences_page_add(ADW_PREFERENCES_PAGE(page->settingsColumn), ADW_PREFERENCES_GROUP(group));
    adw_preferences_page_add(ADW_PREFERENCES_PAGE(page->settingsColumn), ADW_PREFERENCES_GROUP(createViewGroup(page)));
    adw_preferences_page_add(ADW_PREFERENCES_PAGE(page->settingsColumn), ADW_PREFERENCES_GROUP(createLayerGroup(page)));
    adw_preferences_page_add(ADW_PREFERENCES_PAGE(page->settingsColumn), ADW_PREFERENCES_GROUP(createCityGroup(page)));
    for (GtkWidget* group : trailingGroups)
        adw_preferences_page_add(ADW_PREFERENCES_PAGE(page->settingsColumn), ADW_PREFERENCES_GROUP(group));
    // Comes after the other groups of the page for the sake of its layout and because it leaves
    // out fields that already have a control.
    adw_preferences_page_add(ADW_PREFERENCES_PAGE(page->settingsColumn),
                             ADW_PREFERENCES_GROUP(createAdvancedGroup(page)));
    gtk_box_append(GTK_BOX(page->root), page->settingsColumn);
    // Run once all rows and the world map exist, to set the first visibility of the offset rows
    // and the first marker.
    refreshDependentRows(page);
    return page;
}

// Asks for a new picture of the copy as it is now. It can be called at any time between
// createViewPage and destroyViewPage; with no size or no running worker it does nothing.
void renderPagePreview(ViewPage* page)
{
    // Widget sizes are in logical units, so a 520 wide preview on a display with scale 2 is
    // rendered 1040 pixels wide and stays sharp.
    int scale = gtk_widget_get_scale_factor(page->preview);
    int width = gtk_widget_get_width(page->preview) * scale, height = gtk_widget_get_height(page->preview) * scale;
    if (width <= 0 || height <= 0 || !page->renderer.worker)
        return;  // drawn once the preview has its size
    // Preparation and render work from a local copy, so whatever they do to it stays out of the
    // settings that are saved.
    ViewSettings view = viewOf(page);
    int32_t code = prepareImageRender(view, width, height, preferences, utcNowSeconds());
    // A failed preparation is reported at once and nothing is requested; the last picture stays
    // under the message. Otherwise the outcome arrives later in previewShown.
    if (code != 0) {
        showPreviewProblem(page, code, view);
        return;
    }
    requestPreview(page->renderer, view, renderInputsNow());
}

// The draw function and signal handlers still hold the page pointer, so the page's widgets must
// not be drawn or used after this call.
void destroyViewPage(ViewPage* page)
{
    // The renderer is stopped first, since previewShown writes to the page and to the picture
    // released below.
    stopPreviewRenderer(page->renderer);
    destroyWorldMap(page->worldMap);
    if (page->picture)
        cairo_surface_destroy(page->picture);
    freeFieldControls(page->fields);
    delete page;
}
