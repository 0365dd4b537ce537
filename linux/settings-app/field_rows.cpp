// The field rows (linux/settings-app/field_rows.h).
#include "linux/settings-app/field_rows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "linux/cli/field_assignment.h"
#include "linux/cli/view_options.h"
#include "linux/settings-app/command_text.h"
#include "settings/view_settings.h"

namespace {

// The result is null when no view field has this name, and bind() stores it unchecked, so field
// names passed to the row makers must match the record's exactly.
const RecordField* viewField(const char* name)
{
    return findRecordField(viewSettingsFields(), name);
}

// The field's first number in the copy.
double storedNumber(const FieldControls& c, const RecordField& field)
{
    // Goes through the field's text form, so one reader serves fields of different kinds. strtod
    // stops at the first character that is not part of a number, so later numbers in the text are
    // ignored.
    std::string text = formatRecordField(&viewCopies[c.copy], field);
    return std::strtod(text.c_str(), nullptr);
}

// Text for the assignment. A double gets 17 significant digits, enough to read back as the same
// value; other kinds are rounded to the nearest whole number, so 2.9999999 left over from dividing
// by a scale becomes 3 and not 2.
std::string numberText(double value, const RecordField& field)
{
    char text[64];
    if (field.kind == fieldDouble)
        std::snprintf(text, sizeof text, "%.17g", value);
    else
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(std::llround(value)));
    return text;
}

// The channels run from 0 to 1 and are rounded, not cut off: 0.5 * 255 = 127.5 gives 128. Rounding
// also lets a stored channel that loadControl() divided by 255 come back as the same number.
std::string colorText(const GdkRGBA& rgba)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d,%d", static_cast<int>(std::lround(rgba.red * 255)),
                  static_cast<int>(std::lround(rgba.green * 255)), static_cast<int>(std::lround(rgba.blue * 255)));
    return text;
}

FieldControl* controlOf(GtkWidget* widget)
{
    return static_cast<FieldControl*>(g_object_get_data(G_OBJECT(widget), "lumaterra-field"));
}

FieldControls* controlsOf(GtkWidget* widget)
{
    return static_cast<FieldControls*>(g_object_get_data(G_OBJECT(widget), "lumaterra-controls"));
}

// The shared end of the signal handlers. While loading is set, the signal comes from
// refreshFieldControls() and not from the user; without this test, showing the copy would assign
// every field again.
void assignFromControl(GtkWidget* widget, const std::string& value)
{
    FieldControls* c = controlsOf(widget);
    if (!c || c->loading)
        return;
    if (!assignViewField(*c, controlOf(widget)->field->name, value))
        refreshFieldControls(*c);  // the control shows the copy's value again
}

void spinChanged(GtkSpinButton* spin, gpointer)
{
    FieldControl* f = controlOf(GTK_WIDGET(spin));
    // Dividing by the scale undoes the multiplication in loadControl(), so the copy gets the
    // stored unit and not the shown one.
    assignFromControl(GTK_WIDGET(spin), numberText(gtk_spin_button_get_value(spin) / f->scale, *f->field));
}

// Serves both switch rows and sections: the two widget types keep their on/off state in
// differently named properties.
void switchChanged(GObject* widget, GParamSpec*, gpointer)
{
    gboolean on = FALSE;
    g_object_get(widget, ADW_IS_EXPANDER_ROW(widget) ? "enable-expansion" : "active", &on, nullptr);
    assignFromControl(GTK_WIDGET(widget), on ? "1" : "0");
}

// The stored value is the position in the list, counted from 0, so the choices given to
// addChoiceRow() must stand in the order of the field's values.
void choiceChanged(AdwComboRow* row, GParamSpec*, gpointer)
{
    assignFromControl(GTK_WIDGET(row), std::to_string(adw_combo_row_get_selected(row)));
}

void colorChanged(GtkColorButton* button, gpointer)
{
    GdkRGBA rgba;
    gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(button), &rgba);
    assignFromControl(GTK_WIDGET(button), colorText(rgba));
}

// Ties widget and field together for the signal handlers, which find both through the widget's
// data. The widget keeps plain pointers: c must stay at the same address while its rows can send
// signals, and the FieldControl belongs to c.controls until freeFieldControls().
FieldControl* bind(FieldControls& c, const char* field, ControlKind kind, GtkWidget* widget, double scale)
{
    FieldControl* f = new FieldControl{viewField(field), kind, widget, scale};
    gtk_widget_set_name(widget, field);
    g_object_set_data(G_OBJECT(widget), "lumaterra-field", f);
    g_object_set_data(G_OBJECT(widget), "lumaterra-controls", &c);
    c.controls.push_back(f);
    return f;
}

