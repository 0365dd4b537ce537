// The Day view dialog (502): urban areas, the day side's adjustments, the
// sunlight reflection and the atmosphere with its two colours, with a live
// preview and "Defaults". Win32 only; part of windows/ui/view_dialogs.h.
#include "windows/ui/view_dialogs.h"

#include "windows/resources/view_dialog_ids.h"
#include "windows/ui/color_swatch.h"
#include "windows/ui/program_messages.h"
#include "windows/ui/view_dialog_frame.h"

namespace {

// Describes the Day view dialog as data and callbacks that runViewDialog drives. The table ties
// slider, edit and spin controls to fields of the settings record, while the two atmosphere
// colours live in the dialog state, because the swatches edit them through pointers. A confirmed
// colour comes back as a command, which copies the holders into the record. Storing also derives
// the atmosphere switch, and "Defaults" rewrites record and holders before it asks for a reload of
// the controls.
const BoundField dayViewFields[] = {
    BOUND_FIELD(IDC_URBAN_VISIBILITY_SLIDER, IDC_URBAN_VISIBILITY_EDIT, IDC_URBAN_VISIBILITY_SPIN, urbanVisibility),
    BOUND_FIELD(IDC_URBAN_DENSITY_SLIDER, IDC_URBAN_DENSITY_EDIT, IDC_URBAN_DENSITY_SPIN, urbanDensity),
    BOUND_FIELD(IDC_DAY_BRIGHTNESS_SLIDER, IDC_DAY_BRIGHTNESS_EDIT, IDC_DAY_BRIGHTNESS_SPIN, dayBrightness),
    BOUND_FIELD(IDC_DAY_CONTRAST_SLIDER, IDC_DAY_CONTRAST_EDIT, IDC_DAY_CONTRAST_SPIN, dayContrast),
    BOUND_FIELD(IDC_DAY_COLOR_SLIDER, IDC_DAY_COLOR_EDIT, IDC_DAY_COLOR_SPIN, dayColor),
    BOUND_FIELD(IDC_REFLECTION_BRIGHTNESS_SLIDER, IDC_REFLECTION_BRIGHTNESS_EDIT, IDC_REFLECTION_BRIGHTNESS_SPIN,
                sunReflectionBrightness),
    BOUND_FIELD(IDC_REFLECTION_SIZE_SLIDER, IDC_REFLECTION_SIZE_EDIT, IDC_REFLECTION_SIZE_SPIN, sunReflectionSize),
    BOUND_FIELD(IDC_ATMOSPHERE_THICKNESS_SLIDER, IDC_ATMOSPHERE_THICKNESS_EDIT, IDC_ATMOSPHERE_THICKNESS_SPIN,
                atmosphereThickness),
    BOUND_FIELD(IDC_ATMOSPHERE_REFRACTION_SLIDER, IDC_ATMOSPHERE_REFRACTION_EDIT, IDC_ATMOSPHERE_REFRACTION_SPIN,
                atmosphereRefraction),
    BOUND_FIELD(IDC_ATMOSPHERE_OUTER_DENSITY_SLIDER, IDC_ATMOSPHERE_OUTER_DENSITY_EDIT,
                IDC_ATMOSPHERE_OUTER_DENSITY_SPIN, atmosphereOuterDensity),
    BOUND_FIELD(IDC_ATMOSPHERE_INNER_DENSITY_SLIDER, IDC_ATMOSPHERE_INNER_DENSITY_EDIT,
                IDC_ATMOSPHERE_INNER_DENSITY_SPIN, atmosphereInnerDensity),
};

constexpr int outerColor = 0;  // the holders of ViewDialogState::colors
constexpr int innerColor = 1;

// Copies both holders whichever swatch was edited; an unchanged one just writes its old colour
// again.
void storeColors(ViewSettings& record, const ViewDialogState& state)
{
    record.atmosphereOuterColor = state.colors[outerColor];
    record.atmosphereInnerColor = state.colors[innerColor];
}

void initDayView(HWND dialog, ViewDialogState& state)
{
    // The holders are filled before the swatches get their addresses, so the first paint shows the
    // record's colours. The addresses point into the state, which therefore has to outlive the two
    // controls.
    state.colors[outerColor] = state.hooks.record->atmosphereOuterColor;
    state.colors[innerColor] = state.hooks.record->atmosphereInnerColor;
    attachColorSwatch(dialog, IDC_ATMOSPHERE_OUTER_COLOR, &state.colors[outerColor]);
    attachColorSwatch(dialog, IDC_ATMOSPHERE_INNER_COLOR, &state.colors[innerColor]);
}

// The atmosphere is drawn unless it has neither thickness nor refraction.
void storeDayView(HWND, ViewDialogState& state)
{
    ViewSettings& record = *state.hooks.record;
    storeColors(record, state);
    // Reads thickness and refraction from the record, so the bound fields must be stored there
    // before this runs. Thickness 0 with refraction 10 gives 1; both at 0 give 0.
    record.atmosphereEnabled = record.atmosphereThickness == 0 && record.atmosphereRefraction == 0 ? 0 : 1;
}

void restoreDayViewDefaults(HWND dialog, ViewDialogState& state)
{
    ViewSettings& record = *state.hooks.record;
    const ViewSettings& defaults = *state.hooks.defaults;
    restoreDefaultBoundFields(state);
    state.colors[outerColor] = defaults.atmosphereOuterColor;
    state.colors[innerColor] = defaults.atmosphereInnerColor;
    storeColors(record, state);
    // Taken from the defaults as it stands, not worked out from thickness and refraction as
    // storeDayView does.
    record.atmosphereEnabled = defaults.atmosphereEnabled;
    // The swatches paint from the holders, and changing a holder does not repaint its control, so
    // both are invalidated here.
    InvalidateRect(GetDlgItem(dialog, IDC_ATMOSPHERE_OUTER_COLOR), nullptr, TRUE);
    InvalidateRect(GetDlgItem(dialog, IDC_ATMOSPHERE_INNER_COLOR), nullptr, TRUE);
    // Posted, not sent: the controls are reloaded after this function has returned and the record
    // is complete.
    PostMessageA(dialog, UM_LOAD, 0, 0);
    state.changed = 1;
}

bool dayViewCommand(HWND dialog, ViewDialogState& state, int id, int, HWND)
{
    switch (id) {
    case IDC_ATMOSPHERE_OUTER_COLOR:
    case IDC_ATMOSPHERE_INNER_COLOR:
        // The swatch sends its command after it has written the chosen colour into its holder, so
        // the holders are already current here.
        storeColors(*state.hooks.record, state);
        state.changed = 1;
        return true;
    case IDC_VIEW_DEFAULTS:
        restoreDayViewDefaults(dialog, state);
        return true;
    default:
        return false;
    }
}

// The entries are positional and must keep the member order of ViewDialogKind; nullptr marks a
// callback this dialog does not supply.
const ViewDialogKind dayViewDialog = {
    IDD_DAY_VIEW, true,           dayViewFields, std::size(dayViewFields), initDayView, nullptr,
    storeDayView, dayViewCommand, nullptr,
};

}  // namespace

int32_t showDayViewDialog(HWND owner, const ViewDialogHooks& hooks)
{
    return runViewDialog(owner, dayViewDialog, hooks);
}
