// Rows of the settings window that each show one field of a view copy and
// change it as a user does: a spin button, a switch, a list of choices, a
// colour button, or a section whose switch is the field. Every change goes
// through the command line's assignment (the same ranges, the same checks)
// into the live copy; the owner then saves it. Linux only.
#pragma once
#include <adwaita.h>
#include <string>
#include <vector>

#include "settings/record_fields.h"

enum ControlKind {
    controlSpin,
    controlSwitch,
    controlChoice,
    controlColor,
    controlSection,  // an expander row whose switch is the field
};

struct FieldControl {
    const RecordField* field;
    ControlKind kind;
    GtkWidget* widget;  // named after the field
    double scale;       // shown value = stored value * scale (degrees for radians)
};

struct FieldControls {
    int copy = 0;  // the view copy the rows change
    bool loading = false;
    std::vector<FieldControl*> controls;
    // Before a field of the copy is changed: the owner may take the saved
    // copy again; true when it did (every row then shows the copy again).
    bool (*beforeChange)(void* context) = nullptr;
    // After a field of the copy changed (the copy holds the new value).
    void (*changed)(void* context, const char* field) = nullptr;
    // A value the checks refused, in a sentence.
    void (*refused)(void* context, const std::string& message) = nullptr;
    void* context = nullptr;
};

// Each returns the row; the control inside is named after the field.
GtkWidget* addSpinRow(FieldControls& c, const char* field, const char* title, const char* tooltip, double scale = 1,
                      int digits = 0);
GtkWidget* addSwitchRow(FieldControls& c, const char* field, const char* title, const char* tooltip);
GtkWidget* addChoiceRow(FieldControls& c, const char* field, const char* title, const char* tooltip,
                        const std::vector<const char*>& choices);
GtkWidget* addColorRow(FieldControls& c, const char* field, const char* title, const char* tooltip);
GtkWidget* addSectionRow(FieldControls& c, const char* field, const char* title, const char* subtitle);

// True when a row for the field was made.
bool hasFieldControl(const FieldControls& c, const char* field);

// Sets every control from the copy, without counting as a change.
void refreshFieldControls(FieldControls& c);

// Sets a field of the copy from text as the rows do; false (the message
// told through refused) when the checks refuse it.
bool assignViewField(FieldControls& c, const char* field, const std::string& value);

// A field name in words: "atmosphereOuterDensity" -> "Atmosphere outer density".
std::string fieldTitle(const char* field);

void freeFieldControls(FieldControls& c);