GtkWidget* actionRow(const char* title, const char* tooltip)
{
    GtkWidget* row = adw_action_row_new();
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(row), title);
    adw_preferences_row_set_use_underline(ADW_PREFERENCES_ROW(row), TRUE);
    if (tooltip)
        gtk_widget_set_tooltip_text(row, tooltip);
    return row;
}

// The one place where the copy's value is put into a widget, used when a row is made and at every
// refresh. Setting a widget can send its change signal, so callers either connect the handler
// later or set loading first.
void loadControl(FieldControls& c, const FieldControl& f)
{
    const RecordField& field = *f.field;
    switch (f.kind) {
    case controlSpin:
        gtk_spin_button_set_value(GTK_SPIN_BUTTON(f.widget), storedNumber(c, field) * f.scale);
        break;
    case controlSwitch:
        gtk_switch_set_active(GTK_SWITCH(f.widget), storedNumber(c, field) != 0);
        break;
    case controlSection:
        adw_expander_row_set_enable_expansion(ADW_EXPANDER_ROW(f.widget), storedNumber(c, field) != 0);
        break;
    case controlChoice:
        adw_combo_row_set_selected(ADW_COMBO_ROW(f.widget), static_cast<guint>(storedNumber(c, field)));
        break;
    case controlColor: {
        ColorRef color;
        // A colour needs all its channels, while storedNumber() gives one number only, so the
        // bytes are copied straight from the field's place in the record. Alpha is fixed at 1.
        std::memcpy(&color, reinterpret_cast<const uint8_t*>(&viewCopies[c.copy]) + field.offset, sizeof color);
        GdkRGBA rgba = {colorRed(color) / 255.0f, colorGreen(color) / 255.0f, colorBlue(color) / 255.0f, 1};
        gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(f.widget), &rgba);
        break;
    }
    }
}

}  // namespace

// Each capital starts a new word of its own, so a run of them is split: "useHTTP" becomes "Use h t
// t p". Digits stay attached to the word before them. The 32 is the distance between upper and
// lower case in ASCII.
std::string fieldTitle(const char* field)
{
    std::string words;
    for (const char* p = field; *p; p++) {
        if (*p >= 'A' && *p <= 'Z') {
            words += ' ';
            words += static_cast<char>(*p + 32);
        } else {
            words += *p;
        }
    }
    if (!words.empty() && words[0] >= 'a' && words[0] <= 'z')
        words[0] = static_cast<char>(words[0] - 32);
    return words;
}

bool assignViewField(FieldControls& c, const char* field, const std::string& value)
{
    std::string assignment = std::string(field) + "=" + value;
    // This must come before the assignment: the owner may replace the whole copy here, which would
    // otherwise wipe out the new value.
    bool retaken = c.beforeChange && c.beforeChange(c.context);
    char* text = nullptr;
    size_t length = 0;
    FILE* err = open_memstream(&text, &length);
    bool done = applyViewAssignment(&viewCopies[c.copy], assignment.c_str(), "settings", err);
    // Closing the stream completes the buffer and its length, so text is read only after this; the
    // buffer is then released with free().
    std::fclose(err);
    // The refresh waits until the assignment is done, so that the control the user just moved is
    // not set back to the saved value.
    if (retaken)
        refreshFieldControls(c);  // the other fields as saved, this one as the user set it
    std::string message = settingsCommandMessage(text);
    std::free(text);
    // Exactly one of refused and changed is told for each call, when the owner has set it. By now
    // the rows are refreshed, so the owner may save the copy from changed.
    if (!done) {
        if (c.refused)
            c.refused(c.context, message);
        return false;
    }
    if (c.changed)
        c.changed(c.context, field);
    return true;
}

GtkWidget* addSpinRow(FieldControls& c, const char* field, const char* title, const char* tooltip, double scale,
                      int digits)
{
    const RecordField* f = viewField(field);
    const FieldRange* range = f ? fieldRange(*f) : nullptr;
    // The limits are scaled like the value: a stored range of 0 to 1 with scale 100 shows as 0 to
    // 100. A field without a range gets 0 to 100 in shown units.
    double low = range ? range->low * scale : 0, high = range ? range->high * scale : 100;
    // One click moves by 5 in the last shown decimal: 2 digits give 0.01 * 5 = 0.05, 1 digit gives
    // 0.5. Whole numbers move by 1.
    double step = digits == 0 ? 1 : std::pow(10.0, -digits) * 5;
    GtkWidget* spin = gtk_spin_button_new_with_range(low, high, step);
    gtk_spin_button_set_digits(GTK_SPIN_BUTTON(spin), digits);
    gtk_widget_set_valign(spin, GTK_ALIGN_CENTER);
    GtkWidget* row = actionRow(title, tooltip);
    adw_action_row_add_suffix(ADW_ACTION_ROW(row), spin);
    adw_action_row_set_activatable_widget(ADW_ACTION_ROW(row), spin);
    bind(c, field, controlSpin, spin, scale);
    // bind() has just put the new control at the back of the list. It is loaded before the signal
    // is connected, so the first value does not count as a user's change; the other row makers
    // keep the same order.
    loadControl(c, *c.controls.back());
    g_signal_connect(spin, "value-changed", G_CALLBACK(spinChanged), nullptr);
    return row;
}

GtkWidget* addSwitchRow(FieldControls& c, const char* field, const char* title, const char* tooltip)
{
    GtkWidget* toggle = gtk_switch_new();
    gtk_widget_set_valign(toggle, GTK_ALIGN_CENTER);
    GtkWidget* row = actionRow(title, tooltip);
    adw_action_row_add_suffix(ADW_ACTION_ROW(row), toggle);
    // A click anywhere on the row then works the switch.
    adw_action_row_set_activatable_widget(ADW_ACTION_ROW(row), toggle);
    bind(c, field, controlSwitch, toggle, 1);
    loadControl(c, *c.controls.back());
    g_signal_connect(toggle, "notify::active", G_CALLBACK(switchChanged), nullptr);
    return row;
}

GtkWidget* addChoiceRow(FieldControls& c, const char* field, const char* title, const char* tooltip,
                        const std::vector<const char*>& choices)
{
    GtkStringList* list = gtk_string_list_new(nullptr);
    for (const char* choice : choices)
        gtk_string_list_append(list, choice);
    GtkWidget* row = adw_combo_row_new();
    adw_combo_row_set_model(ADW_COMBO_ROW(row), G_LIST_MODEL(list));
    // The row holds its own reference to the model, so the one from creation is given up here.
    g_object_unref(list);
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(row), title);
    adw_preferences_row_set_use_underline(ADW_PREFERENCES_ROW(row), TRUE);
    if (tooltip)
        gtk_widget_set_tooltip_text(row, tooltip);
    bind(c, field, controlChoice, row, 1);
    loadControl(c, *c.controls.back());
    g_signal_connect(row, "notify::selected", G_CALLBACK(choiceChanged), nullptr);
    return row;
}

GtkWidget* addColorRow(FieldControls& c, const char* field, const char* title, const char* tooltip)
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkWidget* button = gtk_color_button_new();
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
    // The assignment text has three channels only, so an alpha chosen by the user would be lost.
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(button), FALSE);
    GtkWidget* row = actionRow(title, tooltip);
    adw_action_row_add_suffix(ADW_ACTION_ROW(row), button);
    adw_action_row_set_activatable_widget(ADW_ACTION_ROW(row), button);
    bind(c, field, controlColor, button, 1);
    loadControl(c, *c.controls.back());
    // GTK sends color-set only when the user picks a colour, not when the program sets one.
    g_signal_connect(button, "color-set", G_CALLBACK(colorChanged), nullptr);
    return row;
}

GtkWidget* addSectionRow(FieldControls& c, const char* field, const char* title, const char* subtitle)
{
    GtkWidget* row = adw_expander_row_new();
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(row), title);
    adw_preferences_row_set_use_underline(ADW_PREFERENCES_ROW(row), TRUE);
    if (subtitle)
        adw_expander_row_set_subtitle(ADW_EXPANDER_ROW(row), subtitle);
    adw_expander_row_set_show_enable_switch(ADW_EXPANDER_ROW(row), TRUE);
    bind(c, field, controlSection, row, 1);
    loadControl(c, *c.controls.back());
    // Turning on enable-expansion also opens the row, so it is closed again after loading:
    // sections start folded even when their field is on.
    adw_expander_row_set_expanded(ADW_EXPANDER_ROW(row), FALSE);
    g_signal_connect(row, "notify::enable-expansion", G_CALLBACK(switchChanged), nullptr);
    return row;
}

bool hasFieldControl(const FieldControls& c, const char* field)
{
    for (const FieldControl* f : c.controls)
        if (std::strcmp(f->field->name, field) == 0)
            return true;
    return false;
}

void refreshFieldControls(FieldControls& c)
{
    // The earlier state is put back instead of false, so a refresh inside another loading stretch
    // does not end that stretch too early.
    bool was = c.loading;
    c.loading = true;
    for (const FieldControl* f : c.controls)
        loadControl(c, *f);
    c.loading = was;
}

// The widgets still hold pointers to these objects, so no row may send a change signal after this.
void freeFieldControls(FieldControls& c)
{
    for (FieldControl* f : c.controls)
        delete f;
    c.controls.clear();
}
